"""Modbus RTU CRC-16 and request framing.

Requests are framed by length, as a device must do on a line without gaps:
the function code says how long the request is (fixed 8 bytes for the
single-item functions, 9 + byte count for the multiple-write ones). A
candidate whose CRC does not match is not a request: its first byte is
dropped and framing starts again at the next byte, which finds a good request
behind garbage. A rest that stays incomplete for longer than a line's silence
is reframed the same way, one dropped byte at a time.
"""

# Functions whose requests are 8 bytes: address, function, two 16-bit fields, CRC.
FIXED_LENGTH = {1: 8, 2: 8, 3: 8, 4: 8, 5: 8, 6: 8}
# Functions whose requests carry a byte count at offset 6 and that many data bytes.
COUNTED = (15, 16)
COUNTED_HEADER = 7


def crc16(data):
    """Modbus CRC-16: reflected polynomial 0xA001, initial value 0xFFFF."""
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            if crc & 1:
                crc = (crc >> 1) ^ 0xA001
            else:
                crc >>= 1
    return crc


def with_crc(body):
    """The frame for body: body followed by its CRC, low byte first."""
    crc = crc16(body)
    return bytes(body) + bytes((crc & 0xFF, crc >> 8))


def crc_ok(frame):
    if len(frame) < 4:
        return False
    return crc16(frame[:-2]) == (frame[-2] | frame[-1] << 8)


class RequestFramer:
    """Turns received bytes into ("frame", bytes) and ("junk", bytes) events.

    feed() appends bytes and returns every event they complete; expire()
    drops an incomplete rest that has waited stale_after seconds.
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
        # No more bytes are coming, so the rest is no whole request from its
        # first byte on (garbage can announce a long counted request): drop
        # that byte and frame again, which finds a request behind it.
        events = []
        while self._buf:
            events += self._scan(drop_first=True)
        merged = []
        for kind, chunk in events:
            if kind == "junk" and merged and merged[-1][0] == "junk":
                merged[-1] = ("junk", merged[-1][1] + chunk)
            else:
                merged.append((kind, chunk))
        return merged

    def pending(self):
        return len(self._buf)

    def _needed(self):
        """Length of the request starting at the buffer, 0 if not yet known, None if no request starts here."""
        function = self._buf[1]
        if function in FIXED_LENGTH:
            return FIXED_LENGTH[function]
        if function in COUNTED:
            if len(self._buf) < COUNTED_HEADER:
                return 0
            return COUNTED_HEADER + self._buf[6] + 2
        return None

    def _scan(self, drop_first=False):
        events = []
        junk = bytearray()
        if drop_first and self._buf:
            junk.append(self._buf.pop(0))
        while len(self._buf) >= 2:
            need = self._needed()
            if need is None:
                junk.append(self._buf.pop(0))
                continue
            if need == 0 or len(self._buf) < need:
                break
            candidate = bytes(self._buf[:need])
            if not crc_ok(candidate):
                junk.append(self._buf.pop(0))
                continue
            if junk:
                events.append(("junk", bytes(junk)))
                junk.clear()
            del self._buf[:need]
            events.append(("frame", candidate))
        if junk:
            events.append(("junk", bytes(junk)))
        return events
