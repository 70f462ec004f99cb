"""Fixtures for the end-to-end tests: Wine environment, simulated COM ports, programs, screenshots.

Tests that need Wine take wine_env (directly or through run_exe) and are
skipped when LUMO_BIN (the folder of the built programs) is unset; the
simulator's own tests run on plain Linux.

Run in parallel (pytest -n N, as scripts/test does), each worker makes a world
of its own from the template prefix (tools/winworld.py): display, Wine prefix
and server, COM links, print queue, temporary and artefact folders. Cases
marked `alone` are run after the parallel part, one at a time.
"""

import os
import shutil
import subprocess
import sys
import threading
from pathlib import Path

import pytest

# Keep the tree clean (and usable read-only): no __pycache__ beside the tools.
sys.dont_write_bytecode = True

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

import harness  # noqa: E402
import winworld  # noqa: E402

WINE_DEFAULTS = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}


def artifacts_dir():
    path = Path(os.environ.get("LUMO_ARTIFACTS") or ROOT / "build" / "e2e-artifacts")
    path.mkdir(parents=True, exist_ok=True)
    return path


def pytest_configure(config):
    config.addinivalue_line("markers", "alone: needs the machine to itself (load figures, whole-program timings); "
                                       "scripts/test runs these after the parallel part, one at a time")
    # The controller of a parallel run runs no case itself: only its workers
    # (or a plain run) get a world of their own.
    numprocesses = getattr(config.option, "numprocesses", None)
    if os.environ.get("PYTEST_XDIST_WORKER") or not numprocesses:
        _enter_own_world()


_worlds = []


def _enter_own_world():
    """With a template prefix (LUMO_PREFIX_TEMPLATE, or in an xdist worker the shell's WINEPREFIX), this
    process gets a display, prefix, wineserver and print queue of its own (tools/winworld.py), exported
    through os.environ so that wine_env and the tools see it."""
    worker = os.environ.get("PYTEST_XDIST_WORKER")
    template = os.environ.get("LUMO_PREFIX_TEMPLATE") or (os.environ.get("WINEPREFIX") if worker else None)
    if not template or not os.environ.get("LUMO_BIN") or _worlds:
        return
    name = worker or "alone"
    base = Path(os.environ.get("LUMO_WORKER_ROOT") or ROOT / "build" / "e2e-workers") / name
    printing = bool(os.environ.get("LUMO_PRINTER") and os.environ.get("LUMO_PRINT_OUT"))
    world = winworld.World(base, template, "e2e-" + name, printer=os.environ.get("LUMO_PRINTER") if printing else None,
                           printer_model=os.environ.get("LUMO_PRINTER_MODEL"))
    world.start()
    _worlds.append(world)
    os.environ.update(world.env, LUMO_PREFIX_TEMPLATE=template)
    os.environ["LUMO_ARTIFACTS"] = str(artifacts_dir() / ("e2e-" + name))
    if printing and world.queue is None:
        os.environ.pop("LUMO_PRINTER", None)
        os.environ["LUMO_PRINTER_SKIP"] = "this worker's own PDF queue could not be made (LUMO_PRINTER_MODEL unset?)"


# The cases that take half a minute or more. In a parallel run each worker
# starts on one of them: the scheduler hands each worker a first run of
# neighbouring cases, then the rest one by one, so a long case found late
# would run on alone at the end, and two in one first run would queue.
# Only the order changes; a name that is gone does nothing.
LONG_CASES = (
    "test_program_editor.py::test_profile_saved_loaded_and_run_twice",
    "test_graphs.py::test_dragging_scrolls_both_graphs_and_the_menu_moves_them",
    "test_data_server.py::test_reports_and_remote_commands_over_the_link",
    "test_tbx_panel.py::test_a220_local_timer_stops_the_device",
    "test_legacy_faults.py::test_legacy_fault_keeps_the_good_pages",
    "test_legacy_window.py::test_legacy_window_polls_sets_its_on_time_and_runs",
    "test_device_window.py::test_silent_device_is_given_up_after_four_resends",
    "test_led_panel.py::test_controller_and_timer_panels_write_each_key_once",
    "test_pt_program.py::test_group_a_program_three",
    "test_firmware.py::test_update_reaches_rb_while_other_window_polls",
)


def save_screen(path):
    """The whole X screen saved as path (relative paths go to the artefacts folder) -> its Path."""
    target = Path(path)
    if not target.is_absolute():
        target = artifacts_dir() / target
    target.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["/usr/bin/import", "-window", "root", str(target)], check=True, timeout=30,
                   stdin=subprocess.DEVNULL)
    return target


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    """A failed case leaves a picture of its screen, taken before its fixtures close the programs: a box
    that a case waited for in vain shows there if it was up, hidden or behind another window."""
    outcome = yield
    report = outcome.get_result()
    if report.when != "call" or not report.failed or not os.environ.get("DISPLAY"):
        return
    name = "".join(c if c.isalnum() or c in "-_." else "_" for c in item.name)[:120]
    try:
        target = save_screen("failed-%s.png" % name)
    except (OSError, subprocess.SubprocessError):
        return  # the failure itself is what the report is for
    report.sections.append(("screen at the failure", str(target)))


@pytest.hookimpl(trylast=True)  # after -m has deselected: the order of what runs
def pytest_collection_modifyitems(session, config, items):
    workers = getattr(config, "workerinput", {}).get("workercount")
    if not workers or not items:
        return

    def rank(item):
        name = item.nodeid.split("/")[-1].split("[")[0]
        return LONG_CASES.index(name) if name in LONG_CASES else len(LONG_CASES)
    ranked = sorted(items, key=rank)  # stable: the others keep their order
    longs = [item for item in ranked if rank(item) < len(LONG_CASES)]
    others = [item for item in ranked if rank(item) == len(LONG_CASES)]
    # The first run of each worker: as many cases as xdist's load scheduler sends.
    first_run = 1 if len(items) < 2 * workers else max(len(items) // workers // 4, 2)
    order = []
    for _ in range(workers):
        order += longs[:1] + others[:first_run - len(longs[:1])]
        del others[:first_run - len(longs[:1])]
        del longs[:1]
    items[:] = order + longs + others


def pytest_unconfigure(config):
    while _worlds:
        _worlds.pop().stop(keep_prefix=bool(os.environ.get("LUMO_KEEP_WORKERS")))


@pytest.fixture(scope="session")
def wine_env():
    """The environment for wine commands; skips without LUMO_BIN."""
    if not os.environ.get("LUMO_BIN"):
        pytest.skip("LUMO_BIN is unset: set it to the folder of the built .exe/.dll files "
                    "(with WINEPREFIX and DISPLAY) to run the Wine tests")
    missing = [name for name in ("WINEPREFIX", "DISPLAY") if not os.environ.get(name)]
    if missing:
        pytest.fail("LUMO_BIN is set but %s is not" % " and ".join(missing))
    env = dict(os.environ)
    for name, value in WINE_DEFAULTS.items():
        env[name] = env.get(name) or value
    return env


@pytest.fixture
def com_sim(tmp_path):
    """Factory: com_sim(com=None, model=0x0500, slave=None, registers=None, legacy_index=None, register=False,
    **state) -> ComSimulation.

    state: sv, pv, rate, running (harness.SimulatedController's controller state).
    register: list the port under SERIALCOMM, so that Port > Connection offers it.

    With com=N the program's end is linked as COMN in $WINEPREFIX; without, the
    pair is for Linux clients (link.port.app_end). Logs go under tmp_path.
    """
    made = []

    def make(com=None, model=0x0500, slave=None, registers=None, legacy_index=None, register=False, **state):
        log_path = tmp_path / ("sim-%d.jsonl" % len(made))
        link = harness.ComSimulation(com, model, slave, log_path, registers, legacy_index=legacy_index,
                                     register=register, **state)
        link.open()
        made.append(link)
        return link

    yield make
    for link in reversed(made):
        link.close()


@pytest.fixture
def run_exe(wine_env):
    """run_exe(name, *args, timeout=60) -> Popen of `wine $LUMO_BIN/name args`.

    The process is killed after timeout seconds at the latest, and at teardown
    if still running; its output goes to the artefacts folder.
    """
    wine = shutil.which("wine", path=wine_env.get("PATH")) or "/usr/bin/wine"
    started = []

    def run(name, *args, timeout=60):
        exe = Path(wine_env["LUMO_BIN"]) / name
        if not exe.is_file():
            pytest.fail("%s is not built" % exe)
        out = open(artifacts_dir() / ("%s-%d.out" % (exe.stem, len(started))), "wb")
        proc = subprocess.Popen([wine, str(exe), *map(str, args)], env=wine_env, cwd=str(exe.parent),
                                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
        watchdog = threading.Timer(timeout, proc.kill)
        watchdog.daemon = True
        watchdog.start()
        started.append((proc, watchdog, out))
        return proc

    yield run
    for proc, watchdog, out in started:
        watchdog.cancel()
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        out.close()


@pytest.fixture
def screenshot():
    """screenshot(path) -> Path: the whole X screen saved as path (relative paths go to the artefacts folder)."""
    if not os.environ.get("DISPLAY"):
        pytest.skip("DISPLAY is unset: no screen to take")

    return save_screen


def copy_program(bin_dir, target):
    """The program, its DLLs and picture folders, as an install folder would hold them."""
    target.mkdir(parents=True, exist_ok=True)
    for item in Path(bin_dir).iterdir():
        if item.is_file() and (item.name == "Lumovant.exe" or item.suffix.lower() == ".dll"):
            shutil.copy2(item, target / item.name)
        elif item.is_dir() and item.name in ("Image", "ResourceDLL"):
            shutil.copytree(item, target / item.name)
    return target / "Lumovant.exe"


@pytest.fixture
def program(wine_env, tmp_path):
    """start(env=None) -> Popen of the copied Lumovant.exe (env: in place of wine_env); killed at teardown if
    still running."""
    exe = copy_program(wine_env["LUMO_BIN"], tmp_path / "Lumovant")
    wine = shutil.which("wine", path=wine_env.get("PATH")) or "/usr/bin/wine"
    started = []

    def start(env=None):
        out = open(artifacts_dir() / ("program-%d.out" % len(started)), "wb")
        proc = subprocess.Popen([wine, str(exe)], env=env or wine_env, cwd=str(exe.parent), stdin=subprocess.DEVNULL,
                                stdout=out, stderr=subprocess.STDOUT)
        started.append((proc, out))
        return proc

    start.folder = exe.parent
    yield start
    for proc, out in started:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        out.close()


@pytest.fixture
def pdf_printer():
    """The folder where the default print queue (CUPS-PDF, made by scripts/test before the Wine prefix)
    leaves one PDF per job, emptied first; skips when there is no such queue."""
    if not os.environ.get("LUMO_PRINTER") or not os.environ.get("LUMO_PRINT_OUT"):
        pytest.skip("no PDF print queue: %s" % (os.environ.get("LUMO_PRINTER_SKIP") or
                                                "LUMO_PRINTER is unset (scripts/test makes the queue)"))
    folder = Path(os.environ["LUMO_PRINT_OUT"])
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("*.pdf"):
        old.unlink()
    return folder
