"""The simulated old-generation controller, from Linux: no Wine involved.

The computer's frames are written out byte by byte here, with checksums summed
by hand, and the device's pages are checked field by field, so the
simulator's own framing and checksum are not trusted.
"""

import struct

import pytest
import serial

import harness

# Plain query, no key: 1+170+0+170+4+0+0+48+255+0+0+0 = 648 = 0x0288.
QUERY = bytes([0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, 0x00, 0x30, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x88])
# Set value 40.00 (4000 = 0x0FA0) with command 2: 648 + 2 + 0x0F + 0xA0 = 825 = 0x0339.
SET_QUERY = bytes([0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, 0x02, 0x30, 0xFF, 0x0F, 0xA0, 0x00, 0x03, 0x39])
# Answer, no key: 1+170+0+170+1+0+0+1+255 = 598 = 0x0256.
ANSWER = bytes([0x01, 0xAA, 0x00, 0xAA, 0x01, 0x00, 0x00, 0x01, 0xFF, 0x02, 0x56])
PAGE_LENGTH = 54  # 44 data bytes


def read_page(port):
    frame = port.read(PAGE_LENGTH)
    assert len(frame) == PAGE_LENGTH, frame.hex()
    return frame


def check_page(frame, page):
    """Sync, length, page character and checksum of a device frame."""
    assert frame[:4] == b"\x00\xaa\x01\xaa"
    assert frame[4] == 44
    assert frame[7] == ord(page)
    total = 0
    for byte in frame[:-2]:
        total += byte
    assert (frame[-2] << 8 | frame[-1]) == total % 65536


@pytest.fixture
def legacy_line(tmp_path, request):
    """legacy_line(index) -> (simulator, pyserial port on the program's end at 19200)."""
    def make(index):
        link = harness.ComSimulation(log_path=tmp_path / "sim.jsonl", legacy_index=index)
        link.open()
        request.addfinalizer(link.close)
        port = serial.Serial(link.port.app_end, 19200, timeout=1)
        request.addfinalizer(port.close)
        return link.sim, port
    return make


def test_query_brings_three_pages_then_waits(legacy_line):
    sim, port = legacy_line(148)
    port.write(QUERY)
    first = read_page(port)
    check_page(first, "1")
    assert first[20] == 148
    port.write(ANSWER)
    check_page(read_page(port), "2")
    port.write(ANSWER)
    values = read_page(port)
    check_page(values, "3")
    pv, sv = struct.unpack_from(">ii", values, 23)[0], struct.unpack_from(">i", values, 28)[0]
    assert 2500 <= pv <= 2510 and sv == 3700  # the process value moves while running
    port.write(ANSWER)
    assert port.read(1) == b""  # after the values page the next query is awaited
    assert [r["kind"] for r in sim.read_log("rx")] == ["query", "answer", "answer", "answer"]


def test_set_value_and_other_index(legacy_line):
    _, port = legacy_line(4)
    port.write(SET_QUERY)
    first = read_page(port)
    assert first[20] == 4
    for _ in range(2):
        port.write(ANSWER)
        last = read_page(port)
    check_page(last, "3")
    assert struct.unpack_from(">i", last, 28)[0] == 4000


def test_bad_checksum_and_garbage_ignored(legacy_line):
    sim, port = legacy_line(148)
    bad = bytearray(QUERY)
    bad[-1] ^= 0x01
    # One write: the good query behind the garbage and the bad one is found.
    port.write(b"\x55\x01\xaa" + bytes(bad) + QUERY)
    check_page(read_page(port), "1")
    assert [r["hex"] for r in sim.read_log("rx")] == [QUERY.hex()]
    assert bytes(bad).hex() in "".join(r["hex"] for r in sim.read_log("junk"))


@pytest.mark.parametrize("switches, expect", [
    pytest.param({"silence": True}, "nothing", id="silence"),
    pytest.param({"bad_crc": True}, "bad", id="bad-checksum"),
    pytest.param({"split_gap_ms": 100, "split_at": 10}, "good", id="split"),
])
def test_fault_switches(legacy_line, switches, expect):
    sim, port = legacy_line(148)
    sim.set_fault(**switches)
    port.write(QUERY)
    if expect == "nothing":
        assert port.read(1) == b""
        return
    frame = read_page(port)
    assert frame[20] == 148
    total = sum(frame[:-2]) % 65536
    assert ((frame[-2] << 8 | frame[-1]) == total) == (expect == "good")
    if expect == "good":
        sim.wait_for_record(lambda r: r.get("dir") == "tx" and r.get("part") == 2, 10)  # logged after it is sent
        assert [r.get("part") for r in sim.read_log("tx")] == [1, 2]


def answer(key):
    """An answer frame with a key press; its checksum summed here."""
    body = bytes([0x01, 0xAA, 0x00, 0xAA, 0x01, 0x00, 0x01 if key != 0xFF else 0x00, 0x01, key])
    total = sum(body) % 65536
    return body + bytes([total >> 8, total & 0xFF])


def query(command=0, key=0xFF):
    body = bytes([0x01, 0xAA, 0x00, 0xAA, 0x04, 0x00, command, 0x30, key, 0, 0, 0])
    total = sum(body) % 65536
    return body + bytes([total >> 8, total & 0xFF])


# The segment patterns, written out from the displays' wiring table.
ON_LABEL = bytes([0x87, 0x2B, 0xA3, 0xFF])
LOCK = bytes([0x85, 0xA7, 0xA3, 0xC7])
DIGIT = {0x40: 0, 0x79: 1, 0x24: 2, 0x30: 3, 0x19: 4, 0x12: 5, 0x02: 6, 0x78: 7, 0x00: 8, 0x10: 9}


def shown_hhmm(page):
    """The second display (offsets 12..15, rightmost first) as a number."""
    return sum(DIGIT[page[12 + i]] * 10 ** i for i in range(4))


def test_keys_step_the_displays_store_the_time_and_toggle_run(legacy_line):
    sim, port = legacy_line(148)
    port.write(query(key=0xFE))  # to "on.t": the ON time, 00:00
    page = read_page(port)
    assert page[8:12] == ON_LABEL and shown_hhmm(page) == 0
    port.write(answer(0xEE))  # + 10 min
    assert shown_hhmm(read_page(port)) == 10
    port.write(answer(0xEF))  # + 1 min
    values = read_page(port)
    assert shown_hhmm(values) == 11
    assert struct.unpack_from(">i", values, 43)[0] == 0  # not stored yet
    port.write(answer(0xF7))  # store; the next query shows it
    assert port.read(1) == b""
    port.write(query(key=0xFB))  # - 1 min
    assert shown_hhmm(read_page(port)) == 10
    port.write(answer(0xFF))
    read_page(port)
    port.write(answer(0xFF))
    assert struct.unpack_from(">i", read_page(port), 43)[0] == 11
    port.write(answer(0x7F))  # run/stop
    port.write(query())
    read_page(port)
    port.write(answer(0xFF))
    assert read_page(port)[23] == 0  # page '2': the run flag cleared
    states = [r["state"] for r in sim.read_log("rx")]
    assert states[-1]["running"] is False and states[-1]["on_minutes"] == 11


def test_lock_refuses_the_time_keys(legacy_line):
    sim, port = legacy_line(148)
    sim.set_fault(lock=True)
    port.write(query(key=0xFE))
    page = read_page(port)
    assert page[8:12] == LOCK
    port.write(answer(0xEE))
    read_page(port)
    assert sim.read_log("rx")[-1]["state"]["edit"] == 0


def test_garbage_precedes_each_page(legacy_line):
    sim, port = legacy_line(148)
    sim.set_fault(garbage=True)
    port.write(QUERY)
    head = port.read(7)
    assert head[:1] == b"\x55" and head[1:5] == b"\x00\xaa\x01\xaa" and head[5] >= 0x80
    check_page(read_page(port), "1")
