"""Fault switches and the control file that sets them (see the package docstring)."""

import json
import os
import tempfile
from dataclasses import asdict, dataclass, fields
from typing import Optional


@dataclass
class Faults:
    silence: bool = False              # no replies at all
    bad_crc: bool = False              # both CRC bytes of each reply inverted
    exception: Optional[int] = None    # reply with this exception code instead (request not executed)
    split_gap_ms: Optional[int] = None  # send each reply in two writes this far apart
    split_at: Optional[int] = None     # bytes in the first write (default: half the reply)
    delay_ms: int = 0                  # wait this long before replying
    drop_next: int = 0                 # lose this many of the next replies
    match_function: Optional[int] = None  # faults touch only requests with this function code
    match_start: Optional[int] = None     # ... and/or this start register
    lock: bool = False                 # legacy: the timer displays show "lock" and refuse their keys
    garbage: bool = False              # legacy: noise and a false sync before each page
    noise: Optional[str] = None        # hex bytes written in front of each reply, in the same write
    flip_count: Optional[int] = None   # XOR mask for the byte count of read replies (the CRC stays)
    reply_address: Optional[int] = None  # replies carry this slave address (with a good CRC)
    times: Optional[int] = None        # the faults touch only this many matching replies, then lapse
    # Registers written into the device once, when the file is applied, as
    # function-6 writes ({"24": 256} raises a TBX event bit).
    write: Optional[dict] = None

    def __post_init__(self):
        for name in ("silence", "bad_crc", "lock", "garbage"):
            if not isinstance(getattr(self, name), bool):
                raise ValueError("%s must be true or false" % name)
        limits = {"exception": (1, 255), "split_gap_ms": (0, 60000), "split_at": (1, 300),
                  "delay_ms": (0, 60000), "drop_next": (0, 1 << 30),
                  "match_function": (0, 255), "match_start": (0, 0xFFFF),
                  "flip_count": (1, 255), "reply_address": (0, 255), "times": (1, 1 << 30)}
        for name, (low, high) in limits.items():
            value = getattr(self, name)
            if value is None and name not in ("delay_ms", "drop_next"):
                continue
            if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
                raise ValueError("%s must be an integer in %d..%d" % (name, low, high))
        if self.write is not None:
            if not isinstance(self.write, dict) or not all(
                    str(a).isdigit() and 0 <= int(a) <= 0xFFFF and isinstance(v, int) and not isinstance(v, bool)
                    and 0 <= v <= 0xFFFF for a, v in self.write.items()):
                raise ValueError("write must map register numbers to values 0..65535")
        if self.noise is not None:
            try:
                noise = bytes.fromhex(self.noise) if isinstance(self.noise, str) else None
            except ValueError:
                noise = None
            if not noise or len(noise) > 64:
                raise ValueError("noise must be 1..64 bytes written as hex")

    def noise_bytes(self):
        return bytes.fromhex(self.noise) if self.noise else b""

    @classmethod
    def from_dict(cls, data):
        if not isinstance(data, dict):
            raise ValueError("faults must be an object")
        known = {f.name for f in fields(cls)}
        unknown = sorted(set(data) - known)
        if unknown:
            raise ValueError("unknown fault switch: " + ", ".join(unknown))
        return cls(**data)

    def to_dict(self):
        return asdict(self)

    def matches(self, pdu):
        """Whether a request PDU (function code first) is one the faults apply to."""
        if self.match_function is not None and pdu[0] != self.match_function:
            return False
        if self.match_start is not None:
            if len(pdu) < 3 or (pdu[1] << 8 | pdu[2]) != self.match_start:
                return False
        return True


def write_control(path, seq, faults):
    """Replace the control file atomically with the given sequence number and faults."""
    directory = os.path.dirname(os.path.abspath(path))
    fd, tmp = tempfile.mkstemp(prefix=".ctl-", dir=directory)
    try:
        with os.fdopen(fd, "w") as f:
            json.dump({"seq": seq, "faults": faults.to_dict()}, f)
        os.replace(tmp, path)
    except BaseException:
        if os.path.exists(tmp):
            os.unlink(tmp)
        raise


class ControlFile:
    """Watches a control file; poll() returns (seq, Faults or error text) when a new seq appears."""

    def __init__(self, path):
        self.path = path
        self._identity = None
        self._seq = None

    def poll(self):
        try:
            st = os.stat(self.path)
        except FileNotFoundError:
            return None
        identity = (st.st_ino, st.st_mtime_ns, st.st_size)
        if identity == self._identity:
            return None
        self._identity = identity
        try:
            with open(self.path) as f:
                data = json.load(f)
            seq = data.get("seq") if isinstance(data, dict) else None
        except (OSError, ValueError) as e:
            return (None, "unreadable control file: %s" % e)
        if seq == self._seq:
            return None
        self._seq = seq
        try:
            return (seq, Faults.from_dict(data.get("faults", {})))
        except (TypeError, ValueError) as e:
            return (seq, str(e))
