"""A simulated old-generation controller: the legacy frame instead of Modbus.

    python3 tools/sim_controller.py --device PATH --legacy-index N
                                    [--log FILE] [--control FILE]

The device mirrors its front panel. Every frame it sends is a page:

  offset 0  sync 00 AA 01 AA
         4  n, the number of data bytes (0..127)
         5  two bytes, 0 here
         7  page character: '1' acknowledge, '2' status flags, '3' values
         8  n data bytes
     8 + n  checksum: sum of every byte before it, low 16 bits, high byte first

The computer sends two kinds of frame, both behind the sync 01 AA 00 AA and
closed by the same checksum: the 14-byte query (n = 4; byte 6 the command, 0
plain, 1 key press, 2 set value in bytes 9-10 as degrees x 100; byte 7 '0';
byte 8 the key code, 0xFF none) and the 11-byte answer (n = 1; byte 8 the key
code) that acknowledges each page.

A query makes the device send page '1' (its old model index at offset 20);
each answer then brings the next page, '2' and then '3'; after '3' the device
waits for the next query. Pages carry 44 data bytes, enough for the values at
offsets 23 to 51.

Frames from the computer are found by their sync and length and taken only
with a right checksum; anything else is logged as junk, one byte at a time, so
that a good frame behind it is still found.

The device keeps two displays as segment patterns (offsets 8-11 and 12-15 of
every page, the rightmost character first). Key codes (byte 8 of both
frames, pressed when the frame arrives): FE steps the main display through
the process value (second display: the set value), "on.t" and "off.t"
(second display: that timer's time as HHMM); FB/F9 take a minute off the
shown time, FA ten, EF/ED add a minute, EE ten; F7 stores the shown time in
that timer; 7F toggles run. Page '2' offset 23 is the run flag; while running
the process value follows the set value at --rate degrees a second.

Faults (the control file of simctl.faults): silence, bad_crc (the checksum of
each page inverted), delay_ms, drop_next, split_gap_ms / split_at, lock (the
timer displays show "lock" and refuse the time keys), garbage (noise with a
false sync before every page). The Modbus switches (exception,
match_function, match_start) do not apply here.

Log records are those of simctl.server; "rx" records carry "kind": "query" or
"answer", "key" (the key code), "command" (byte 6 of a query), "set_value"
(command 2), "page" (the page it brought) and "state" (the displays and
timers after the key: "display" "pv" / "on.t" / "off.t" / "lock", "edit",
"on_minutes", "off_minutes", "running", "sv", "pv").
"""

import argparse
import signal
import struct
import sys
import time

import serial

from .faults import ControlFile
from .server import FramedPeer, JsonLog

HOST_SYNC = b"\x01\xaa\x00\xaa"
DEVICE_SYNC = b"\x00\xaa\x01\xaa"
OVERHEAD = 10  # sync, n, two bytes, page, checksum
PAGE_DATA = 44
INDEX_OFFSET = 20
QUERY_N = 4
ANSWER_N = 1
SET_VALUE_COMMAND = 2


def checksum(body):
    """Sum of the bytes, low 16 bits."""
    total = 0
    for byte in body:
        total += byte
    return total & 0xFFFF


def with_checksum(body):
    value = checksum(body)
    return bytes(body) + bytes((value >> 8, value & 0xFF))


def checksum_ok(frame):
    return len(frame) >= 3 and checksum(frame[:-2]) == (frame[-2] << 8 | frame[-1])


class HostFramer:
    """Turns received bytes into ("frame", bytes) and ("junk", bytes) events.

    A frame is the host sync, a length byte n (0..127) and n + 5 more bytes,
    with a right checksum. A rest that waits longer than stale_after seconds
    without growing is stepped over one byte at a time.
    """

    def __init__(self, stale_after=0.25):
        self.stale_after = stale_after
        self._buf = bytearray()
        self._last_rx = 0.0

    def feed(self, data, now):
        self._buf += data
        self._last_rx = now
        return self._scan()

    def expire(self, now):
        if not self._buf or now - self._last_rx < self.stale_after:
            return []
        events = []
        while self._buf:
            events += self._scan(drop_first=True)
        return events

    def _could_start(self):
        head = bytes(self._buf[:len(HOST_SYNC)])
        return HOST_SYNC.startswith(head)

    def _scan(self, drop_first=False):
        events = []
        junk = bytearray()
        if drop_first and self._buf:
            junk.append(self._buf.pop(0))
        while self._buf:
            if not self._could_start():
                junk.append(self._buf.pop(0))
                continue
            if len(self._buf) < 5:
                break
            n = self._buf[4]
            if n > 127:
                junk.append(self._buf.pop(0))
                continue
            total = n + OVERHEAD
            if len(self._buf) < total:
                break
            candidate = bytes(self._buf[:total])
            if not checksum_ok(candidate):
                junk.append(self._buf.pop(0))
                continue
            if junk:
                events.append(("junk", bytes(junk)))
                junk = bytearray()
            del self._buf[:total]
            events.append(("frame", candidate))
        if junk:
            events.append(("junk", bytes(junk)))
        return events


# Segment patterns of the displays, one byte a character (bit 7 is the
# point segment, wired differently for some characters).
DIGITS = (0x40, 0x79, 0x24, 0x30, 0x19, 0x12, 0x02, 0x78, 0x00, 0x10)
BLANK = 0xFF
# Labels as offsets 8..11 (or 12..15) hold them: the rightmost character first.
LABEL_ON = (0x87, 0x2B, 0xA3, 0xFF)    # " on.t"
LABEL_OFF = (0x87, 0x0E, 0x8E, 0xA3)   # "off.t"
LABEL_LOCK = (0x85, 0xA7, 0xA3, 0xC7)  # "lock"

KEY_NONE = 0xFF
KEY_NEXT = 0xFE
KEY_STORE = 0xF7
KEY_RUN = 0x7F
# Time keys: minutes added to the shown time.
TIME_KEYS = {0xFB: -1, 0xF9: -1, 0xFA: -10, 0xEF: 1, 0xED: 1, 0xEE: 10}
MAX_MINUTES = 99 * 60 + 59
MODES = ("pv", "on", "off")
GARBAGE = bytes((0x55, 0x00, 0xAA, 0x01, 0xAA, 0xF0, 0x13))  # noise with a false sync (negative n)


def digits(number):
    """Four digit patterns of 0..9999, offset 0 (ones) first."""
    out = []
    for _ in range(4):
        out.append(DIGITS[number % 10])
        number //= 10
    return tuple(out)


def time_display(minutes):
    """HHMM of a time in minutes."""
    return digits((minutes // 60) * 100 + minutes % 60)


def value_display(value):
    """A value in tenths over offsets 9..11, a blank at the right (offset 8)."""
    tenths = min(max(int(round(value * 10)), 0), 999)
    d = digits(tenths)
    return (BLANK, d[0], d[1], d[2])


class OldController:
    """One old-generation controller: its pages, displays, keys and live state.

    FE steps the main display through the process value, "on.t" and "off.t";
    in a timer display the second display shows that timer's time (HHMM),
    which the time keys change and F7 stores; leaving the display drops an
    unstored change. 7F toggles run. While running the process value moves
    toward the set value at `rate` degrees a second.
    """

    PAGES = (ord("1"), ord("2"), ord("3"))

    def __init__(self, index, pv=25.0, sv=37.0, rate=0.5, on_minutes=0, off_minutes=0, running=True):
        self.index = index & 0xFF
        self.pv = pv
        self.sv = sv
        self.rate = rate
        self.running = running
        self.on_minutes = on_minutes
        self.off_minutes = off_minutes
        self.mode = "pv"
        self.edit = 0
        self.locked = False
        self.flags = {29: 0, 31: 0, 33: 0}
        self._next = None  # position in PAGES of the page an answer brings
        self._moved_at = None

    # -- live state --

    def advance(self, now):
        if self._moved_at is not None and self.running:
            step = self.rate * (now - self._moved_at)
            if self.pv < self.sv:
                self.pv = min(self.sv, self.pv + step)
            elif self.pv > self.sv:
                self.pv = max(self.sv, self.pv - step)
        self._moved_at = now

    @property
    def heating(self):
        if not self.running:
            return 0.0
        return 50.0 if self.pv < self.sv else 5.0

    def displays(self):
        """(main, second): four patterns each, offset 8 (or 12) first."""
        if self.mode == "pv":
            return value_display(self.pv), value_display(self.sv)
        if self.locked:
            return LABEL_LOCK, (BLANK,) * 4
        return (LABEL_ON if self.mode == "on" else LABEL_OFF), time_display(self.edit)

    def main_text(self):
        if self.mode == "pv":
            return "pv"
        return "lock" if self.locked else ("on.t" if self.mode == "on" else "off.t")

    def state(self):
        return {"display": self.main_text(), "edit": self.edit, "on_minutes": self.on_minutes,
                "off_minutes": self.off_minutes, "running": self.running, "sv": self.sv, "pv": round(self.pv, 3)}

    # -- keys --

    def press(self, key):
        if key == KEY_NONE:
            return
        if key == KEY_RUN:
            self.running = not self.running
            return
        if key == KEY_NEXT:
            self.mode = MODES[(MODES.index(self.mode) + 1) % len(MODES)]
            if self.mode != "pv":
                self.edit = self.on_minutes if self.mode == "on" else self.off_minutes
            return
        if self.mode == "pv" or self.locked:
            return
        if key in TIME_KEYS:
            self.edit = min(max(self.edit + TIME_KEYS[key], 0), MAX_MINUTES)
        elif key == KEY_STORE:
            if self.mode == "on":
                self.on_minutes = self.edit
            else:
                self.off_minutes = self.edit

    # -- frames --

    def page(self, character):
        frame = bytearray(8 + PAGE_DATA)
        frame[0:4] = DEVICE_SYNC
        frame[4] = PAGE_DATA
        frame[7] = character
        main, second = self.displays()
        frame[8:12] = bytes(main)
        frame[12:16] = bytes(second)
        if character == ord("1"):
            frame[INDEX_OFFSET] = self.index
        elif character == ord("2"):
            frame[23] = 1 if self.running else 0
            for offset, value in self.flags.items():
                frame[offset] = 1 if value else 0
        elif character == ord("3"):
            struct.pack_into(">i", frame, 23, round(self.pv * 100))
            struct.pack_into(">i", frame, 28, round(self.sv * 100))
            struct.pack_into(">i", frame, 33, round(self.heating * 100))
            struct.pack_into(">i", frame, 43, self.on_minutes)
            struct.pack_into(">i", frame, 48, self.off_minutes)
        return with_checksum(frame)

    def handle(self, frame, now=None):
        """(kind, page or None) for a frame from the computer; its key is pressed first."""
        self.advance(time.time() if now is None else now)
        n = frame[4]
        if n == QUERY_N:
            if frame[6] == SET_VALUE_COMMAND:
                self.sv = (frame[9] << 8 | frame[10]) / 100.0
            self.press(frame[8])
            self._next = 1
            return "query", self.page(self.PAGES[0])
        if n == ANSWER_N:
            self.press(frame[8])
            if self._next is None or self._next >= len(self.PAGES):
                self._next = None
                return "answer", None
            character = self.PAGES[self._next]
            self._next += 1
            return "answer", self.page(character)
        return "other", None


class LegacySimulator(FramedPeer):
    def __init__(self, port, device, log=None, control=None):
        super().__init__(port, device, HostFramer(), log, control)

    def on_frame(self, frame, received_at):
        self.device.locked = self.faults.lock
        kind, reply = self.device.handle(frame, received_at)
        record = {"t": received_at, "dir": "rx", "hex": frame.hex(), "kind": kind, "key": frame[8],
                  "command": frame[6] if kind == "query" else None, "state": self.device.state()}
        if kind == "query" and frame[6] == SET_VALUE_COMMAND:
            record["set_value"] = frame[9] << 8 | frame[10]
        if reply is not None:
            record["page"] = chr(reply[7])
            if self.faults.silence:
                record["skip"] = "silence"
            elif self.drops_left > 0:
                self.drops_left -= 1
                record["skip"] = "drop"
        self.log.write(record)
        if reply is None or "skip" in record:
            return
        if self.faults.bad_crc:
            reply = reply[:-2] + bytes((reply[-2] ^ 0xFF, reply[-1] ^ 0xFF))
        if self.faults.garbage:
            reply = GARBAGE + reply
        if self.faults.delay_ms:
            time.sleep(self.faults.delay_ms / 1000.0)
        if self.faults.split_gap_ms is None:
            self.send(reply)
        else:
            cut = self.faults.split_at if self.faults.split_at is not None else len(reply) // 2
            cut = min(max(cut, 1), len(reply) - 1)
            self.send(reply[:cut], part=1)
            time.sleep(self.faults.split_gap_ms / 1000.0)
            self.send(reply[cut:], part=2)

    def send(self, data, part=None):
        self.port.write(data)
        self.port.flush()
        record = {"dir": "tx", "hex": data.hex()}
        if part is not None:
            record["part"] = part
        self.log.write(record)


def parse_index(text):
    value = int(text, 0)
    if not 0 <= value <= 0xFF:
        raise argparse.ArgumentTypeError("the old model index is one byte: 0..255")
    return value


def main(argv=None):
    parser = argparse.ArgumentParser(prog="simctl-legacy",
                                     description="Simulated old-generation controller (legacy frame).")
    parser.add_argument("--device", required=True, help="serial device path (a pty end)")
    parser.add_argument("--legacy-index", required=True, type=parse_index,
                        help="old model index sent in page '1', e.g. 148")
    parser.add_argument("--log", help="JSON-lines log of frames")
    parser.add_argument("--control", help="control file for fault switches")
    parser.add_argument("--sv", type=float, default=37.0, help="set value (default %(default)s)")
    parser.add_argument("--pv", type=float, default=25.0, help="process value at start (default %(default)s)")
    parser.add_argument("--rate", type=float, default=0.5, help="degrees a second while running")
    parser.add_argument("--stopped", action="store_true", help="start stopped instead of running")
    args = parser.parse_args(argv)

    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(0))
    device = OldController(args.legacy_index, pv=args.pv, sv=args.sv, rate=args.rate, running=not args.stopped)
    port = serial.Serial(args.device, baudrate=19200, timeout=0)
    sim = LegacySimulator(port, device, log=JsonLog(args.log),
                          control=ControlFile(args.control) if args.control else None)
    try:
        sim.run()
    finally:
        port.close()
    return 0
