"""Faults of a current-generation controller's line, tried against Lumovant under Wine.

One table: each case switches a fault on in the simulator for the status poll
alone, says what the device window must do about it (keep polling as if
nothing happened, resend after the 3000 ms reply time-out, or give up with
"No response"), and then proves that nothing was lost or made up: the data
log saved through the program, deciphered by tools/logdecode.py, holds
exactly the good poll replies that the simulator sent, in their order.

The controller is of the PT family, whose replies are framed by their byte
count: the family where line noise can make a parser lose its place. Polls
run every 200 ms (TIME_SPAN in "Config\\Setup.ini"), so a case needs only a
few seconds of good replies around its fault.
"""

import struct
import time

import pytest

from test_data_logs import decode, save_log
from test_detection import deliver, found_model_name, mdi_titles, wait_for
from test_pt_panel import click, open_pt, requests, text_of
from winprobe import dialog_texts, wait_for_window, wintool

MODEL = 0x2201           # PT series: status read of 25 input registers from 993
POLL_START, POLL_COUNT = 993, 25
COM = 11                 # and so slave address 11
TIME_SPAN_MS = 200
REPLY_TIMEOUT_S = 3.0
ID_YES = 6
ID_OK = 1

KEEP_POLLING, RESEND, GIVE_UP = "keep polling", "resend", "give up"

# id, fault switches (for the poll only), what the window does, resends seen.
CASES = [
    ("bad-crc", {"bad_crc": True, "times": 1}, RESEND, 1),
    ("exception", {"exception": 4, "times": 1}, RESEND, 1),
    ("split-with-gap", {"split_gap_ms": 600, "split_at": 20, "times": 3}, KEEP_POLLING, 0),
    ("noise-prefix", {"noise": "%02x04ff" % COM, "times": 3}, KEEP_POLLING, 0),
    # A stray address byte before a reply, and the address followed by bytes no reply starts with: each
    # costs only itself.
    ("stray-address-byte", {"noise": "%02x" % COM, "times": 3}, KEEP_POLLING, 0),
    ("prefix-address-b7-39", {"noise": "%02xb739" % COM, "times": 3}, KEEP_POLLING, 0),
    ("flipped-count", {"flip_count": 0x40, "times": 1}, RESEND, 1),
    ("other-slave", {"reply_address": COM + 1, "times": 1}, RESEND, 1),
    ("slow-under-timeout", {"delay_ms": 2600, "times": 2}, KEEP_POLLING, 0),
    ("slow-over-timeout", {"delay_ms": 3400, "times": 1}, RESEND, 1),
    ("port-vanishes-mid-reply", {"split_gap_ms": 60000, "split_at": 20, "times": 1}, GIVE_UP, None),
]


def crc16(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


class PollTraffic:
    """The status polls (of count registers from start, to slave com) and their replies in the simulator's
    log, in order on the line."""

    def __init__(self, sim, com=COM, start=POLL_START, count=POLL_COUNT):
        self.com, self.block_bytes = com, 2 * count
        self.polls = []     # arrival times of poll requests
        self.replies = []   # (time, bytes) of whole replies to polls, noise taken off
        current = None      # whether the last request was a poll
        for r in sim.read_log("rx", "tx"):  # file order: a reply follows its request
            data = bytes.fromhex(r["hex"])
            if r["dir"] == "rx":
                current = data[1] == 4 and struct.unpack(">HH", data[2:6]) == (start, count)
                if current and "skip" not in r:
                    self.polls.append(r["t"])
            elif current:
                data = data[r.get("noise", 0):]
                if r.get("part") == 2 and self.replies:
                    self.replies[-1] = (r["t"], self.replies[-1][1] + data)
                else:
                    self.replies.append((r["t"], data))
        self.polls.sort()

    def is_good(self, reply):
        return (len(reply) == self.block_bytes + 5 and reply[:3] == bytes((self.com, 4, self.block_bytes))
                and crc16(reply[:-2]) == reply[-2] | reply[-1] << 8)

    def good(self):
        return [(t, reply) for t, reply in self.replies if self.is_good(reply)]

    def resends(self):
        """Polls sent again by the reply time-out: a reply time-out after the one before, with no good
        reply between. (A resend also lets the next tick write the poll again; that is no time-out.)"""
        good_times = [t for t, _ in self.good()]
        return sum(1 for before, this in zip(self.polls, self.polls[1:])
                   if this - before > REPLY_TIMEOUT_S - 0.2 and not any(before < t < this for t in good_times))


def logged_values(reply):
    """Set and process value as the log stores them: hundredths, cut toward zero."""
    data = reply[3:]
    sv, pv = struct.unpack("<d", data[0:8])[0], struct.unpack("<d", data[8:16])[0]
    return int(sv * 1000.0 / 10.0), int(pv * 1000.0 / 10.0)


@pytest.fixture
def polling(wine_env, program):
    """Lumovant started with a poll every 200 ms; its process."""
    config = program.folder / "Config"
    config.mkdir(exist_ok=True)
    (config / "Setup.ini").write_bytes(b"[GENERAL]\r\nTIME_SPAN=%d\r\nTEMP_SCALE=0\r\n" % TIME_SPAN_MS)
    proc = program()
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
    yield proc
    if proc.poll() is None:
        wintool(wine_env, "close", "Lumova")


@pytest.fixture
def pt_window(wine_env, polling, com_sim):
    """Lumovant polling a PT controller every 200 ms in its device window: (link, process)."""
    # A set value far off and a slow rise: every sample holds another process value.
    link = com_sim(com=COM, model=MODEL, slave=COM, sv=90.0, pv=25.0, rate=0.5)
    deliver(wine_env, "arrival", "COM%d" % COM)
    found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    yield link, polling


def wait_good_replies(sim, count, timeout):
    return wait_for(lambda: len(PollTraffic(sim).good()) >= count, timeout, "%d good poll replies" % count)


@pytest.mark.parametrize("switches, behaviour, resends", [pytest.param(*case[1:], id=case[0]) for case in CASES])
def test_line_fault_against_the_device_window(wine_env, pt_window, tmp_path, switches, behaviour, resends):
    link, proc = pt_window
    sim = link.sim
    wait_good_replies(sim, 3, 15)
    before = len(PollTraffic(sim).good())
    sim.set_fault(match_function=4, match_start=POLL_START, **switches)

    if behaviour == GIVE_UP:
        # The first part of a reply is on its way when the port goes.
        sim.wait_for_record(lambda r: r.get("dir") == "tx" and r.get("part") == 1, 10)
        time.sleep(0.5)
        link.close()
        texts = dialog_texts(wine_env, "No response", timeout_ms=int((5 * REPLY_TIMEOUT_S + 8) * 1000))
        assert texts is not None, "the window never gave up"
        assert "There is no response from the device." in " ".join(texts)
        assert wintool(wine_env, "press", "No response", ID_OK).returncode == 0
    else:
        sim.wait_for_record(lambda r: r.get("event") == "lapsed", 15)
        # Polling goes on: good replies after the faulted ones.
        wait_good_replies(sim, before + 4, 15)
        assert dialog_texts(wine_env, "No response", timeout_ms=200) is None
        traffic = PollTraffic(sim)
        assert traffic.resends() == resends, "%s: %d resends" % (behaviour, traffic.resends())

    assert_log_holds_the_good_polls(wine_env, tmp_path, lambda: PollTraffic(sim), MODEL)
    assert proc.poll() is None


def assert_log_holds_the_good_polls(env, tmp_path, traffic, model):
    """The data log saved now holds every good poll reply until the save, none other, in order.

    traffic: () -> PollTraffic of the device's simulator, read afresh."""
    before_save = len(traffic().good())
    log = decode(save_log(env, tmp_path / "run"))
    sent = [reply for _, reply in traffic().good()]
    records = log["records"]
    assert log["header"]["model"] == model
    assert before_save <= len(records) <= len(sent), (before_save, len(records), len(sent))
    assert [(r["set_value"], r["present_value"]) for r in records] == [logged_values(s) for s in sent[:len(records)]]


# ---- Replies to panel requests -------------------------------------------------
#
# The PT Basic page's timer window reads its two wait times as two reads of
# the same length (2 registers, 4 data bytes each), half a second apart: the
# on time from 994, then the off time from 996 (ModelGroupA). A fault on the
# first reply must cost that reply at most: the second lands in its own
# field, and a later pair of reads, with the line clean again, fills both.
# Noise ahead of the first reply costs only itself: the reply lands. The
# device is polled every 200 ms meanwhile, and its saved log holds every
# good poll reply.

TIMER_KEY, TIMER_ON, TIMER_OFF, TIMER_CLOSE = 2121, 2210, 2211, 2221
ON_TIME, OFF_TIME = 994, 996
ON_SECONDS, OFF_SECONDS = 5400, 7200  # 01:30 and 02:00
PANEL_MODEL = 0x1101     # group A: status read of 25 input registers from 1003
PANEL_POLL_START = 1003

# id, COM port (and so slave address), fault switches for the on time's reply, whether that reply lands.
# The slave address is the port's number, so the same stray byte means another thing on another port: on
# slave 6 an address byte ahead of the reply starts "06 06", the head of a write echo, on slave 3 "03 03
# 04", a read of holding registers no request asked for; the address followed by 04 04 is the head of a
# read of 4 bytes, the length of the reply behind it.
PANEL_CASES = [
    ("first-of-two-lost", 12, {"silence": True}, False),
    ("first-of-two-bad-crc", 12, {"bad_crc": True}, False),
    ("first-of-two-refused", 12, {"exception": 2}, False),
    ("stray-address-byte-com6", 6, {"noise": "06"}, True),
    ("stray-address-byte-com3", 3, {"noise": "03"}, True),
    ("false-read-head-com6", 6, {"noise": "060404"}, True),
    ("false-read-head-com3", 3, {"noise": "030404"}, True),
]


def time_registers(seconds):
    """A u32 of seconds over two registers, least significant byte first."""
    low, high = struct.unpack(">HH", struct.pack("<I", seconds))
    return low, high


@pytest.mark.parametrize("com, switches, lands", [pytest.param(*c[1:], id=c[0]) for c in PANEL_CASES])
def test_panel_reply_fault_costs_only_its_own_reply(wine_env, com_sim, polling, tmp_path, com, switches, lands):
    on, off = time_registers(ON_SECONDS), time_registers(OFF_SECONDS)
    sim, _, title = open_pt(wine_env, com_sim, com, PANEL_MODEL, running=False,
                            registers={ON_TIME: on[0], ON_TIME + 1: on[1], OFF_TIME: off[0], OFF_TIME + 1: off[1]})
    wait_for(lambda: requests(sim, bytes([com, 4, 0x04, 0x10, 0, 8])), 10, "the range read at 1040")
    on_read, off_read = bytes([com, 4, ON_TIME >> 8, ON_TIME & 0xFF, 0, 2]), bytes([com, 4, OFF_TIME >> 8,
                                                                                     OFF_TIME & 0xFF, 0, 2])
    sim.set_fault(match_function=4, match_start=ON_TIME, times=1, **switches)

    click(wine_env, title, TIMER_KEY)
    wait_for(lambda: requests(sim, on_read), 10, "the wait-on read")
    wait_for(lambda: requests(sim, off_read), 10, "the wait-off read")
    sim.wait_for_record(lambda r: r.get("event") == "lapsed", 10)
    # The off time in its own field; the on time in its own, or lost to the fault.
    wait_for(lambda: text_of(wine_env, title, TIMER_OFF) == "02:00", 10, "the off time in its own field")
    if lands:
        wait_for(lambda: text_of(wine_env, title, TIMER_ON) == "01:30", 10, "the on time past the noise")
    else:
        assert text_of(wine_env, title, TIMER_ON) != "02:00"
        assert text_of(wine_env, title, TIMER_ON) != "01:30"

    # Opened again on a clean line: each time in its field, nothing shifted.
    click(wine_env, title, TIMER_CLOSE)
    wait_for(lambda: text_of(wine_env, title, TIMER_ON) is None, 10, "the timer window closed")
    reads = len(requests(sim, on_read))
    click(wine_env, title, TIMER_KEY)
    wait_for(lambda: len(requests(sim, on_read)) > reads, 10, "the wait-on read again")
    wait_for(lambda: text_of(wine_env, title, TIMER_ON) == "01:30" and text_of(wine_env, title, TIMER_OFF) == "02:00",
             10, "both times in their fields")

    assert_log_holds_the_good_polls(wine_env, tmp_path, lambda: PollTraffic(sim, com, PANEL_POLL_START), PANEL_MODEL)
    assert polling.poll() is None
