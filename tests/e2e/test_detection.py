"""Finding a controller on a serial port and opening its device window, under Wine.

Wine sends no WM_DEVICECHANGE for a pseudo-terminal, so the tests deliver the
port arrival and removal to the frame themselves (wintool device-change, with
a real DEV_BROADCAST_PORT). The controllers answer only at the slave address
of their COM port, as real ones are set up.
"""

import subprocess
import time

import pytest

import harness
from winprobe import dialog_texts, wait_for_window, window_state, wintool

FOUND_TAIL = " Equipment found.\nWould you like to connect?"
ID_YES = 6
ID_NO = 7
ID_PORT_CONNECTION = 32771


def mdi_titles(env):
    r = wintool(env, "mdi-titles", "Lumova")
    return [line.strip() for line in r.stdout.splitlines() if line.strip()] if r.returncode == 0 else []


def wait_for(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    pytest.fail("timed out waiting for " + what)


def found_model_name(env):
    """The name in the "Equipment found" question (waiting for it to appear)."""
    r = wintool(env, "find-dialog", "Equipment found", 20000, timeout=60)
    assert r.returncode == 0, "no Equipment found question"
    text = r.stdout.replace("\r\n", "\n").strip()
    assert text.endswith(FOUND_TAIL.strip()), text
    return text[: -len(FOUND_TAIL.strip())].rstrip()


def deliver(env, event, port_name):
    assert wintool(env, "device-change", "Lumova", event, port_name).returncode == 0


@pytest.fixture
def started(wine_env, program):
    proc = program()
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
    wait_for(lambda: (window_state(wine_env, "Lumova") or (False,))[0], 30, "the main window shown")
    yield proc
    if proc.poll() is None:
        wintool(wine_env, "close", "Lumova")
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            pass


def test_port_arrival_finds_a_controller_and_opens_its_window(wine_env, com_sim, started, screenshot):
    link = com_sim(com=3, model=0x0101, slave=3)
    deliver(wine_env, "arrival", "COM3")
    # The detection dialog shows itself while it asks; take it on screen.
    wait_for(lambda: link.sim.read_log("rx") and (window_state(wine_env, "#32770") or (False,))[0], 15,
             "the detection dialog asking")
    screenshot("detection-dialog.png")
    name = found_model_name(wine_env)
    assert name and name != "Unknown"
    # The model code was asked at 9600 baud at input register 0x0F9F, slave 3.
    asked = [bytes.fromhex(r["hex"]) for r in link.sim.read_log("rx")]
    assert asked and asked[0][:6] == bytes([3, 4, 0x0F, 0x9F, 0, 1]), [a.hex() for a in asked]
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    titles = wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    assert titles == [name + " - 1"]

    # Its front panel opened with the window.
    panel = name + " - Controller"
    assert dialog_texts(wine_env, panel, timeout_ms=15000) is not None
    screenshot("device-window.png")

    # Unplugged: the device disconnects (its panel goes), its window stays.
    deliver(wine_env, "removal", "COM3")
    wait_for(lambda: dialog_texts(wine_env, panel, timeout_ms=500) is None, 15, "the panel to close")
    assert mdi_titles(wine_env) == [name + " - 1"]
    assert started.poll() is None


def test_answering_no_opens_nothing_and_a_second_device_gets_the_next_number(wine_env, com_sim, started):
    com_sim(com=4, model=0x0301, slave=4)
    deliver(wine_env, "arrival", "COM4")
    found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_NO).returncode == 0
    # No: the question and the detection go, and no window opens (the next one is still number 1).
    wait_for(lambda: window_state(wine_env, "#32770") is None, 15, "the question and the detection to go")
    assert mdi_titles(wine_env) == []

    # Asked again, the port was closed and opens again; this time Yes.
    deliver(wine_env, "arrival", "COM4")
    first = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the first window")
    com_sim(com=5, model=0x0604, slave=5)
    deliver(wine_env, "arrival", "COM5")
    second = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    titles = wait_for(lambda: len(mdi_titles(wine_env)) == 2 and mdi_titles(wine_env), 15, "the second window")
    assert sorted(titles) == sorted([first + " - 1", second + " - 2"])


def test_repeated_arrival_while_asking_starts_no_second_detection(wine_env, com_sim, started):
    # Windows repeats a port's arrival (a driver reloaded, a hub reset) while
    # "Equipment found" is still asking about it.
    com = 9
    link = com_sim(com=com, model=0x0101, slave=com)
    model_query = bytes([com, 4, 0x0F, 0x9F, 0, 1])

    def model_queries():
        return sum(1 for r in link.sim.read_log("rx") if bytes.fromhex(r["hex"]).startswith(model_query))

    deliver(wine_env, "arrival", "COM%d" % com)
    name = found_model_name(wine_env)
    asked = model_queries()
    deliver(wine_env, "arrival", "COM%d" % com)
    # A second detection would ask the open port for its model within about
    # 2.1 s of its start; none may.
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        assert model_queries() == asked, "a second detection queried the port"
        time.sleep(0.3)

    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    titles = wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    assert titles == [name + " - 1"]
    # No second question, no second window; the one window is polled.
    assert dialog_texts(wine_env, "Equipment found", timeout_ms=3000) is None
    assert mdi_titles(wine_env) == [name + " - 1"]
    polls = len([r for r in link.sim.read_log("rx") if not bytes.fromhex(r["hex"]).startswith(model_query)])
    wait_for(lambda: len([r for r in link.sim.read_log("rx")
                          if not bytes.fromhex(r["hex"]).startswith(model_query)]) > polls + 2, 10, "polls going on")
    assert started.poll() is None


def test_legacy_controller_is_found_at_19200(wine_env, com_sim, started):
    com_sim(com=6, legacy_index=1)
    deliver(wine_env, "arrival", "COM6")
    name = found_model_name(wine_env)
    assert name.endswith("(o)"), name
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    titles = wait_for(lambda: mdi_titles(wine_env), 15, "the old-generation window")
    assert titles == [name + " - 1"]


def test_port_without_a_controller_ends_with_no_window(wine_env, started):
    with harness.VirtualComPort(7):
        deliver(wine_env, "arrival", "COM7")
        # Three silent queries and the end step take about 9 s; the detection
        # dialog goes with its end, and no question follows.
        wait_for(lambda: window_state(wine_env, "#32770") is not None, 15, "the detection dialog")
        wait_for(lambda: window_state(wine_env, "#32770") is None, 60, "the detection to end")
        assert dialog_texts(wine_env, "Equipment found", timeout_ms=500) is None
        assert mdi_titles(wine_env) == []
        assert started.poll() is None


def test_port_connection_opens_the_chosen_port_without_asking(wine_env, com_sim, started):
    # Listed among the machine's serial ports, as a USB adapter's driver lists its port.
    com_sim(com=8, model=0x0101, slave=8, register=True)
    assert wintool(wine_env, "command", "Lumova", ID_PORT_CONNECTION).returncode == 0
    assert dialog_texts(wine_env, "Connection") is not None
    assert wintool(wine_env, "select-combo", "Connection", 1010, "COM8").returncode == 0
    assert wintool(wine_env, "press", "Connection", 1001).returncode == 0
    titles = wait_for(lambda: mdi_titles(wine_env), 20, "the device window")
    assert len(titles) == 1 and titles[0].endswith(" - 1"), titles
    assert dialog_texts(wine_env, "Equipment found", timeout_ms=500) is None
