#!/usr/bin/python3
r"""Test harness: virtual COM ports and simulated controllers on them.

Importable (tests/e2e/conftest.py) and a command line:

    /usr/bin/python3 tools/harness.py with-sim --com 5 --model 0x0500 \
        [--slave N] [--log FILE] [--reg ADDR=VALUE ...] \
        [--sv 37.0] [--pv 25.0] [--rate 0.5] [--stopped] -- CMD ARGS...
    /usr/bin/python3 tools/harness.py with-sim --com 5 --legacy-index 148 -- CMD ARGS...
    /usr/bin/python3 tools/harness.py with-sim --com 5 --model 0x0500 --also-legacy 16:148 -- CMD ARGS...

with-sim makes a pty pair, links $WINEPREFIX/dosdevices/comN to one end (and
lists COMN under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM when the prefix is set
up), starts a simulated controller on the other, runs CMD with LUMO_SIM_COM=N,
LUMO_SIM_LOG=<log path> and LUMO_SIM_CONTROL=<control file path> added to its
environment, tears everything down and exits with CMD's exit code.
--also-legacy COM:INDEX adds an old-generation controller with that old model
index on a second port. The old-generation controller of a run (the second one,
or the only one under --legacy-index) is named by LUMO_SIM_LEGACY_COM and
LUMO_SIM_LEGACY_INDEX.

Helpers started here (socat, the simulator) get SIGTERM when the thread that
started them ends, so a killed test run leaves no pty pair behind (start them
from a thread that outlives them, as pytest's main thread does).
"""

import argparse
import contextlib
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The tree may be read-only, and compiled files beside the tools are clutter.
sys.dont_write_bytecode = True

TOOLS = os.path.dirname(os.path.abspath(__file__))
if TOOLS not in sys.path:
    sys.path.insert(0, TOOLS)

from simctl.faults import Faults, write_control  # noqa: E402

PYTHON = "/usr/bin/python3"
SIM_SCRIPT = os.path.join(TOOLS, "sim_controller.py")
PR_SET_PDEATHSIG = 1


def _die_with_parent():
    """preexec_fn: ask the kernel to send SIGTERM when the starting process ends."""
    try:
        ctypes.CDLL("libc.so.6", use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)
    except OSError:
        pass


def _stop_process(proc, grace=3.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def _wait_until(predicate, timeout, what, proc=None, diagnostics=None):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if proc is not None and proc.poll() is not None:
            raise RuntimeError("%s: process ended with code %s%s" % (what, proc.returncode, diagnostics() if diagnostics else ""))
        if time.monotonic() > deadline:
            raise TimeoutError("%s: not within %.1f s%s" % (what, timeout, diagnostics() if diagnostics else ""))
        time.sleep(0.02)


def _read_text(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except OSError:
        return ""


SERIALCOMM = r"HKLM\HARDWARE\DEVICEMAP\SERIALCOMM"


def _wine_reg(wineprefix, *args):
    """Runs `wine reg ARGS` in the prefix; True when it succeeded."""
    env = dict(os.environ, WINEPREFIX=wineprefix, WINEDEBUG=os.environ.get("WINEDEBUG") or "-all")
    try:
        return subprocess.run(["wine", "reg", *args], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


class VirtualComPort:
    r"""A socat pty pair; with com=N, $WINEPREFIX/dosdevices/comN points at the program's end.

    With register=True the port is also listed under HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, as
    a USB adapter's driver lists its port, so that the programs' port lists offer it (only in
    a prefix that Wine has set up; the value goes again at close).

    app_end:   the end the program opens (as COMn under Wine, or directly with pyserial)
    peer_end:  the end a simulator opens
    dosdevice: the dosdevices link made, or None
    """

    def __init__(self, com=None, wineprefix=None, timeout=5.0, register=False):
        self.register = register
        self.registered = None
        if com is not None and not 1 <= int(com) <= 256:
            raise ValueError("COM port number must be 1..256, got %r" % com)
        self.com = None if com is None else int(com)
        self.wineprefix = wineprefix if wineprefix is not None else os.environ.get("WINEPREFIX")
        self.timeout = timeout
        self.dir = None
        self.app_end = None
        self.peer_end = None
        self.dosdevice = None
        self._socat = None

    def open(self):
        if self.com is not None:
            if not self.wineprefix:
                raise RuntimeError("COM%d needs WINEPREFIX (unset)" % self.com)
            dosdevices = os.path.join(self.wineprefix, "dosdevices")
            if not os.path.isdir(dosdevices):
                raise RuntimeError("%s is missing: is the Wine prefix initialised?" % dosdevices)
        self.dir = tempfile.mkdtemp(prefix="lumo-vcom-")
        self.app_end = os.path.join(self.dir, "app")
        self.peer_end = os.path.join(self.dir, "peer")
        socat_log = os.path.join(self.dir, "socat.log")
        try:
            with open(socat_log, "wb") as log:
                self._socat = subprocess.Popen(
                    ["socat", "-d", "-d",
                     "pty,raw,echo=0,link=" + self.app_end,
                     "pty,raw,echo=0,link=" + self.peer_end],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log, preexec_fn=_die_with_parent)
            _wait_until(lambda: os.path.exists(self.app_end) and os.path.exists(self.peer_end),
                        self.timeout, "socat pty pair", self._socat,
                        lambda: "\n" + _read_text(socat_log))
            if self.com is not None:
                link = os.path.join(self.wineprefix, "dosdevices", "com%d" % self.com)
                if os.path.lexists(link):
                    os.unlink(link)
                os.symlink(self.app_end, link)
                self.dosdevice = link
                if self.register and os.path.isfile(os.path.join(self.wineprefix, "system.reg")):
                    name = "\\Device\\LumoSim%d" % self.com
                    if not _wine_reg(self.wineprefix, "add", SERIALCOMM, "/v", name, "/t", "REG_SZ",
                                     "/d", "COM%d" % self.com, "/f"):
                        raise RuntimeError("could not list COM%d under %s" % (self.com, SERIALCOMM))
                    self.registered = name
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        if self.registered is not None:
            _wine_reg(self.wineprefix, "delete", SERIALCOMM, "/v", self.registered, "/f")
            self.registered = None
        if self.dosdevice is not None:
            # Remove only our own link: another run may have replaced it since.
            try:
                if os.readlink(self.dosdevice) == self.app_end:
                    os.unlink(self.dosdevice)
            except OSError:
                pass
            self.dosdevice = None
        _stop_process(self._socat)
        self._socat = None
        if self.dir is not None:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

    def __enter__(self):
        return self.open()

    def __exit__(self, *exc):
        self.close()


class SimulatedController:
    """tools/sim_controller.py running on a device path (normally VirtualComPort.peer_end).

    With legacy_index set it is an old-generation controller (legacy frame) with that old
    model index; model, slave and registers are then not used.
    sv, pv, rate and running set the live state behind the status poll (simctl.families);
    None leaves the simulator's default (SV 37.0, PV 25.0, 0.5 per second, running).
    The log is kept after stop() only when log_path is given; each start begins a new log.
    """

    def __init__(self, device, model=0x0500, slave=None, log_path=None, registers=None, timeout=5.0,
                 legacy_index=None, sv=None, pv=None, rate=None, running=None):
        self.device = device
        self.model = model
        self.legacy_index = legacy_index
        self.slave = slave
        self.registers = dict(registers or {})
        self.sv = sv
        self.pv = pv
        self.rate = rate
        self.running = running
        self.timeout = timeout
        self.workdir = None
        self.log_path = None if log_path is None else os.fspath(log_path)
        self.control_path = None
        self._proc = None
        self._seq = 0

    def start(self):
        self.workdir = tempfile.mkdtemp(prefix="lumo-sim-")
        if self.log_path is None:
            self.log_path = os.path.join(self.workdir, "sim.jsonl")
        self.control_path = os.path.join(self.workdir, "control.json")
        stderr_path = os.path.join(self.workdir, "stderr.txt")
        cmd = [PYTHON, "-B", SIM_SCRIPT, "--device", self.device,
               "--log", self.log_path, "--control", self.control_path]
        if self.legacy_index is not None:
            cmd += ["--legacy-index", str(self.legacy_index)]
        else:
            cmd += ["--model", "0x%04X" % self.model]
            if self.slave is not None:
                cmd += ["--slave", str(self.slave)]
            for address, value in sorted(self.registers.items()):
                cmd += ["--reg", "0x%04X=0x%04X" % (address, value)]
        for option, value in (("--sv", self.sv), ("--pv", self.pv), ("--rate", self.rate)):
            if value is not None:
                cmd += [option, repr(float(value))]
        if self.running is not None and not self.running:
            cmd += ["--stopped"]
        if os.path.exists(self.log_path):
            os.unlink(self.log_path)  # else a ready record of an earlier run could be taken for this one
        try:
            with open(stderr_path, "wb") as err:
                self._proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=err, stderr=err,
                                              preexec_fn=_die_with_parent)

            def ready():
                return any(r.get("event") == "ready" for r in self._records())
            _wait_until(ready, self.timeout, "simulator start", self._proc,
                        lambda: "\n" + _read_text(stderr_path))
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        _stop_process(self._proc)
        self._proc = None
        if self.workdir is not None:
            shutil.rmtree(self.workdir, ignore_errors=True)
            self.workdir = None

    def running(self):
        return self._proc is not None and self._proc.poll() is None

    def _records(self):
        try:
            with open(self.log_path) as f:
                text = f.read()
        except OSError:
            return []
        records = []
        for line in text.splitlines():
            # A line still being written is incomplete; the simulator flushes whole lines.
            try:
                records.append(json.loads(line))
            except ValueError:
                pass
        return records

    def read_log(self, *dirs):
        """Log records in order; with dirs ("rx", "tx", "junk", "ctl") only those kinds."""
        records = self._records()
        if dirs:
            records = [r for r in records if r.get("dir") in dirs]
        return records

    def wait_for_record(self, predicate, timeout=5.0):
        """The first log record for which predicate(record) is true, waiting for it to appear."""
        def find():
            for record in self._records():
                if predicate(record):
                    return record
            return None
        return _wait_until(find, timeout, "simulator log record", self._proc)

    def set_fault(self, **switches):
        """Replace the whole fault set (no switches: clear all) and wait until the simulator applied it.

        Switches are the fields of simctl.faults.Faults: silence, bad_crc, exception,
        split_gap_ms, split_at, delay_ms, drop_next, match_function, match_start.
        """
        faults = Faults(**switches)
        self._seq += 1
        seq = self._seq
        write_control(self.control_path, seq, faults)
        record = self.wait_for_record(lambda r: r.get("dir") == "ctl" and r.get("seq") == seq, self.timeout)
        if "error" in record:
            raise ValueError("simulator refused faults: %s" % record["error"])

    def clear_faults(self):
        self.set_fault()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()


class ComSimulation:
    """A VirtualComPort with a SimulatedController on its peer end."""

    def __init__(self, com=None, model=0x0500, slave=None, log_path=None, registers=None, wineprefix=None,
                 legacy_index=None, sv=None, pv=None, rate=None, running=None, register=False):
        self.port = VirtualComPort(com, wineprefix=wineprefix, register=register)
        self.sim = None
        self._args = dict(model=model, slave=slave, log_path=log_path, registers=registers,
                          legacy_index=legacy_index, sv=sv, pv=pv, rate=rate, running=running)

    def open(self):
        self.port.open()
        try:
            self.sim = SimulatedController(self.port.peer_end, **self._args).start()
        except BaseException:
            self.port.close()
            raise
        return self

    def close(self):
        if self.sim is not None:
            self.sim.stop()
        self.port.close()

    def __enter__(self):
        return self.open()

    def __exit__(self, *exc):
        self.close()


def _parse_int(text):
    return int(text, 0)


def _parse_register(text):
    address, sep, value = text.partition("=")
    if not sep:
        raise argparse.ArgumentTypeError("expected ADDR=VALUE, got %r" % text)
    return int(address, 0), int(value, 0)


def _parse_com_index(text):
    com, sep, index = text.partition(":")
    if not sep:
        raise argparse.ArgumentTypeError("expected COM:INDEX, got %r" % text)
    return int(com, 0), int(index, 0)


def with_sim(args):
    cmd = list(args.cmd)
    if cmd and cmd[0] == "--":
        cmd = cmd[1:]
    if not cmd:
        print("harness: with-sim needs a command after --", file=sys.stderr)
        return 2
    log_path = os.path.abspath(args.log) if args.log else None
    if args.also_legacy is not None and args.also_legacy[0] == args.com:
        print("harness: --also-legacy needs a port other than --com", file=sys.stderr)
        return 2
    with contextlib.ExitStack() as stack:
        link = stack.enter_context(ComSimulation(args.com, args.model, args.slave, log_path, dict(args.reg),
                                                 legacy_index=args.legacy_index, sv=args.sv, pv=args.pv,
                                                 rate=args.rate, running=False if args.stopped else None, register=True))
        env = dict(os.environ, LUMO_SIM_COM=str(args.com), LUMO_SIM_LOG=link.sim.log_path,
                   LUMO_SIM_CONTROL=link.sim.control_path)
        if args.legacy_index is not None:
            env.update(LUMO_SIM_LEGACY_COM=str(args.com), LUMO_SIM_LEGACY_INDEX=str(args.legacy_index))
        if args.also_legacy is not None:
            com, index = args.also_legacy
            stack.enter_context(ComSimulation(com, legacy_index=index))
            env.update(LUMO_SIM_LEGACY_COM=str(com), LUMO_SIM_LEGACY_INDEX=str(index))
        return run_command(cmd, env)


def run_command(cmd, env):
    """Runs cmd to its end, passing termination on to it (the caller still tears down what it made);
    its exit code, 128 + N for a signal N."""
    child = subprocess.Popen(cmd, env=env)

    def forward(signum, frame):
        if child.poll() is None:
            child.send_signal(signum)
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, forward)
    code = child.wait()
    return code if code >= 0 else 128 - code


def main(argv=None):
    parser = argparse.ArgumentParser(prog="harness.py")
    sub = parser.add_subparsers(dest="command", required=True)
    ws = sub.add_parser("with-sim", help="run a command with a simulated controller on a virtual COM port")
    ws.add_argument("--com", type=int, required=True, help="COM port number (1..256)")
    ws.add_argument("--model", type=_parse_int, default=0x0500, help="model code (default 0x0500)")
    ws.add_argument("--slave", type=_parse_int, help="answer only this slave address")
    ws.add_argument("--log", help="simulator log file (JSON lines)")
    ws.add_argument("--reg", action="append", type=_parse_register, default=[], help="preset register ADDR=VALUE")
    ws.add_argument("--sv", type=float, help="set value (simulator default 37.0)")
    ws.add_argument("--pv", type=float, help="process value at start (simulator default 25.0)")
    ws.add_argument("--rate", type=float, help="process value change per second (simulator default 0.5)")
    ws.add_argument("--stopped", action="store_true", help="the controller starts stopped")
    ws.add_argument("--legacy-index", type=_parse_int,
                    help="simulate an old-generation controller with this old model index instead")
    ws.add_argument("--also-legacy", type=_parse_com_index, metavar="COM:INDEX",
                    help="also an old-generation controller with this old model index on port COM")
    ws.add_argument("cmd", nargs=argparse.REMAINDER, help="-- CMD ARGS...")
    args = parser.parse_args(argv)
    if args.command == "with-sim":
        try:
            return with_sim(args)
        except (RuntimeError, TimeoutError, ValueError) as e:
            print("harness: %s" % e, file=sys.stderr)
            return 2
    return 2


if __name__ == "__main__":
    sys.exit(main())
