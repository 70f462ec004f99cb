"""The simulated LED-display controller's hold, wait times and write log, from Linux: no Wine.

The status block is read here by this test's own reading of the layout
(little-endian doubles in the register stream, the status word in register
18), and frames carry pymodbus's CRC, so the simulator cannot agree with
itself.
"""

import struct

import pytest
import serial
from pymodbus.utilities import computeCRC

import harness
from simctl.device import CurrentController

MODEL = 0x0101
START, COUNT = 4999, 19
RUN, HOLD, WAIT_ON, WAIT_OFF = 0x0100, 0x0200, 0x0400, 0x0800
LEVEL_ALARM = 0x0001  # status byte 40 bit 0, preset in the bank


class FakeClock:
    def __init__(self):
        self.now = 100.0

    def __call__(self):
        return self.now


def seconds_write(reg, seconds):
    """Function 16 of a 64-bit integer in the PC's order, as the panel sends a wait time."""
    return bytes((0x10, reg >> 8, reg & 0xFF, 0, 4, 8)) + struct.pack("<q", seconds)


def single_write(reg, value):
    return bytes((6, reg >> 8, reg & 0xFF, value >> 8, value & 0xFF))


def block(device):
    pdu = device.handle(bytes((4, START >> 8, START & 0xFF, 0, COUNT)))
    assert pdu[:2] == bytes((4, 2 * COUNT))
    data = pdu[2:]
    status = data[36] << 8 | data[37]
    on_left = struct.unpack("<d", data[20:28])[0]
    off_left = struct.unpack("<d", data[28:36])[0]
    return status, on_left, off_left


@pytest.fixture
def device():
    clock = FakeClock()
    dev = CurrentController(MODEL, {START + 18: LEVEL_ALARM}, running=True, clock=clock)
    dev.clock = clock
    return dev


# Each case: (writes before the block, seconds that pass, status bits set, bits clear, ON left, OFF left).
CASES = {
    "hold-on": ([single_write(5505, 1)], 0, RUN | HOLD, WAIT_ON | WAIT_OFF, 0.0, 0.0),
    "hold-off": ([single_write(5505, 1), single_write(5505, 0)], 0, RUN, HOLD, 0.0, 0.0),
    "stop-ends-hold": ([single_write(5505, 1), single_write(5503, 0), single_write(5503, 1)], 0, RUN, HOLD, 0.0, 0.0),
    "hold-ignored-stopped": ([single_write(5503, 0), single_write(5505, 1)], 0, 0, RUN | HOLD, 0.0, 0.0),
    "time-alone-starts-nothing": ([seconds_write(6009, 1800)], 5, RUN, WAIT_ON, 0.0, 0.0),
    "wait-on-counts": ([seconds_write(6009, 1800), single_write(5499, 1)], 10, RUN | WAIT_ON, WAIT_OFF, 1790.0, 0.0),
    "wait-off-counts": ([seconds_write(6017, 5400), single_write(5501, 1)], 2.5, RUN | WAIT_OFF, WAIT_ON, 0.0,
                        5398.0),
    "both-count": ([seconds_write(6009, 60), single_write(5499, 1), seconds_write(6017, 90), single_write(5501, 1)],
                   30, RUN | WAIT_ON | WAIT_OFF, HOLD, 30.0, 60.0),
    "wait-on-cancelled": ([seconds_write(6009, 60), single_write(5499, 1), single_write(5499, 0)], 1, RUN, WAIT_ON,
                          0.0, 0.0),
    "zero-time-starts-nothing": ([seconds_write(6017, 0), single_write(5501, 1)], 1, RUN, WAIT_OFF, 0.0, 0.0),
    "wait-off-end-stops": ([seconds_write(6017, 5), single_write(5501, 1)], 6, 0, RUN | WAIT_OFF, 0.0, 0.0),
    "wait-on-end-starts": ([single_write(5503, 0), seconds_write(6009, 5), single_write(5499, 1)], 5, RUN, WAIT_ON,
                           0.0, 0.0),
}


@pytest.mark.parametrize("name", CASES)
def test_hold_and_wait_times(device, name):
    writes, seconds, on_bits, off_bits, on_left, off_left = CASES[name]
    for pdu in writes:
        assert device.handle(pdu) == pdu[:5]  # the echo of a write
    device.clock.now += seconds
    status, on, off = block(device)
    assert status & on_bits == on_bits, hex(status)
    assert status & off_bits == 0, hex(status)
    assert status & LEVEL_ALARM, "a preset alarm bit stands in every block"
    assert (on, off) == (on_left, off_left)


def test_wait_time_counts_down_between_polls(device):
    device.handle(seconds_write(6009, 90))
    device.handle(single_write(5499, 1))
    left = []
    for _ in range(3):
        device.clock.now += 0.4
        left.append(block(device)[1])
    # Whole seconds left, rounded up: 89.6 -> 90, 89.2 -> 90, 88.8 -> 89.
    assert left == [90.0, 90.0, 89.0]


def rtu(body):
    return body + struct.pack(">H", computeCRC(body))


def test_writes_are_logged_with_their_meaning(tmp_path):
    link = harness.ComSimulation(model=MODEL, slave=1, log_path=tmp_path / "sim.jsonl", running=False)
    link.open()
    try:
        port = serial.Serial(link.port.app_end, 9600, timeout=2)
        try:
            frames = [rtu(b"\x01" + single_write(5503, 1)),
                      rtu(b"\x01" + seconds_write(6009, 1800)),
                      rtu(bytes.fromhex("0110176f000408") + struct.pack("<d", 25.0))]
            for frame in frames:
                port.write(frame)
                assert len(port.read(8)) == 8
        finally:
            port.close()
        writes = [r["write"] for r in link.sim.read_log("rx") if "write" in r]
    finally:
        link.close()
    assert writes == [{"reg": 5503, "value": 1},
                      {"reg": 6009, "values": [0x0807, 0, 0, 0], "seconds": 1800},
                      {"reg": 5999, "values": [0, 0, 0, 0x3940], "set_value": 25.0}]
