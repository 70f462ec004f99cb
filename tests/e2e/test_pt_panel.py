"""The PT dialog under Wine against simulated PT controllers: the Basic page's set-value entry,
its clamping to the range the controller reports, RUN and STOP, the Fahrenheit entry, the
fixed-value mode write of a controller found in program mode, the timer window's save, a notice
and its acknowledgement, and the hidden PID dialog.
"""

import struct
import time

import pytest
from pathlib import Path

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from test_tbx_panel import click, keys, requests, write_of
from winprobe import dialog_texts, seen_status, wait_for_window, wintool

ID_YES = 6
VK_RETURN, VK_RIGHT, VK_F9, VK_PERIOD = 0x0D, 0x27, 0x78, 0xBE
WM_PAGE_REQUEST = 0x0400 + 1
SV_PANEL_B = 2111  # group B: the set value is the right-hand panel
KEY_SET, KEY_TIMER, KEY_RUN, KEY_STOP = 2120, 2121, 2123, 2124
TIMER_ON_PANEL, TOGGLE_ON, KEY_SAVE = 2210, 2910, 2220
NOTICE, NOTICE_OK = 2880, 2890
PID = "Read/Write PID"


def open_pt(env, com_sim, com, model, pages=("Basic",), fault=None, **state):
    """Opens the device window, whose PT dialog opens on one of pages; -> (simulator, name, title).

    fault: switches set on the simulator before the device is found."""
    link = com_sim(com=com, model=model, slave=com, **state)
    if fault:
        link.sim.set_fault(**fault)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")

    def shown():
        for page in pages:
            if wintool(env, "window-rect", name + " - " + page).returncode == 0:
                return name + " - " + page
        return None
    title = wait_for(shown, 15, "the PT dialog")
    return link.sim, name, title


def double_write(com, reg, value):
    return bytes([com, 0x10, reg >> 8, reg & 0xFF, 0, 4, 8]) + struct.pack("<d", value)


def text_of(env, title, child):
    r = wintool(env, "text-id", title, child)
    return r.stdout.strip() if r.returncode == 0 else None


def text_of_class(env, title, child, cls):
    r = wintool(env, "text-id", title, child, cls)
    return r.stdout.strip() if r.returncode == 0 else None


def enter(env, title, panel, text):
    click(env, title, KEY_SET)
    time.sleep(0.3)
    # The point is the keyboard's period key ("." is VK_DELETE's code).
    keys(env, title, panel, *[VK_PERIOD if c == "." else ord(c) for c in text], VK_RETURN)


def test_group_b_set_value_clamp_run_and_stop(wine_env, com_sim, started, screenshot):
    com = 3
    sim, _, title = open_pt(wine_env, com_sim, com, 0x1301, running=False)
    wait_for(lambda: requests(sim, bytes([com, 4, 0x04, 0x06, 0, 8])), 10, "the range read at 1030")
    wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == "37.0", 10, "the set value from the status")

    # A typed 25.0 goes to 980 as a double, and the panel shows it from the next status.
    enter(wine_env, title, SV_PANEL_B, "25")
    wait_for(lambda: requests(sim, double_write(com, 980, 25.0)), 10, "the set-value write")
    wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == "25.0", 10, "the new set value shown")

    # 300 is above the controller's upper limit (200.0): the entry is held there.
    enter(wine_env, title, SV_PANEL_B, "300")
    wait_for(lambda: requests(sim, double_write(com, 980, 200.0)), 10, "the clamped write")
    assert not requests(sim, double_write(com, 980, 300.0))

    click(wine_env, title, KEY_RUN)
    wait_for(lambda: requests(sim, write_of(com, 992, 1)), 10, "RUN")
    time.sleep(2.5)
    screenshot("pt-basic.png")
    click(wine_env, title, KEY_STOP)
    wait_for(lambda: requests(sim, write_of(com, 992, 0)), 10, "STOP")


def test_program_mode_a_is_put_into_fixed_value_mode(wine_env, com_sim, started):
    com = 4
    # The dialog opens on the Program page when the first record was in already.
    sim, name, title = open_pt(wine_env, com_sim, com, 0x1101, pages=("Program", "Basic"), running=False,
                               registers={1001: 1})
    if title.endswith("Program"):
        # BASIC (the Control List's entry) asks the dialog for the Basic page as its pages do.
        assert wintool(wine_env, "post-dialog", title, WM_PAGE_REQUEST, 0, 1110).returncode == 0
        assert dialog_texts(wine_env, name + " - Basic", 10000) is not None
    wait_for(lambda: requests(sim, write_of(com, 1001, 2)), 10, "1001 := 2")
    assert len(requests(sim, write_of(com, 1001, 2))) == 1


def test_fahrenheit_entry_writes_celsius(wine_env, com_sim, program):
    config = Path(program.folder) / "Config"
    config.mkdir(exist_ok=True)
    (config / "Setup.ini").write_bytes(b"[GENERAL]\r\nTIME_SPAN=1000\r\nTEMP_SCALE=1\r\n")
    proc = program()
    try:
        assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
        time.sleep(0.5)
        com = 5
        sim, _, title = open_pt(wine_env, com_sim, com, 0x1301, running=False)
        wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == "98.6", 10, "37.0 C shown as 98.6 F")
        # The entry keeps the shown decimal (98.6 -> 77.6) until its own is typed.
        enter(wine_env, title, SV_PANEL_B, "77.0")
        wait_for(lambda: requests(sim, double_write(com, 980, 25.0)), 10, "77.0 F written as 25.0 C")
    finally:
        if proc.poll() is None:
            wintool(wine_env, "close", "Lumova")
            proc.wait(30)


def test_timer_window_saves_time_and_switch(wine_env, com_sim, started, screenshot):
    com = 6
    sim, _, title = open_pt(wine_env, com_sim, com, 0x1101, running=False)
    wait_for(lambda: requests(sim, bytes([com, 4, 0x04, 0x10, 0, 8])), 10, "the range read at 1040")
    time.sleep(1.5)
    click(wine_env, title, KEY_TIMER)
    # Its first record reads both times, the second half a second later.
    on_read = wait_for(lambda: requests(sim, bytes([com, 4, 0x03, 0xE2, 0, 2])), 10, "the wait-on read")
    off_read = wait_for(lambda: requests(sim, bytes([com, 4, 0x03, 0xE4, 0, 2])), 10, "the wait-off read")
    assert off_read[0][0] - on_read[0][0] >= 0.4

    time.sleep(0.5)
    assert wintool(wine_env, "click-id", title, TIMER_ON_PANEL).returncode == 0
    keys(wine_env, title, TIMER_ON_PANEL, ord("1"), VK_RIGHT, ord("3"), ord("0"))
    keys(wine_env, title, TIMER_ON_PANEL, VK_RETURN)
    wait_for(lambda: text_of(wine_env, title, TIMER_ON_PANEL) == "01:30", 10, "01:30 entered")
    click(wine_env, title, TOGGLE_ON)
    time.sleep(1.0)
    screenshot("pt-timer.png")
    click(wine_env, title, KEY_SAVE)
    # 01:30 = 5400 s as a little-endian u32 over 994-995, then the switch.
    wait_for(lambda: requests(sim, bytes([com, 0x10, 0x03, 0xE2, 0, 2, 4, 0x18, 0x15, 0, 0])), 10, "the time write")
    wait_for(lambda: requests(sim, write_of(com, 998, 1)), 10, "the switch write")
    assert not requests(sim, bytes([com, 0x10, 0x03, 0xE4]))  # the off time was not changed
    # The window closes and the page's keys come back.
    wait_for(lambda: wintool(wine_env, "text-id", title, TIMER_ON_PANEL).returncode != 0, 10, "the window closed")


def test_notice_shown_and_acknowledged(wine_env, com_sim, started, screenshot):
    com = 7
    sim, _, title = open_pt(wine_env, com_sim, com, 0x1101, running=False)
    seen_status(wine_env, sim)
    # Notice 2: byte 59 bit 7 of the record, register 15 of the block.
    sim.set_fault(write={str(1003 + 15): 0x0080})
    wait_for(lambda: wintool(wine_env, "text-id", title, NOTICE).returncode == 0, 10, "the notice popup")
    time.sleep(0.8)
    screenshot("pt-notice.png")
    click(wine_env, title, NOTICE_OK)
    wait_for(lambda: requests(sim, write_of(com, 1047, 1)), 10, "1047 := 1")
    wait_for(lambda: wintool(wine_env, "text-id", title, NOTICE).returncode != 0, 10, "the popup closed")
    # The acknowledgement cleared the condition: no second notice, over the statuses that came after it.
    seen_status(wine_env, sim, 3)
    assert wintool(wine_env, "text-id", title, NOTICE).returncode != 0
    assert len(requests(sim, write_of(com, 1047, 1))) == 1


def test_pid_dialog_reads_the_factory_set(wine_env, com_sim, started, screenshot):
    com = 8
    sim, _, title = open_pt(wine_env, com_sim, com, 0x1101, running=False)
    time.sleep(1.0)
    keys(wine_env, title, 2100, *([VK_F9] * 5))
    assert dialog_texts(wine_env, PID, 10000) is not None, "no PID dialog"
    assert wintool(wine_env, "press", PID, 3820).returncode == 0
    wait_for(lambda: requests(sim, bytes([com, 4, 0x04, 0x18, 0, 0x48])), 10, "the factory set read")
    wait_for(lambda: text_of_class(wine_env, PID, 3810, "Edit") == "1.5000", 10, "coff0 kp shown")
    assert text_of_class(wine_env, PID, 3827, "Edit") == "18.5000"
    time.sleep(0.5)
    screenshot("pt-pid.png")


# Faults of the range read (the dialog's first request) and of a write. Each row: the fault, the
# limit an entry of 300 is held to (the controller's 200.0, or the default 250 without a range) and
# what the panel shows after it (the controller's value: a refused write leaves 37.0). After each,
# a second set value still reaches the controller and shows from its status: the kinds stay paired.
FAULTS = [
    ("split range reply", dict(split_gap_ms=300, match_start=1030, times=1), 200.0, "200.0"),
    ("range reply with a bad CRC", dict(bad_crc=True, match_start=1030, times=1), 250.0, "250.0"),
    ("range reply lost", dict(silence=True, match_start=1030, times=1), 250.0, "250.0"),
    ("range read refused", dict(exception=2, match_start=1030, times=1), 250.0, "250.0"),
    ("set-value write refused", dict(exception=4, match_function=16, times=1), 200.0, "37.0"),
]


@pytest.mark.parametrize("fault, limit, shown", [c[1:] for c in FAULTS], ids=[c[0] for c in FAULTS])
def test_faults_leave_entries_working(wine_env, com_sim, started, fault, limit, shown):
    com = 9
    sim, _, title = open_pt(wine_env, com_sim, com, 0x1301, fault=fault, running=False)
    wait_for(lambda: requests(sim, bytes([com, 4, 0x04, 0x06, 0, 8])), 10, "the range read")
    wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == "37.0", 10, "the set value from the status")
    time.sleep(1.0)
    enter(wine_env, title, SV_PANEL_B, "300")
    wait_for(lambda: requests(sim, double_write(com, 980, limit)), 10, "the entry held to %.1f" % limit)
    wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == shown, 10, "the controller's value shown")
    enter(wine_env, title, SV_PANEL_B, "25")
    wait_for(lambda: requests(sim, double_write(com, 980, 25.0)), 10, "a second entry written")
    wait_for(lambda: text_of(wine_env, title, SV_PANEL_B) == "25.0", 10, "the second entry shown")
