"""Many simulated controllers served by one process, one pseudo-terminal each.

The load driver (tools/load_driver.py) needs up to 250 controllers at once:
one Python process per port would cost more than the program under test, so
one thread serves every pty through a selector. Each port keeps the per-port
device and framing of simctl (the same replies as tools/sim_controller.py),
with a recorder in place of the JSON log:

  rx: (time.time(), first six request bytes)    a request as it was framed
  tx: (time.time_ns(), reply length)            stamped just after the reply's
                                                last byte went to the pty

A pty has no line speed: a reply's bytes are all there at once, so the
stamps carry no line time.
"""

import os
import selectors
import threading
import time
import tty

import serial

from simctl.device import CurrentController
from simctl.legacy import LegacySimulator, OldController
from simctl.server import Simulator

EXPIRE_SECONDS = 0.05


class _Recorder:
    """Keeps what the measurement needs in memory (no file write per request)."""

    def __init__(self):
        self.rx = []
        self.tx = []

    def write(self, record):
        if record.get("dir") == "rx" and "skip" not in record:
            self.rx.append((record.get("t", time.time()), bytes.fromhex(record["hex"][:12])))


class _PtyPort:
    """The master end of a pty with the calls the simulators make of a serial port."""

    def __init__(self, fd):
        self.fd = fd
        os.set_blocking(fd, False)

    def fileno(self):
        return self.fd

    def read(self, size):
        try:
            return os.read(self.fd, size)
        except BlockingIOError:
            return b""
        except OSError as e:
            raise serial.SerialException(str(e))

    def write(self, data):
        view = memoryview(data)
        while view:
            try:
                view = view[os.write(self.fd, view):]
            except BlockingIOError:
                time.sleep(0.001)

    def flush(self):
        pass


def _stamp_send(sim, recorder):
    def send(data, part=None, noise=0):
        sim.port.write(data)
        recorder.tx.append((time.time_ns(), len(data)))
    return send


class PtyController:
    """One controller on its own pty; link is the path the program opens (/dev/pts/N)."""

    def __init__(self, model=None, legacy_index=None):
        self.model = model
        self.legacy_index = legacy_index
        self.master, self.slave = os.openpty()
        # Held open here, so the master never reads EIO while the program has the port closed.
        tty.setraw(self.slave)
        self.link = os.ttyname(self.slave)
        self.recorder = _Recorder()
        port = _PtyPort(self.master)
        if legacy_index is not None:
            self.sim = LegacySimulator(port, OldController(legacy_index), log=self.recorder)
        else:
            self.sim = Simulator(port, CurrentController(model), slave=None, log=self.recorder)
        self.sim.send = _stamp_send(self.sim, self.recorder)

    def serve(self, now):
        """Reads what arrived and answers every whole request."""
        self.sim._read(now)
        self.drain()

    def expire(self, now):
        self.sim._pending += [(kind, chunk, now) for kind, chunk in self.sim.framer.expire(now)]
        self.drain()

    def drain(self):
        while self.sim._pending and not self.sim.closed:
            kind, chunk, at = self.sim._pending.pop(0)
            if kind == "frame":
                self.sim.on_frame(chunk, at)

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass


class ControllerPool:
    """Serves a list of PtyControllers from one thread until close()."""

    def __init__(self, controllers):
        self.controllers = list(controllers)
        self._selector = selectors.DefaultSelector()
        for c in self.controllers:
            self._selector.register(c.master, selectors.EVENT_READ, c)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, name="loadsim", daemon=True)

    def start(self):
        self._thread.start()
        return self

    def _run(self):
        last_expire = time.monotonic()
        while not self._stop.is_set():
            for key, _ in self._selector.select(EXPIRE_SECONDS):
                key.data.serve(time.time())
            if time.monotonic() - last_expire >= EXPIRE_SECONDS:
                now = time.time()
                for c in self.controllers:
                    c.expire(now)
                last_expire = time.monotonic()

    def close(self):
        self._stop.set()
        if self._thread.is_alive():
            self._thread.join(5)
        self._selector.close()
        for c in self.controllers:
            c.close()
