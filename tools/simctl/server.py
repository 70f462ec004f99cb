"""The serial loop of a simulated controller, and its command line.

    python3 -m simctl --device PATH --model 0x0500 [--slave N] [--log FILE]
                      [--control FILE] [--reg ADDR=VALUE ...]
                      [--sv 37.0] [--pv 25.0] [--rate 0.5] [--stopped]

PATH is one end of a pseudo-terminal pair. A pty has no line speed: whatever
baud, parity or stop bits the program sets on its end, the bytes arrive here
unchanged, so a program that reopens its port at another speed needs nothing
from the simulator.

--sv, --pv and --rate set the live state behind the family's status poll
(see simctl.families): the set value, the process value it starts from and
the units per second by which the process value moves (toward the set value
while running, back toward its start while stopped). The controller starts
running unless --stopped is given.

Without --slave the simulator answers requests for any address (0 included)
and replies with the request's address; with --slave N it answers only N,
and executes writes broadcast to address 0 without replying.

Log (--log): one JSON object a line, flushed at once; "t" is time.time():
  {"t":..., "dir":"rx", "hex":"..."}           a request; "skip" says why it got
                                             no reply: "slave", "broadcast",
                                             "silence" or "drop"; a write also
                                             carries "write" (see
                                             device.describe_write)
  {"t":..., "dir":"tx", "hex":"..."}           a reply (one record per write;
                                             split replies carry "part": 1 / 2;
                                             "noise": N when the write begins
                                             with N bytes of injected noise)
  {"t":..., "dir":"junk", "hex":"..."}         bytes that framed no request (bad CRC,
                                             unknown function, stale rest)
  {"t":..., "dir":"ctl", ...}                  "event": "ready" / "closed" /
                                             "lapsed", or an applied control
                                             file (see faults)
A request that arrives while a reply is held back (delay_ms, split_gap_ms)
is logged after that reply, with its own arrival time: sort by "t" for the
order on the line.
"""

import argparse
import json
import math
import select
import signal
import sys
import time

import serial

from . import families
from .device import CurrentController, exception_pdu
from .faults import ControlFile, Faults
from .rtu import RequestFramer, with_crc

POLL_SECONDS = 0.05


class JsonLog:
    def __init__(self, path):
        # Each run starts its own log, so a record always belongs to this run.
        self._file = open(path, "w") if path else None

    def write(self, record):
        if self._file is None:
            return
        record.setdefault("t", time.time())
        self._file.write(json.dumps(record) + "\n")
        self._file.flush()


class FramedPeer:
    """The serial loop both simulators share: fault control, reading, framing.

    A subclass gives the framer and answers each whole frame in on_frame.
    """

    def __init__(self, port, device, framer, log=None, control=None):
        self.port = port
        self.device = device
        self.log = log or JsonLog(None)
        self.control = control
        self.faults = Faults()
        self.drops_left = 0
        self.faulted_left = None
        self.control_seq = None
        self.framer = framer
        self.closed = False
        self._pending = []  # (kind, bytes, arrival time) framed but not yet answered

    def apply_control(self):
        if self.control is None:
            return
        change = self.control.poll()
        if change is None:
            return
        seq, result = change
        if isinstance(result, Faults):
            self.faults = result
            self.drops_left = result.drop_next
            self.faulted_left = result.times
            self.control_seq = seq
            self.log.write({"dir": "ctl", "seq": seq, "faults": result.to_dict()})
            for address, value in (result.write or {}).items():
                self.device.write_register(int(address), value)
        else:
            self.log.write({"dir": "ctl", "seq": seq, "error": result})

    def run(self):
        self.log.write({"dir": "ctl", "event": "ready"})
        while not self.closed:
            self.apply_control()
            if not self._pending:
                readable, _, _ = select.select([self.port.fileno()], [], [], POLL_SECONDS)
                now = time.time()
                if readable:
                    self._read(now)
                else:
                    self._pending += [(kind, chunk, now) for kind, chunk in self.framer.expire(now)]
            while self._pending and not self.closed:
                kind, chunk, at = self._pending.pop(0)
                if kind == "frame":
                    self.apply_control()
                    self.on_frame(chunk, at)
                else:
                    self.log.write({"t": at, "dir": "junk", "hex": chunk.hex()})

    def _read(self, now):
        try:
            data = self.port.read(4096)
        except serial.SerialException:
            # The pty pair is gone (socat ended): nothing left to serve.
            self.log.write({"dir": "ctl", "event": "closed"})
            self.closed = True
            return
        self._pending += [(kind, chunk, now) for kind, chunk in self.framer.feed(data, now)]

    def pause(self, seconds):
        """Waits before a reply, still reading: a request that arrives meanwhile
        (a program's resend) keeps its arrival time and is answered afterwards."""
        deadline = time.time() + seconds
        while not self.closed:
            left = deadline - time.time()
            if left <= 0:
                return
            readable, _, _ = select.select([self.port.fileno()], [], [], min(left, POLL_SECONDS))
            if readable:
                self._read(time.time())

    def on_frame(self, frame, received_at):
        raise NotImplementedError


class Simulator(FramedPeer):
    def __init__(self, port, device, slave=None, log=None, control=None):
        super().__init__(port, device, RequestFramer(), log, control)
        self.slave = slave

    def on_frame(self, frame, received_at):
        address, pdu = frame[0], frame[1:-2]
        record = {"t": received_at, "dir": "rx", "hex": frame.hex()}
        write = self.device.describe_write(pdu)
        if write is not None:
            record["write"] = write
        if self.slave is not None and address != self.slave:
            if address == 0:
                self.device.handle(pdu)
                record["skip"] = "broadcast"
            else:
                record["skip"] = "slave"
            self.log.write(record)
            return
        faults = self.faults if self.faults.matches(pdu) else Faults()
        if faults is self.faults and self.faulted_left is not None:
            self.faulted_left -= 1
            if self.faulted_left <= 0:
                # This reply is the last one faulted: later ones are clean.
                self.faults = Faults()
                self.faulted_left = None
                self.log.write({"dir": "ctl", "seq": self.control_seq, "event": "lapsed"})
        if faults.exception is not None:
            reply = exception_pdu(pdu[0], faults.exception)
        else:
            reply = self.device.handle(pdu)
        if faults.silence:
            record["skip"] = "silence"
        elif faults.drop_next and self.drops_left > 0:
            self.drops_left -= 1
            record["skip"] = "drop"
        self.log.write(record)
        if "skip" in record:
            return
        if faults.flip_count is not None and reply[0] in (3, 4):
            # A bit error on the line: the byte count changes after the CRC was made.
            good = with_crc(bytes((address,)) + reply)
            out = good[:2] + bytes((good[2] ^ faults.flip_count,)) + good[3:]
        else:
            out = with_crc(bytes((faults.reply_address if faults.reply_address is not None else address,)) + reply)
        if faults.bad_crc:
            out = out[:-2] + bytes((out[-2] ^ 0xFF, out[-1] ^ 0xFF))
        noise = faults.noise_bytes()
        if faults.delay_ms:
            self.pause(faults.delay_ms / 1000.0)
        if faults.split_gap_ms is None:
            self.send(noise + out, noise=len(noise))
        else:
            cut = faults.split_at if faults.split_at is not None else len(out) // 2
            cut = min(max(cut, 1), len(out) - 1)
            self.send(noise + out[:cut], part=1, noise=len(noise))
            self.pause(faults.split_gap_ms / 1000.0)
            self.send(out[cut:], part=2)

    def send(self, data, part=None, noise=0):
        if self.closed:
            return
        self.port.write(data)
        self.port.flush()
        record = {"dir": "tx", "hex": data.hex()}
        if part is not None:
            record["part"] = part
        if noise:
            record["noise"] = noise
        self.log.write(record)


def parse_register(text):
    address, sep, value = text.partition("=")
    if not sep:
        raise argparse.ArgumentTypeError("expected ADDR=VALUE, got %r" % text)
    address, value = int(address, 0), int(value, 0)
    if not (0 <= address <= 0xFFFF and 0 <= value <= 0xFFFF):
        raise argparse.ArgumentTypeError("register and value must fit 16 bits: %r" % text)
    return address, value


def parse_u16(text):
    value = int(text, 0)
    if not 0 <= value <= 0xFFFF:
        raise argparse.ArgumentTypeError("%r does not fit 16 bits" % text)
    return value


def parse_slave(text):
    value = int(text, 0)
    if not 1 <= value <= 247:
        raise argparse.ArgumentTypeError("slave address must be 1..247")
    return value


def parse_finite(text):
    try:
        value = float(text)
    except ValueError:
        raise argparse.ArgumentTypeError("%r is not a number" % text)
    if not math.isfinite(value):
        raise argparse.ArgumentTypeError("%r is not a finite number" % text)
    return value


def parse_rate(text):
    value = parse_finite(text)
    if value < 0:
        raise argparse.ArgumentTypeError("the rate must not be negative")
    return value


def main(argv=None):
    parser = argparse.ArgumentParser(prog="simctl", description="Simulated current-generation controller (Modbus RTU).")
    parser.add_argument("--device", required=True, help="serial device path (a pty end)")
    parser.add_argument("--model", required=True, type=parse_u16, help="model code, e.g. 0x0500")
    parser.add_argument("--slave", type=parse_slave, help="answer only this address (default: any)")
    parser.add_argument("--log", help="JSON-lines log of requests and replies")
    parser.add_argument("--control", help="control file for fault switches")
    parser.add_argument("--reg", action="append", type=parse_register, default=[],
                        help="preset a register, ADDR=VALUE (repeatable)")
    parser.add_argument("--sv", type=parse_finite, default=families.DEFAULT_SET_VALUE,
                        help="set value (default %(default)s; rpm for the speed-only models)")
    parser.add_argument("--pv", type=parse_finite, default=families.DEFAULT_PROCESS_VALUE,
                        help="process value at start (default %(default)s)")
    parser.add_argument("--rate", type=parse_rate, default=families.DEFAULT_RATE,
                        help="process value change per second (default %(default)s)")
    parser.add_argument("--stopped", action="store_true", help="start stopped instead of running")
    args = parser.parse_args(argv)

    # Teardown sends SIGTERM: leave through the normal exit path.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(0))
    device = CurrentController(args.model, dict(args.reg), set_value=args.sv, process_value=args.pv,
                               rate=args.rate, running=not args.stopped)
    port = serial.Serial(args.device, baudrate=9600, timeout=0)
    sim = Simulator(port, device, slave=args.slave, log=JsonLog(args.log),
                    control=ControlFile(args.control) if args.control else None)
    try:
        sim.run()
    finally:
        port.close()
    return 0
