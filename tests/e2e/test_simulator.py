"""The simulated controller itself, from Linux: no Wine involved.

Expected frames are built with pymodbus's CRC as an independent referee, so
a CRC mistake in the simulator cannot agree with itself.
"""

import collections
import os
import struct
import subprocess
import sys
import time

import pytest
import serial
from pymodbus.utilities import computeCRC

import harness

HARNESS = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "harness.py")
MODEL = 0x0500


def rtu(*body):
    body = bytes(body)
    return body + struct.pack(">H", computeCRC(body))  # computeCRC gives the wire order


def read_input(address, start, count):
    return rtu(address, 4, start >> 8, start & 0xFF, count >> 8, count & 0xFF)


def model_reply(address, model=MODEL):
    return rtu(address, 4, 2, model >> 8, model & 0xFF)


@pytest.fixture
def connect(request):
    """connect(link) -> a pyserial port on the program's end of link."""
    def open_port(link):
        port = serial.Serial(link.port.app_end, 9600, timeout=2)
        request.addfinalizer(port.close)
        return port
    return open_port


@pytest.fixture
def line(com_sim, connect):
    link = com_sim(model=MODEL, registers={0x0002: 0x1234})
    return link.sim, connect(link)


def read_exactly(port, size, timeout=30):
    """size bytes from port, however long the peer takes (a read of the port gives up after 2 s)."""
    data = b""
    deadline = time.monotonic() + timeout
    while len(data) < size and time.monotonic() < deadline:
        data += port.read(size - len(data))
    return data


def exchange(port, frame, expected):
    """What comes back for frame, read up to the length of the expected reply."""
    port.write(frame)
    return read_exactly(port, len(expected))


@pytest.mark.parametrize("request_frame, reply", [
    pytest.param(read_input(1, 0x0F9F, 1), model_reply(1), id="model-0F9F"),
    pytest.param(read_input(0x2A, 0x0001, 1), model_reply(0x2A), id="model-0001"),
    pytest.param(read_input(0, 0x0F9F, 1), model_reply(0), id="any-address"),
    pytest.param(read_input(1, 0x0001, 2), rtu(1, 4, 4, 0, 0, 0x12, 0x34), id="two-registers-from-bank"),
    pytest.param(read_input(1, 0x0010, 0), rtu(1, 0x84, 3), id="count-0"),
    pytest.param(read_input(1, 0xFFFF, 2), rtu(1, 0x84, 2), id="past-last-register"),
    pytest.param(rtu(1, 1, 0, 0, 0, 1), rtu(1, 0x81, 1), id="coils-unsupported"),
    pytest.param(rtu(1, 0x10, 0, 5, 0, 2, 2, 0, 1), rtu(1, 0x90, 3), id="byte-count-mismatch"),
])
def test_replies(line, request_frame, reply):
    _, port = line
    assert exchange(port, request_frame, reply) == reply


def test_writes_change_what_reads_return(line):
    _, port = line
    cases = [
        (rtu(1, 6, 0x00, 0x10, 0xBE, 0xEF), rtu(1, 6, 0x00, 0x10, 0xBE, 0xEF)),
        (rtu(1, 0x10, 0x00, 0x20, 0x00, 0x02, 4, 0x01, 0x02, 0x03, 0x04), rtu(1, 0x10, 0x00, 0x20, 0x00, 0x02)),
        (read_input(1, 0x0010, 1), rtu(1, 4, 2, 0xBE, 0xEF)),
        (rtu(1, 3, 0x00, 0x20, 0x00, 0x03), rtu(1, 3, 6, 1, 2, 3, 4, 0, 0)),
    ]
    for request_frame, reply in cases:
        assert exchange(port, request_frame, reply) == reply


def test_bad_crc_and_garbage_ignored(line):
    sim, port = line
    bad = bytearray(read_input(1, 0x0F9F, 1))
    bad[-1] ^= 0x01
    good = read_input(2, 0x0001, 1)
    # One write, so the simulator must find the good request behind the rest.
    assert exchange(port, b"\x00\xff\x01" + bytes(bad) + good, model_reply(2)) == model_reply(2)
    assert [r["hex"] for r in sim.read_log("rx")] == [good.hex()]
    assert bytes(bad).hex() in "".join(r["hex"] for r in sim.read_log("junk"))


def test_slave_filter(com_sim, connect):
    link = com_sim(model=MODEL, slave=3)
    port = connect(link)
    port.write(read_input(7, 0x0F9F, 1))
    assert exchange(port, read_input(3, 0x0F9F, 1), model_reply(3)) == model_reply(3)
    assert [r.get("skip") for r in link.sim.read_log("rx")] == ["slave", None]


def flipped_crc(frame):
    return frame[:-2] + bytes((frame[-2] ^ 0xFF, frame[-1] ^ 0xFF))


# The faulted request goes to address 1, a clean marker request to address 2 after it:
# whatever arrives before the marker's reply is what the fault let through.
@pytest.mark.parametrize("switches, clear_before_marker, first_reply", [
    pytest.param({"silence": True}, True, b"", id="silence"),
    pytest.param({"drop_next": 1}, False, b"", id="drop-next-1"),
    pytest.param({"bad_crc": True}, True, flipped_crc(model_reply(1)), id="bad-crc"),
    pytest.param({"exception": 4}, True, rtu(1, 0x84, 4), id="exception"),
    pytest.param({"split_gap_ms": 100}, True, model_reply(1), id="split"),
    pytest.param({"noise": "0104ff"}, True, b"\x01\x04\xff" + model_reply(1), id="noise"),
    pytest.param({"flip_count": 0x40}, True, model_reply(1)[:2] + b"\x42" + model_reply(1)[3:], id="flip-count"),
    pytest.param({"reply_address": 9}, True, model_reply(9), id="reply-address"),
    pytest.param({"bad_crc": True, "times": 1}, False, flipped_crc(model_reply(1)), id="times-1"),
])
def test_fault_switches(line, switches, clear_before_marker, first_reply):
    sim, port = line
    first = read_input(1, 0x0F9F, 1)
    sim.set_fault(**switches)
    port.write(first)
    sim.wait_for_record(lambda r: r.get("dir") == "rx" and r["hex"] == first.hex())
    if clear_before_marker:
        sim.clear_faults()
    expected = first_reply + model_reply(2)
    assert exchange(port, read_input(2, 0x0F9F, 1), expected) == expected
    if "split_gap_ms" in switches:
        sim.wait_for_record(lambda r: r.get("dir") == "tx" and r.get("part") == 2, 10)  # logged after it is sent
        parts = [r for r in sim.read_log("tx") if "part" in r]
        assert [r["part"] for r in parts] == [1, 2]
        assert parts[1]["t"] - parts[0]["t"] >= 0.1


def test_request_during_a_delay_keeps_its_arrival_time(line):
    # A program resends while the reply is held back: the resend is read on
    # time and answered after the late reply.
    sim, port = line
    sim.set_fault(delay_ms=1000, times=1)
    request = read_input(1, 0x0F9F, 1)
    port.write(request)
    # The first request is logged when the simulator takes it, before it holds the reply back:
    # the resend goes out while that reply waits.
    sim.wait_for_record(lambda r: r.get("dir") == "rx")
    resent_at = time.time()
    port.write(request)
    assert read_exactly(port, 2 * len(model_reply(1))) == 2 * model_reply(1)
    # Each reply is logged after its write: the log may be a step behind the line.
    harness._wait_until(lambda: len(sim.read_log("tx")) == 2, 10, "both replies logged")
    records = sorted(sim.read_log("rx", "tx"), key=lambda r: r["t"])
    assert [r["dir"] for r in records] == ["rx", "rx", "tx", "tx"]
    # The resend keeps the time it was read, not the time it was answered.
    assert resent_at <= records[1]["t"] < records[2]["t"], (resent_at, records)
    assert records[2]["t"] - records[0]["t"] >= 1.0
    assert any(r.get("event") == "lapsed" for r in sim.read_log("ctl"))


def test_fault_limited_to_one_register(line):
    # A device without the 0x0F9F register: exception there, the model at 0x0001.
    sim, port = line
    sim.set_fault(exception=2, match_start=0x0F9F)
    assert exchange(port, read_input(1, 0x0F9F, 1), rtu(1, 0x84, 2)) == rtu(1, 0x84, 2)
    assert exchange(port, read_input(1, 0x0001, 1), model_reply(1)) == model_reply(1)


def test_requests_and_replies_logged_with_times(line):
    sim, port = line
    before = time.time()
    assert exchange(port, read_input(1, 0x0001, 1), model_reply(1)) == model_reply(1)
    sim.wait_for_record(lambda r: r.get("dir") == "tx")
    after = time.time()
    records = sim.read_log("rx", "tx")
    assert [(r["dir"], r["hex"]) for r in records] == [
        ("rx", read_input(1, 0x0001, 1).hex()), ("tx", model_reply(1).hex())]
    assert before <= records[0]["t"] <= records[1]["t"] <= after


def test_with_sim_links_com_port_and_passes_exit_code(tmp_path):
    dosdevices = tmp_path / "prefix" / "dosdevices"
    dosdevices.mkdir(parents=True)
    os.symlink("/dev/ttyS6", dosdevices / "com7")  # as wineboot leaves it: must be replaced
    client = (
        "import os, serial, sys\n"
        "port = serial.Serial(os.path.join(os.environ['WINEPREFIX'], 'dosdevices',"
        " 'com' + os.environ['LUMO_SIM_COM']), 19200, timeout=2)\n"
        "port.write(bytes.fromhex(sys.argv[1]))\n"
        "ok = port.read(7) == bytes.fromhex(sys.argv[2]) and os.path.exists(os.environ['LUMO_SIM_LOG'])\n"
        "sys.exit(3 if ok else 1)\n")
    result = subprocess.run(
        [sys.executable, HARNESS, "with-sim", "--com", "7", "--model", "0x0501", "--",
         sys.executable, "-c", client, read_input(7, 0x0F9F, 1).hex(), model_reply(7, 0x0501).hex()],
        env=dict(os.environ, WINEPREFIX=str(tmp_path / "prefix")), timeout=60,
        capture_output=True, text=True)
    assert result.returncode == 3, result.stderr
    assert not os.path.lexists(dosdevices / "com7")


# ---- The status poll of each family ----------------------------------------------------------

# How the test reads a status block: its own reading of the register layout, not the simulator's
# encoder. A field is ("f64", r): registers r..r+3 as received, read as a little-endian double;
# ("f32", r): registers r..r+1 likewise as a float; ("word", r): register r big-endian.
# run_bit is (register of the block, mask); run_registers take function-6 writes of 1 / 0;
# heating is the register of the heating output (None: the family has none).
Family = collections.namedtuple("Family", "model start count byte_count sv pv run_bit run_registers heating")

FAMILIES = {
    "led": Family(0x0500, 4999, 19, 38, ("f64", 0), ("f64", 4), (18, 0x0100), (5503,), 8),
    "led-float": Family(0x0301, 4999, 19, 38, ("f32", 0), ("f32", 4), (18, 0x0100), (5503,), 8),
    "shaker": Family(0x0601, 4999, 29, 58, ("f64", 0), ("f64", 4), (18, 0x0001), (5503, 44), 8),
    "pt-group-a": Family(0x1101, 1003, 25, 50, ("f64", 0), ("f64", 4), (15, 0x0400), (1002,), 8),
    "pt-group-b": Family(0x1301, 993, 25, 50, ("f64", 0), ("f64", 4), (15, 0x0400), (992, 1002), 8),
    "pt-series": Family(0x2201, 993, 25, 50, ("f64", 0), ("f64", 4), (14, 0x0100), (992, 1002), 8),
    "um": Family(0x1601, 46, 18, 36, ("f64", 0), ("f64", 4), (14, 0x0200), (44, 5503), None),
    "um-speed": Family(0x2701, 46, 18, 36, ("word", 8), ("word", 9), (14, 0x0400), (45,), None),
    "tbx": Family(0xA120, 12, 13, 26, ("word", 3), ("word", 5), (12, 0x0001), (14,), None),
}
# A status bit the simulator does not model: preset in the bank, it must survive in every block.
FOREIGN_BIT = 0x8000


def field(data, layout):
    kind, r = layout
    if kind == "f64":
        return struct.unpack("<d", data[2 * r:2 * r + 8])[0]
    if kind == "f32":
        return struct.unpack("<f", data[2 * r:2 * r + 4])[0]
    return data[2 * r] << 8 | data[2 * r + 1]


def register(data, r):
    return data[2 * r] << 8 | data[2 * r + 1]


def write_single(address, reg, value):
    return rtu(address, 6, reg >> 8, reg & 0xFF, value >> 8, value & 0xFF)


@pytest.fixture
def sim_line(tmp_path, request):
    """sim_line(model, **state) -> (simulator, pyserial port): a controller with that live state."""
    def make(model, **state):
        link = harness.ComSimulation(model=model, log_path=tmp_path / "sim.jsonl", **state)
        link.open()
        request.addfinalizer(link.close)
        port = serial.Serial(link.port.app_end, 9600, timeout=2)
        request.addfinalizer(port.close)
        return link.sim, port
    return make


def poll(port, family, address=1):
    """The register data of one status reply, after checking its length, header and CRC."""
    port.write(read_input(address, family.start, family.count))
    reply = read_exactly(port, family.byte_count + 5)
    assert len(reply) == family.byte_count + 5, reply.hex()
    assert reply[:3] == bytes((address, 4, family.byte_count))
    assert reply[-2:] == struct.pack(">H", computeCRC(reply[:-2]))
    return reply[3:-2]


@pytest.mark.parametrize("name", FAMILIES)
def test_poll_serves_state_and_run_writes_switch_it(sim_line, name):
    family = FAMILIES[name]
    run_at, run_mask = family.run_bit
    _, port = sim_line(family.model, sv=37.0, pv=25.0, rate=10.0, running=False,
                       registers={family.start + run_at: FOREIGN_BIT})

    def running(data):
        status = register(data, run_at)
        assert status & FOREIGN_BIT
        return bool(status & run_mask)

    def heating(data):
        return 0 if family.heating is None else register(data, family.heating)

    stopped = poll(port, family)
    assert (field(stopped, family.sv), field(stopped, family.pv), running(stopped)) == (37.0, 25.0, False)
    assert heating(stopped) == 0

    first, *others = family.run_registers
    start = write_single(1, first, 1)
    assert exchange(port, start, start) == start
    began = poll(port, family)
    assert running(began)
    assert family.heating is None or 0 < heating(began) <= 100
    time.sleep(0.25)
    later = poll(port, family)
    assert field(later, family.sv) == 37.0
    assert 25.0 <= field(began, family.pv) < field(later, family.pv) <= 37.0

    for reg in [first] + others:
        for value, expected in ((1, True), (0, False)):
            request_frame = write_single(1, reg, value)
            assert exchange(port, request_frame, request_frame) == request_frame
            assert running(poll(port, family)) == expected, (reg, value)


# Set-value writes as the program sends them: 37.5 as 8 bytes in the PC's order (a double, or a
# float and four zero bytes for the float models) with function 16, or a word with function 6.
DOUBLE_37_5 = bytes.fromhex("0000000000c04240")
FLOAT_37_5 = bytes.fromhex("0000164200000000")


def write_value(address, reg, data):
    return rtu(address, 0x10, reg >> 8, reg & 0xFF, 0, 4, 8, *data)


@pytest.mark.parametrize("name, request_frame, echo, expected", [pytest.param(*case, id=case[0]) for case in [
    ("led", write_value(1, 5999, DOUBLE_37_5), rtu(1, 0x10, 0x17, 0x6F, 0, 4), 37.5),
    ("led-float", write_value(1, 5999, FLOAT_37_5), rtu(1, 0x10, 0x17, 0x6F, 0, 4), 37.5),
    ("shaker", write_value(1, 5999, DOUBLE_37_5), rtu(1, 0x10, 0x17, 0x6F, 0, 4), 37.5),
    ("pt-group-a", write_value(1, 990, DOUBLE_37_5), rtu(1, 0x10, 0x03, 0xDE, 0, 4), 37.5),
    ("pt-group-b", write_value(1, 980, DOUBLE_37_5), rtu(1, 0x10, 0x03, 0xD4, 0, 4), 37.5),
    ("pt-series", write_value(1, 980, DOUBLE_37_5), rtu(1, 0x10, 0x03, 0xD4, 0, 4), 37.5),
    ("um", write_value(1, 36, DOUBLE_37_5), rtu(1, 0x10, 0, 36, 0, 4), 37.5),
    ("um-speed", write_single(1, 40, 120), write_single(1, 40, 120), 120),
    ("tbx", write_single(1, 15, 300), write_single(1, 15, 300), 300),
]])
def test_set_value_write_changes_the_next_block(sim_line, name, request_frame, echo, expected):
    family = FAMILIES[name]
    _, port = sim_line(family.model, running=False)
    assert field(poll(port, family), family.sv) == 37.0
    assert exchange(port, request_frame, echo) == echo
    assert field(poll(port, family), family.sv) == expected


def test_split_poll_reply_arrives_whole(sim_line):
    family = FAMILIES["um"]
    sim, port = sim_line(family.model, running=False)
    sim.set_fault(split_gap_ms=100, split_at=4)
    data = poll(port, family)  # one whole reply with a good CRC, though it came in two writes
    assert (field(data, family.sv), field(data, family.pv)) == (37.0, 25.0)
    # The simulator logs a part once it has written it: the record of the last
    # part may come a moment after its bytes were read here.
    sim.wait_for_record(lambda r: r.get("dir") == "tx" and r.get("part") == 2, 10)
    parts = [r for r in sim.read_log("tx") if "part" in r]
    assert [(r["part"], len(bytes.fromhex(r["hex"]))) for r in parts] == [(1, 4), (2, 37)]
    assert parts[1]["t"] - parts[0]["t"] >= 0.1


def test_fault_limited_to_the_poll(sim_line):
    family = FAMILIES["um"]
    sim, port = sim_line(family.model, running=False)
    sim.set_fault(exception=4, match_start=family.start)
    refused = rtu(1, 0x84, 4)
    assert exchange(port, read_input(1, family.start, family.count), refused) == refused
    assert exchange(port, read_input(1, 0x0F9F, 1), model_reply(1, family.model)) == model_reply(1, family.model)
    sim.clear_faults()
    assert field(poll(port, family), family.sv) == 37.0


def read_data(port, start, count):
    """The register data of one function-4 reply, after checking its length and CRC."""
    port.write(read_input(1, start, count))
    reply = read_exactly(port, 2 * count + 5)
    assert len(reply) == 2 * count + 5 and reply[-2:] == struct.pack(">H", computeCRC(reply[:-2])), reply.hex()
    return reply[3:-2]


def test_pt_configuration_registers_read_back_what_was_written(sim_line):
    _, port = sim_line(0x1301, running=False)
    assert read_data(port, 3, 1) == bytes((0, 2)) and read_data(port, 4, 1) == bytes((0, 1))
    assert struct.unpack("<6d", read_data(port, 5, 24)) == (0.0, 100.0, 1.5, 98.5, -2.0, 102.0)
    # Panel i is written at 29 + 4i and lands in read slot 0, 2, 4, 1, 3, 5.
    for i, slot in enumerate((0, 2, 4, 1, 3, 5)):
        frame = write_value(1, 29 + 4 * i, struct.pack("<d", 10.0 + i))
        assert exchange(port, frame, rtu(1, 0x10, 0, 29 + 4 * i, 0, 4)) == rtu(1, 0x10, 0, 29 + 4 * i, 0, 4)
        assert struct.unpack("<6d", read_data(port, 5, 24))[slot] == 10.0 + i
    out1 = read_data(port, 53, 14)
    assert struct.unpack(">H", out1[:2])[0] == 3 and struct.unpack("<d", out1[20:28])[0] == 40.0
    block = struct.pack(">H", 7) + struct.pack("<dd", 1.0, 2.0) + struct.pack(">H", 45) + struct.pack("<d", 60.0)
    frame = rtu(1, 0x10, 0, 53, 0, 14, 28, *block)
    assert exchange(port, frame, rtu(1, 0x10, 0, 53, 0, 14)) == rtu(1, 0x10, 0, 53, 0, 14)
    assert read_data(port, 53, 14) == block
    frame = rtu(1, 0x10, 0, 97, 0, 2, 4, 0, 1, 0, 0)
    assert exchange(port, frame, rtu(1, 0x10, 0, 97, 0, 2)) == rtu(1, 0x10, 0, 97, 0, 2)
    assert read_data(port, 95, 4) == bytes((0, 0, 0, 10, 0, 1, 0, 0))
