#!/usr/bin/python3
"""A programmable controller with its boot loader, on one end of a pty pair.

    bootloader.py --device PATH --model 0x1101 --guard 0x5A5A [--slave N] [--log FILE]
                  [--rb-dir DIR] [--nak] [--fault NAME]

Device mode: answers Modbus requests as the simulated controller does (polls,
writes echoed). A function-6 write of the guard value to register 0x0538 is
echoed and switches to launcher mode.

Launcher mode: four-byte commands 02 xx 00 03. A query (0x30) is answered
02 06 '0' 03, or 02 07 00 03 with --nak. A download (0x33) is answered with
'C' four times, 200 ms apart; then the image is received:
  - without --fault, by lrzsz's `rb --ymodem` spawned on pipes in --rb-dir and
    relayed both ways (a pty would let rb's flushes drop bytes a real line
    carries);
  - with --fault, by this script itself misbehaving: nak10 (every block 0
    answered NAK), can_ack (CAN CAN instead of the ACK), can_block (CAN CAN
    while block 0 is still arriving), wrong_restart (ACK then 'X' after
    block 0), silence (no start request at all).
A finish (0x35) is logged in either mode and puts the device back into device
mode.

Log: one JSON object a line: {"t":..., "event": "echo" | "query" | "download"
| "finish" | "rb" (with "rc") | "fault"}; device-mode requests as {"dir": "rx"}.
"""

import argparse
import json
import os
import select
import subprocess
import sys
import time

import serial

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from simctl.device import CurrentController  # noqa: E402
from simctl.rtu import RequestFramer, crc16, with_crc  # noqa: E402

REG_UPDATE_MODE = 0x0538
CMD_QUERY, CMD_DOWNLOAD, CMD_FINISH = 0x30, 0x33, 0x35
ACK_REPLY = bytes([0x02, 0x06, ord("0"), 0x03])
NAK_REPLY = bytes([0x02, 0x07, 0x00, 0x03])
SOH, STX, EOT, ACK, NAK, CAN = 0x01, 0x02, 0x04, 0x06, 0x15, 0x18


class Log:
    def __init__(self, path):
        self.f = open(path, "w") if path else None

    def write(self, **record):
        if self.f:
            record["t"] = time.time()
            self.f.write(json.dumps(record) + "\n")
            self.f.flush()


class BootLoader:
    def __init__(self, args):
        self.args = args
        self.port = serial.Serial(args.device, timeout=0)
        self.device = CurrentController(args.model)
        self.framer = RequestFramer()
        self.log = Log(args.log)
        self.launcher = False
        self.buf = bytearray()

    def send(self, data):
        self.port.write(data)
        self.port.flush()

    def read_exact(self, n, timeout):
        out = bytearray()
        end = time.monotonic() + timeout
        while len(out) < n and time.monotonic() < end:
            out += self.port.read(n - len(out))
            if len(out) < n:
                time.sleep(0.002)
        return bytes(out)

    def run(self):
        self.log.write(event="ready")
        while True:
            r, _, _ = select.select([self.port.fileno()], [], [], 0.05)
            data = self.port.read(4096) if r else b""
            if not data:
                for kind, chunk in self.framer.expire(time.monotonic()):
                    pass
                continue
            if self.launcher:
                self.on_launcher_bytes(data)
            else:
                self.on_device_bytes(data)

    # -- device mode --

    def on_device_bytes(self, data):
        self.note_finish(data)
        for kind, frame in self.framer.feed(data, time.monotonic()):
            if kind != "frame":
                continue
            self.log.write(dir="rx", hex=frame.hex())
            slave = frame[0]
            if self.args.slave is not None and slave != self.args.slave:
                continue
            pdu = frame[1:-2]
            if pdu[0] == 6 and len(pdu) == 5:
                reg = (pdu[1] << 8) | pdu[2]
                value = (pdu[3] << 8) | pdu[4]
                if reg == REG_UPDATE_MODE and value == self.args.guard:
                    if self.args.no_echo:
                        # A device that never enters its boot loader.
                        self.log.write(event="guard_ignored")
                        continue
                    self.send(frame)
                    self.log.write(event="echo")
                    self.launcher = True
                    self.buf.clear()
                    return
            reply = self.device.handle(bytes(pdu))
            if reply is not None:
                self.send(with_crc(bytes([slave]) + reply))

    def note_finish(self, data):
        # The finish command may come in either mode and at either speed.
        if bytes([0x02, CMD_FINISH, 0x00, 0x03]) in data:
            self.log.write(event="finish", launcher=self.launcher)

    # -- launcher mode --

    def on_launcher_bytes(self, data):
        self.buf += data
        while len(self.buf) >= 4:
            if self.buf[0] != 0x02 or self.buf[3] != 0x03:
                self.buf.pop(0)
                continue
            command = self.buf[1]
            del self.buf[:4]
            if command == CMD_QUERY:
                self.log.write(event="query")
                self.send(NAK_REPLY if self.args.nak else ACK_REPLY)
            elif command == CMD_DOWNLOAD:
                self.log.write(event="download")
                for _ in range(4):
                    self.send(b"C")
                    time.sleep(0.2)
                self.receive()
                self.buf.clear()
            elif command == CMD_FINISH:
                self.log.write(event="finish", launcher=True)
                self.launcher = False
                self.framer = RequestFramer()
                # A second finish (or a poll) can come in the same read: it is
                # the device's from here on.
                rest = bytes(self.buf)
                self.buf.clear()
                if rest:
                    self.on_device_bytes(rest)
                return

    def receive(self):
        # The program opens its own port a second or so after the last 'C'.
        time.sleep(1.5)
        self.port.reset_input_buffer()
        fault = self.args.fault
        if fault:
            self.log.write(event="fault", name=fault)
            getattr(self, "fault_" + fault)()
        else:
            self.relay_rb()

    def relay_rb(self):
        os.makedirs(self.args.rb_dir, exist_ok=True)
        rb = subprocess.Popen(["rb", "--ymodem", "-q"], cwd=self.args.rb_dir, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        fd = self.port.fileno()
        out = rb.stdout.fileno()
        deadline = time.monotonic() + 120
        relayed = bytearray()
        while rb.poll() is None and time.monotonic() < deadline:
            r, _, _ = select.select([fd, out], [], [], 0.05)
            if fd in r:
                data = os.read(fd, 4096)
                if data:
                    relayed += data
                    try:
                        rb.stdin.write(data)
                    except BrokenPipeError:
                        break
            if out in r:
                data = os.read(out, 4096)
                if data:
                    self.send(data)
        # What rb said last (its final ACK) must still reach the program.
        while True:
            r, _, _ = select.select([out], [], [], 0.2)
            if not r:
                break
            data = os.read(out, 4096)
            if not data:
                break
            self.send(data)
        if rb.poll() is None:
            rb.kill()
        self.log.write(event="rb", rc=rb.wait())
        self.finish_after_batch(relayed)

    def finish_after_batch(self, relayed):
        # A fast sender's finish commands can follow the batch's closing empty
        # block while rb is still exiting: they went to rb, so they are taken
        # from what was relayed after that block, as the device would see them.
        end = relayed.rfind(bytes([0x01, 0x00, 0xFF]) + bytes(128))
        if end < 0:
            return
        finishes = relayed[end + 133:].count(bytes([0x02, CMD_FINISH, 0x00, 0x03]))
        for k in range(finishes):
            self.log.write(event="finish", launcher=k == 0)
        if finishes:
            self.launcher = False
            self.framer = RequestFramer()

    def block0(self, timeout=5.0):
        return self.read_exact(133, timeout)

    def fault_nak10(self):
        self.send(b"C")
        for _ in range(10):
            self.block0()
            self.send(bytes([NAK]))

    def fault_can_ack(self):
        self.send(b"C")
        self.block0()
        self.send(bytes([CAN, CAN]))

    def fault_can_block(self):
        self.send(b"C")
        self.read_exact(60, 5.0)
        self.send(bytes([CAN, CAN]))
        self.read_exact(1 << 16, 1.0)

    def fault_wrong_restart(self):
        self.send(b"C")
        self.block0()
        self.send(bytes([ACK]) + b"X")

    def fault_silence(self):
        pass


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--device", required=True)
    p.add_argument("--model", type=lambda s: int(s, 0), default=0x1101)
    p.add_argument("--slave", type=lambda s: int(s, 0))
    p.add_argument("--guard", type=lambda s: int(s, 0), required=True)
    p.add_argument("--log")
    p.add_argument("--rb-dir", default=".")
    p.add_argument("--nak", action="store_true")
    p.add_argument("--no-echo", action="store_true", help="never answer the guard write")
    p.add_argument("--fault", choices=["nak10", "can_ack", "can_block", "wrong_restart", "silence"])
    args = p.parse_args(argv)
    try:
        BootLoader(args).run()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
