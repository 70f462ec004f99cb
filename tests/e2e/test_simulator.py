"""The simulated controller itself, from Linux: no Wine involved.

Expected frames are built with pymodbus's CRC as an independent referee, so
a CRC mistake in the simulator cannot agree with itself.
"""

import os
import struct
import subprocess
import sys
import time

import pytest
import serial
from pymodbus.utilities import computeCRC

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


def exchange(port, frame, expected):
    """What comes back for frame, read up to the length of the expected reply."""
    port.write(frame)
    return port.read(len(expected))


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
        parts = [r for r in sim.read_log("tx") if "part" in r]
        assert [r["part"] for r in parts] == [1, 2]
        assert parts[1]["t"] - parts[0]["t"] >= 0.1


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
