"""A device window polling its simulated controller, under Wine: the poll road,
the panel fed from it, the Outlook bar's lists, and the give-up of a silent device.
"""

import time

import pytest

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import count_while_quiet, dialog_texts, wintool

ID_YES = 6
ID_OK = 1
ID_TIMER = 10001


def polls(sim, request):
    return [r for r in sim.read_log("rx") if bytes.fromhex(r["hex"])[:6] == request]


def open_device(env, com_sim, com, model):
    link = com_sim(com=com, model=model, slave=com)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return link, name


def test_window_polls_and_feeds_its_panel(wine_env, com_sim, started, screenshot):
    link, name = open_device(wine_env, com_sim, 3, 0x0101)
    # The LED status read: input registers 4999.. (0x1387), 19 of them, at slave 3.
    request = bytes([3, 4, 0x13, 0x87, 0, 19])

    # The set-value display (control 1301) carries its reading as its text.
    def set_value_shown():
        r = wintool(wine_env, "list-controls", name + " - Controller")
        return any(line.split("\t")[0] == "1301" and line.endswith("\t37.0") for line in r.stdout.splitlines())

    wait_for(set_value_shown, 15, "the panel's set-value display")
    # Timed once the panel is up: building its pictures holds the window's
    # thread for a moment, which may delay one tick.
    first = len(polls(link.sim, request))
    wait_for(lambda: len(polls(link.sim, request)) >= first + 4, 15, "four polls")
    times = [r["t"] for r in polls(link.sim, request)][first:]
    gaps = [b - a for a, b in zip(times, times[1:])]
    # One poll per tick of the one-second clock (answered, so never resent). A tick
    # handled late on a busy machine makes one gap long and the next short: the
    # rate is judged over the span.
    assert 0.8 < (times[-1] - times[0]) / len(gaps) < 1.25, gaps
    time.sleep(0.5)
    screenshot("device-polling.png")

    # The Control List's TIMER: the controller panel gives way to the timer panel.
    assert wintool(wine_env, "command", "Lumova", ID_TIMER).returncode == 0
    assert dialog_texts(wine_env, name + " - Timer", 5000) is not None
    assert dialog_texts(wine_env, name + " - Controller", 500) is None


def test_silent_device_is_given_up_after_four_resends(wine_env, com_sim, started):
    link, name = open_device(wine_env, com_sim, 4, 0x0101)
    request = bytes([4, 4, 0x13, 0x87, 0, 19])
    wait_for(lambda: polls(link.sim, request), 10, "the first poll")
    link.sim.set_fault(silence=True)
    # Five reply time-outs of 3 s: four resends, then the message.
    texts = dialog_texts(wine_env, "No response", timeout_ms=30000)
    assert texts is not None
    assert "There is no response from the device." in " ".join(texts)
    silent = [r for r in link.sim.read_log("rx") if r.get("skip") == "silence"]
    assert len(silent) >= 5, len(silent)
    assert wintool(wine_env, "press", "No response", ID_OK).returncode == 0
    # Disconnected: no panel, no more polls; the window stays.
    wait_for(lambda: dialog_texts(wine_env, name + " - Controller", 500) is None, 15, "the panel to close")
    # Two ticks of the poll clock or more, in which no request may come.
    assert count_while_quiet(wine_env, lambda: len(link.sim.read_log("rx")), 2.5) == 0
    assert mdi_titles(wine_env) == [name + " - 1"]
