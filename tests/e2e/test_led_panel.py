"""The LED controller panel under Wine against a simulated 0x0101 (it has hold and the Timer kind),
worked with real mouse input: the keys act on their press and release, not on a click message.

The simulator's log tells each write with what it carries; every write must arrive exactly once.
"""

import subprocess
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from test_detection import deliver, found_model_name, mdi_titles, wait_for
from test_graphs import stop_program
from winprobe import wait_for_window, wintool

ID_YES = 6
ID_TIMER = 10001
MODEL = 0x0101
STATUS_WORD = 4999 + 18
LEVEL_ALARM = 0x0001  # status byte 40 bit 0: lamp 1, which keeps a stopped device from RUN

PV_DISPLAY, SV_DISPLAY = 1300, 1301
SET_MODE, RUN, STOP, UP, SET, APPLY, HOLD = 1311, 1312, 1313, 1314, 1316, 1317, 1318
ON_MINUTES, OFF_HOURS, OFF_MINUTES, REMAINING = 1342, 1343, 1344, 1345


@pytest.fixture
def lumovant(wine_env, program):
    """start(temp_scale) -> the program with that temperature scale in its settings."""
    procs = []

    def start(temp_scale=0):
        config = program.folder / "Config"
        config.mkdir(exist_ok=True)
        (config / "Setup.ini").write_bytes(b"[GENERAL]\r\nTIME_SPAN=1000\r\nTEMP_SCALE=%d\r\n" % temp_scale)
        proc = program()
        procs.append(proc)
        assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
        time.sleep(0.5)
        return proc

    yield start
    for proc in procs:
        stop_program(wine_env, proc)


def open_panel(env, com_sim, com, **sim):
    link = com_sim(com=com, model=MODEL, slave=com, **sim)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return link.sim, name


def controls(env, title):
    """id -> text of every control of the panel."""
    r = wintool(env, "list-controls", title)
    out = {}
    for line in r.stdout.splitlines():
        parts = line.rstrip("\r").split("\t")
        if len(parts) == 3 and parts[0].lstrip("-").isdigit():
            out.setdefault(int(parts[0]), parts[2])
    return out


def shown(env, title, control):
    return controls(env, title).get(control)


def edit_text(env, title, control):
    r = wintool(env, "control-text", title, control)
    return r.stdout.rstrip("\r\n") if r.returncode == 0 else None


def wait_text(env, title, control, prefix, timeout):
    """The contents of an edit box once they begin with prefix; fails with the texts seen."""
    deadline = time.monotonic() + timeout
    seen = []
    while time.monotonic() < deadline:
        seen.append(edit_text(env, title, control))
        if (seen[-1] or "").startswith(prefix):
            return seen[-1]
        time.sleep(0.3)
    pytest.fail("control %d never began with %r: %r" % (control, prefix, sorted(set(map(str, seen)))))


def state(env, title, control):
    """(visible, enabled) of a control."""
    r = wintool(env, "control-state", title, control)
    assert r.returncode == 0, "no control %d" % control
    visible, enabled = r.stdout.split()
    return visible == "1", enabled == "1"


def mouse(env, title, control, hold_ms=0):
    r = wintool(env, "mouse-id", title, control, hold_ms, timeout=30 + hold_ms / 1000)
    assert r.returncode == 0, "the press on %d missed it (%d): %s" % (control, r.returncode, r.stdout)


def writes(sim, reg):
    return [(r["t"], r["write"]) for r in sim.read_log("rx") if r.get("write", {}).get("reg") == reg]


def single_writes(sim, reg, value):
    return [w for w in writes(sim, reg) if w[1].get("value") == value]


def most_up_steps(held_s):
    """The most a held Up adds in held_s seconds, each timer firing on time: the first wait of 0.2 s,
    then 25 steps of 0.1 every 80 ms, 100 of 0.1 every 30 ms, then 0.5 every 10 ms (with a quarter
    second for the release to reach the program)."""
    ms = held_s * 1000 + 250
    slow = min(25, max(0, int((ms - 280) // 80) + 1))
    middle = min(100, max(0, int((ms - 2230) // 30) + 1))
    fast = max(0, int((ms - 5210) // 10) + 1)
    return 0.1 * (slow + middle) + 0.5 * fast


def panel_shot(env, screenshot, title, name):
    """The whole screen, and the panel cut out of it, to look at."""
    shot = screenshot(name + "-screen.png")
    left, top, right, bottom = (int(v) for v in wintool(env, "window-rect", title).stdout.split())
    target = shot.with_name(name + ".png")
    subprocess.run(["/usr/bin/convert", str(shot), "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", str(target)], check=True, timeout=30)
    return target


def test_controller_and_timer_panels_write_each_key_once(wine_env, com_sim, lumovant, screenshot):
    lumovant(0)
    sim, name = open_panel(wine_env, com_sim, 3, sv=20.0, pv=19.0, rate=0.2)
    title = name + " - Controller"
    wait_for(lambda: shown(wine_env, title, SV_DISPLAY) == "20.0", 15, "the set value on the panel")
    # Running: STOP shows, RUN is hidden.
    wait_for(lambda: state(wine_env, title, STOP) == (True, True), 10, "the STOP key")
    assert state(wine_env, title, RUN)[0] is False
    time.sleep(1.0)
    panel_shot(wine_env, screenshot, title, "led-controller-running")

    mouse(wine_env, title, STOP)
    wait_for(lambda: single_writes(sim, 5503, 0), 10, "the STOP write")
    wait_for(lambda: state(wine_env, title, RUN) == (True, True), 10, "RUN after the device stopped")
    assert state(wine_env, title, STOP)[0] is False
    mouse(wine_env, title, RUN)
    wait_for(lambda: single_writes(sim, 5503, 1), 10, "the RUN write")
    wait_for(lambda: state(wine_env, title, STOP) == (True, True), 10, "STOP after the device started")

    # Set mode, Up held for 3.5 s: the slow steps and some of the middle ones.
    mouse(wine_env, title, SET_MODE)
    wait_for(lambda: state(wine_env, title, UP)[1], 5, "Up enabled in set mode")
    # The picture is taken while the key is held: set mode ends 8 s after the key's release. The press
    # runs on a thread of its own through the probe runner, so a probe start that Wine loses is made again.
    with ThreadPoolExecutor(1) as pool:
        held = pool.submit(wintool, wine_env, "mouse-id", title, UP, 3500)
        time.sleep(3.0)
        panel_shot(wine_env, screenshot, title, "led-controller-set-mode")
        pressed = held.result(60)
    assert pressed.returncode == 0, (pressed.stdout, pressed.stderr)
    held_s = int(pressed.stdout.split()[-1]) / 1000.0
    edited = float(wait_for(lambda: shown(wine_env, title, SV_DISPLAY), 5, "the edited value"))
    # One step is 20.1; a held key repeats: more than one step, and never more than its timers
    # can give in the time the button was down (a starved program gives fewer, never more).
    assert 20.15 < edited <= 20.0 + most_up_steps(held_s) + 0.001, (edited, held_s)
    mouse(wine_env, title, SET)
    wait_for(lambda: writes(sim, 5999), 10, "the set-value write")
    assert abs(writes(sim, 5999)[0][1]["set_value"] - edited) < 0.051
    wait_for(lambda: not state(wine_env, title, UP)[1], 5, "set mode over")

    # Hold kept down for 2 s: the device holds; STOP and set mode cannot be pressed meanwhile.
    mouse(wine_env, title, HOLD, hold_ms=2400)
    wait_for(lambda: single_writes(sim, 5505, 1), 10, "the hold write")
    wait_for(lambda: state(wine_env, title, STOP) == (True, False), 10, "STOP disabled by the hold")
    assert state(wine_env, title, SET_MODE)[1] is False

    # The Timer kind: wait-ON 0 h 30 min, wait-OFF 1 h 30 min.
    assert wintool(wine_env, "command", "Lumova", ID_TIMER).returncode == 0
    timer = name + " - Timer"
    wait_for(lambda: REMAINING in controls(wine_env, timer), 10, "the Timer panel")
    for control, text in ((ON_MINUTES, "30"), (OFF_HOURS, "1"), (OFF_MINUTES, "30")):
        assert wintool(wine_env, "set-text", timer, control, text).returncode == 0
    mouse(wine_env, timer, APPLY)
    wait_for(lambda: single_writes(sim, 5501, 1), 15, "the wait-OFF start")
    time.sleep(2.0)
    panel_shot(wine_env, screenshot, timer, "led-timer")
    # The time left counts down from the wait-ON time.
    remaining = wait_text(wine_env, timer, REMAINING, "00 : 29 : ", 10)

    log = [(r["t"], r["write"]) for r in sim.read_log("rx") if "write" in r]
    said = [(w["reg"], w.get("value", w.get("seconds", w.get("set_value")))) for _, w in sorted(log, key=lambda x: x[0])]
    assert said == [(5503, 0), (5503, 1), (5999, writes(sim, 5999)[0][1]["set_value"]), (5505, 1),
                    (6009, 1800), (5499, 1), (6017, 5400), (5501, 1)], (said, remaining)


def test_alarm_keeps_a_stopped_device_from_run_and_fahrenheit_is_shown(wine_env, com_sim, lumovant, screenshot):
    lumovant(1)
    sim, name = open_panel(wine_env, com_sim, 4, sv=25.0, pv=25.0, rate=0.0, running=False,
                           registers={STATUS_WORD: LEVEL_ALARM})
    title = name + " - Controller"
    wait_for(lambda: shown(wine_env, title, SV_DISPLAY) == "77.0", 15, "the set value in Fahrenheit")
    assert shown(wine_env, title, PV_DISPLAY) == "77.0"
    wait_for(lambda: state(wine_env, title, RUN)[0], 10, "the RUN key of a stopped device")
    assert state(wine_env, title, RUN) == (True, False)
    time.sleep(1.0)
    panel_shot(wine_env, screenshot, title, "led-controller-alarm-fahrenheit")
    # A disabled key takes no press.
    assert wintool(wine_env, "mouse-id", title, RUN).returncode == 3
    # The alarm clears: RUN can be pressed again.
    sim.set_fault(write={str(STATUS_WORD): 0})
    wait_for(lambda: state(wine_env, title, RUN) == (True, True), 10, "RUN enabled once the alarm cleared")
    mouse(wine_env, title, RUN)
    wait_for(lambda: single_writes(sim, 5503, 1), 10, "the RUN write")
    assert not writes(sim, 5999)


def test_refused_run_gives_the_run_key_back(wine_env, com_sim, lumovant, screenshot):
    """A device that refuses the start (an exception reply to the RUN write)
    keeps its run state: RUN comes back once the reply time-out has passed."""
    lumovant(0)
    sim, name = open_panel(wine_env, com_sim, 6, sv=25.0, pv=25.0, rate=0.0, running=False)
    title = name + " - Controller"
    wait_for(lambda: state(wine_env, title, RUN) == (True, True), 15, "the RUN key of a stopped device")
    sim.set_fault(exception=4, match_function=6, match_start=5503)
    mouse(wine_env, title, RUN)
    wait_for(lambda: not state(wine_env, title, RUN)[0], 5, "RUN taken away by its press")
    wait_for(lambda: state(wine_env, title, RUN) == (True, True), 15, "RUN given back after the reply time-out")
    assert not state(wine_env, title, STOP)[0]
    panel_shot(wine_env, screenshot, title, "led-controller-refused-run")
