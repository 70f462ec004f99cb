#!/usr/bin/python3
r"""The Windows tier in parallel: test slots, each a world of its own, and the launcher ctest runs each test through.

    /usr/bin/python3 tools/winslots.py run --slots N --dir DIR [--com 5 --model 0x0500 --also-legacy 16:148] \
        -- ctest --test-dir build/win64 -j N ...
    /usr/bin/python3 tools/winslots.py exec PROGRAM.exe ARGS...      (the win_tests' launcher; see tests/win)

run makes N slots under DIR from the template prefix (LUMO_PREFIX_TEMPLATE): each a World
(tools/winworld.py: display, prefix, wineserver, with LUMO_PRINTER its own print queue) with a
simulated controller on COMn (and an
old-generation one with --also-legacy COM:INDEX) linked in its own prefix, as harness.py
with-sim makes them; it runs the command with LUMO_WIN_SLOTS=DIR and tears everything down.

exec takes a free slot (one test at a time in each), gives the test a program folder of its own
(the program and its DLLs linked, the picture folders copied: a test may change what lies beside
the program) and runs it under Wine there, in the slot's world. Without LUMO_WIN_SLOTS the test
runs in the caller's environment, still in a program folder of its own.

A test process that ends in failure without having written a single byte never started (under
Wine one now and then dies so); it is run once more, and this is said on the test's output and
in DIR/retries.log. Any other failure is the test's own and stands.
"""

import argparse
import concurrent.futures
import contextlib
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True
TOOLS = os.path.dirname(os.path.abspath(__file__))
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)

import harness  # noqa: E402
import winworld  # noqa: E402

def run_slots(args):
    cmd = list(args.cmd)
    if cmd and cmd[0] == "--":
        cmd = cmd[1:]
    template = os.environ.get("LUMO_PREFIX_TEMPLATE")
    if not cmd or not template:
        print("winslots: run needs LUMO_PREFIX_TEMPLATE and a command after --", file=sys.stderr)
        return 2
    top = Path(args.dir).resolve()
    shutil.rmtree(top, ignore_errors=True)
    top.mkdir(parents=True)
    with contextlib.ExitStack() as stack:
        # With printing, each slot its own queue too: the system's queues come and go with other runs.
        printer = os.environ.get("LUMO_PRINTER") if os.environ.get("LUMO_PRINT_OUT") else None
        worlds = [winworld.World(top / ("slot-%d" % k), template, "win-%d" % k, printer=printer,
                                 printer_model=os.environ.get("LUMO_PRINTER_MODEL")) for k in range(args.slots)]
        for world in worlds:
            stack.callback(world.stop)
        # The worlds start side by side (each mostly waits on its copy and its server).
        with concurrent.futures.ThreadPoolExecutor(len(worlds)) as pool:
            for started in [pool.submit(world.start) for world in worlds]:
                started.result()
        # The simulators from this thread: they end with the thread that started them.
        for k, world in enumerate(worlds):
            env = dict(world.env)
            sim_log = top / ("slot-%d-sim.log" % k)
            link = stack.enter_context(harness.ComSimulation(args.com, args.model, log_path=sim_log,
                                                             wineprefix=str(world.prefix), register=True))
            env.update(LUMO_SIM_COM=str(args.com), LUMO_SIM_LOG=link.sim.log_path,
                       LUMO_SIM_CONTROL=link.sim.control_path)
            ends = [link.port.app_end]
            if args.also_legacy is not None:
                com, index = args.also_legacy
                legacy = stack.enter_context(harness.ComSimulation(com, legacy_index=index,
                                                                   wineprefix=str(world.prefix)))
                env.update(LUMO_SIM_LEGACY_COM=str(com), LUMO_SIM_LEGACY_INDEX=str(index))
                ends.append(legacy.port.app_end)
            (top / ("slot-%d.json" % k)).write_text(json.dumps({"env": env, "line_ends": ends}))
        return harness.run_command(cmd, dict(os.environ, LUMO_WIN_SLOTS=str(top)))


@contextlib.contextmanager
def free_slot(top):
    """(slot number, its environment), held until the block ends; waits while every slot is busy."""
    slots = sorted(top.glob("slot-*.json"), key=lambda p: int(p.stem.split("-")[1]))
    if not slots:
        raise RuntimeError("no slots in %s" % top)
    while True:
        for slot in slots:
            lock = open(slot.with_suffix(".lock"), "a")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                lock.close()
                continue
            try:
                yield int(slot.stem.split("-")[1]), json.loads(slot.read_text())
            finally:
                lock.close()
            return
        time.sleep(0.05)


def drain(line_end):
    """Throws away what waits at the program's end of a simulated line: a pseudo-terminal keeps the replies
    to an earlier test's last requests, where a real port that nobody holds open keeps nothing."""
    try:
        fd = os.open(line_end, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY)
    except OSError:
        return
    try:
        while os.read(fd, 4096):
            pass
    except OSError:
        pass  # nothing more waits
    finally:
        os.close(fd)


def own_program_folder(exe, scratch_root):
    """A folder of its own with exe and its DLLs (hard links where the file system allows) and copies of the
    picture folders beside it; the path of the exe in it."""
    exe = Path(exe).resolve()
    scratch_root.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix=exe.stem + "-", dir=scratch_root))

    def link(src, dst):
        try:
            os.link(src, dst)
        except OSError:
            shutil.copy2(src, dst)

    for item in exe.parent.iterdir():
        if item.is_file() and (item == exe or item.suffix.lower() == ".dll"):
            link(item, folder / item.name)
        elif item.is_dir() and item.name == "ResourceDLL":
            # Loaded only, never written: links do.
            shutil.copytree(item, folder / item.name, copy_function=link)
        elif item.is_dir() and item.name == "Image":
            # Tests write and move files here: real copies.
            shutil.copytree(item, folder / item.name)
    return folder / exe.name


def _run_once(cmd, env, cwd):
    proc = subprocess.run(cmd, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, preexec_fn=harness._die_with_parent)
    return proc.returncode, proc.stdout


def exec_test(argv):
    if not argv:
        print("winslots: exec needs a program", file=sys.stderr)
        return 2
    exe, rest = argv[0], argv[1:]
    top = os.environ.get("LUMO_WIN_SLOTS")
    listing = "--gtest_list_tests" in rest
    wine = shutil.which("wine") or "/usr/bin/wine"
    with contextlib.ExitStack() as stack:
        env = dict(os.environ)
        scratch_root = Path(exe).resolve().parent.parent / "test-scratch"
        if top:
            slot, held = stack.enter_context(free_slot(Path(top)))
            env.update(held["env"])
            scratch_root = Path(top) / ("scratch-%d" % slot)
            if not listing:
                for end in held["line_ends"]:
                    drain(end)
        if listing:
            run_exe, cwd = exe, None
        else:
            run_exe = own_program_folder(exe, scratch_root)
            cwd = str(run_exe.parent)
        cmd = [wine, str(run_exe), *rest]
        code, out = _run_once(cmd, env, cwd)
        if code != 0 and not out:
            note = ("winslots: %s %s ended with code %d before writing anything (a Wine start-up failure); "
                    "running it once more\n" % (Path(exe).name, " ".join(rest), code))
            sys.stdout.write(note)
            if top:
                with open(Path(top) / "retries.log", "a") as log:
                    log.write(note)
            code, out = _run_once(cmd, env, cwd)
        sys.stdout.buffer.write(out)
        sys.stdout.flush()
        if cwd and code == 0:
            shutil.rmtree(cwd, ignore_errors=True)
    return code if code >= 0 else 128 - code


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if argv[:1] == ["exec"]:
        return exec_test(argv[1:])
    parser = argparse.ArgumentParser(prog="winslots.py")
    sub = parser.add_subparsers(dest="command", required=True)
    run = sub.add_parser("run", help="make test slots and run a command with them")
    run.add_argument("--slots", type=int, required=True)
    run.add_argument("--dir", required=True, help="where the slots live (emptied first)")
    run.add_argument("--com", type=int, default=5)
    run.add_argument("--model", type=lambda t: int(t, 0), default=0x0500)
    run.add_argument("--also-legacy", type=harness._parse_com_index, metavar="COM:INDEX")
    run.add_argument("cmd", nargs=argparse.REMAINDER)
    args = parser.parse_args(argv)
    try:
        return run_slots(args)
    except (RuntimeError, TimeoutError, ValueError) as e:
        print("winslots: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
