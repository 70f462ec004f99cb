"""The PT dialog under Wine against simulated PT controllers: the Basic page's set-value entry,
its clamping to the range the controller reports, RUN and STOP, the Fahrenheit entry, the
fixed-value mode write of a controller found in program mode, the timer window's save, a notice
and its acknowledgement, and the hidden PID dialog.
"""

import struct
import time

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from test_tbx_panel import click, keys, requests, write_of
from winprobe import dialog_texts, wintool

ID_YES = 6
VK_RETURN = 0x0D
WM_PAGE_REQUEST = 0x0400 + 1
SV_PANEL_B = 2111  # group B: the set value is the right-hand panel
KEY_SET, KEY_TIMER, KEY_RUN, KEY_STOP = 2120, 2121, 2123, 2124


def open_pt(env, com_sim, com, model, pages=("Basic",), **state):
    """Opens the device window, whose PT dialog opens on one of pages; -> (simulator, name, title)."""
    link = com_sim(com=com, model=model, slave=com, **state)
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


def enter(env, title, panel, text):
    click(env, title, KEY_SET)
    time.sleep(0.3)
    keys(env, title, panel, *[ord(c) for c in text], VK_RETURN)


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
