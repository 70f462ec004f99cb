"""The TBX front panel under Wine against a simulated 0xA120 and 0xA220: the
range read, set-value and timer entries typed on the digit panels, the keys'
writes, an event and the timer's end as the device raises them, and the
0xA220's own timer stopping the device.
"""

import re
import subprocess
import time

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import dialog_texts, seen_status, wintool

ID_YES = 6
VK_RETURN, VK_RIGHT = 0x0D, 0x27


def open_tbx(env, com_sim, com, model):
    link = com_sim(com=com, model=model, slave=com, running=False)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    title = name + " - Main panel"
    assert dialog_texts(env, title, 15000) is not None, "no TBX dialog"
    return link, title


def requests(sim, head):
    """Requests (with their arrival times) that start with the bytes head."""
    out = []
    for r in sim.read_log("rx"):
        frame = bytes.fromhex(r["hex"])
        if frame.startswith(head):
            out.append((r["t"], frame))
    return out


def write_of(com, reg, value):
    return bytes([com, 6, reg >> 8, reg & 0xFF, value >> 8, value & 0xFF])


def click(env, title, key):
    assert wintool(env, "click-id", title, key, "Button").returncode == 0


def keys(env, title, panel, *vks):
    assert wintool(env, "keys-id", title, panel, *[str(v) for v in vks]).returncode == 0


def lamp3_is_red(env, title, shot):
    """Whether the timer lamp shows red, read off a screenshot around its place."""
    left, top = [int(v) for v in wintool(env, "window-rect", title).stdout.split()[:2]]
    x, y = left + 6 + 137, top + 32 + 283
    out = subprocess.run(["/usr/bin/convert", str(shot), "-crop", "60x40+%d+%d" % (x - 10, y - 8), "-format", "%c",
                          "histogram:info:"], capture_output=True, text=True, check=True, timeout=30).stdout
    for m in re.finditer(r"#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})", out):
        r, g, b = (int(v, 16) for v in m.groups())
        if r > 170 and g < 110 and b < 110 and r - g > 90:
            return True
    return False


def test_a120_entries_keys_event_and_timer_end(wine_env, com_sim, started, screenshot):
    com = 3
    link, title = open_tbx(wine_env, com_sim, com, 0xA120)
    sim = link.sim
    wait_for(lambda: requests(sim, bytes([com, 4, 0, 8, 0, 4])), 10, "the range read")

    # Set value: the entry key, three digits, Enter; the device clamps nothing here (50..1500).
    time.sleep(1.0)
    click(wine_env, title, 3749)
    keys(wine_env, title, 3730, ord("7"), ord("0"), ord("0"))
    time.sleep(0.8)
    screenshot("tbx-a120-set-value-entry.png")
    keys(wine_env, title, 3730, VK_RETURN)
    wait_for(lambda: requests(sim, write_of(com, 15, 700)), 10, "the set-value write")

    # RUN, with some torque to show on the vertical gauge.
    sim.set_fault(write={"18": 123})
    click(wine_env, title, 3742)
    wait_for(lambda: requests(sim, write_of(com, 14, 1)), 10, "the RUN write")
    time.sleep(2.5)
    screenshot("tbx-a120-running.png")

    # Timer of 5 minutes: 12 := 5, then 13 := 1 about 500 ms later.
    click(wine_env, title, 3741)
    time.sleep(1.2)
    screenshot("tbx-a120-time-entry.png")
    keys(wine_env, title, 3734, VK_RIGHT, ord("5"), VK_RETURN)
    minutes = wait_for(lambda: requests(sim, write_of(com, 12, 5)), 10, "the timer write")
    timer_on = wait_for(lambda: requests(sim, write_of(com, 13, 1)), 10, "the timer-on write")
    # The flag waits for its own clock after the minutes: never sooner, and nothing written
    # between them (a busy machine may stretch the wait, so its length is not judged).
    assert timer_on[0][0] - minutes[0][0] > 0.4, (minutes, timer_on)
    assert [f for t, f in requests(sim, bytes([com, 6])) if minutes[0][0] < t < timer_on[0][0]] == []

    # An event bit raised by the device brings the alarm reset key, once a status read has
    # carried it and the program has shown it.
    seen_status(wine_env, sim)
    sim.set_fault(write={"24": 0x0100})
    seen_status(wine_env, sim)
    click(wine_env, title, 3744)
    wait_for(lambda: requests(sim, write_of(com, 5, 0)), 10, "the alarm-reset write")

    # The timer's end: the device stops and the timer lamp turns red.
    seen_status(wine_env, sim)
    sim.set_fault(write={"12": 0})
    seen_status(wine_env, sim)
    wait_for(lambda: lamp3_is_red(wine_env, title, screenshot("tbx-a120-timer-end.png")), 20, "the red timer lamp")


def test_a220_local_timer_stops_the_device(wine_env, com_sim, started, screenshot):
    com = 4
    link, title = open_tbx(wine_env, com_sim, com, 0xA220)
    sim = link.sim
    wait_for(lambda: requests(sim, bytes([com, 4, 0, 8, 0, 4])), 10, "the range read")
    time.sleep(1.0)
    # A one-minute local timer, set while stopped, then RUN.
    click(wine_env, title, 3741)
    time.sleep(0.5)
    keys(wine_env, title, 3734, VK_RIGHT, ord("1"), VK_RETURN)
    time.sleep(1.8)
    click(wine_env, title, 3742)
    run = wait_for(lambda: requests(sim, write_of(com, 14, 1)), 10, "the RUN write")
    time.sleep(20)
    screenshot("tbx-a220-local-timer.png")
    # The program counts the minute on the run time the device reports, so a busy machine
    # makes the STOP late, never early.
    stop = wait_for(lambda: requests(sim, write_of(com, 14, 0)), 120, "the local timer's STOP")
    elapsed = stop[0][0] - run[0][0]
    assert elapsed > 55, elapsed
