"""The program editor under Wine against a simulated LED controller whose process
value follows its set value at once: a two-step profile typed into the table,
saved, cleared, loaded and run twice over, with the writes the controller saw and
the run log's lines in order; then a run whose controller is stopped at its keys.

The poll runs every 600 ms (TIME_SPAN in the test's Setup.ini), so a 1-minute
step (60 status updates) takes about 36 s. A shorter period would starve the
panel's writes: each poll restarts their 500 ms wait.
"""

import re
import shutil
import struct
import time

import pytest

from test_data_logs import answer_file_dialog
from test_detection import deliver, found_model_name, mdi_titles, wait_for  # noqa: F401
from test_graphs import start_program, stop_program, xdotool
from winprobe import dialog_texts, let_run, wintool

TITLE = "Program Set/Control"
ID_PROGRAM = 10002  # the Control List's PROGRAM
ID_START, ID_STOP, ID_LOAD, ID_SAVE, ID_INSERT, ID_CLEAR = 1401, 1402, 1403, 1404, 1405, 1407
ID_RUN_LOG, ID_LOOP_BOX, ID_STEP_LIST = 1411, 1412, 1425
ID_YES = 6
SLAVE = 3
POLL_MS = 600
# The list's place in the window and its row and column sizes.
LIST_LEFT, LIST_TOP, HEADER, ROW = 389, 90, 20, 25
COLUMN_CENTRES = (35, 70 + 58, 186 + 58)


@pytest.fixture
def polling_fast(wine_env, program):
    if not shutil.which("xdotool"):
        pytest.skip("xdotool is not installed (scripts/setup installs it)")
    proc = start_program(wine_env, program, POLL_MS)
    yield proc
    stop_program(wine_env, proc)


def writes(sim):
    """(register, payload) of every write the controller received, in order."""
    out = []
    for r in sim.read_log("rx"):
        pdu = bytes.fromhex(r["hex"])
        if len(pdu) >= 6 and pdu[0] == SLAVE and pdu[1] == 6:
            out.append((struct.unpack(">H", pdu[2:4])[0], struct.unpack(">H", pdu[4:6])[0]))
        elif len(pdu) >= 15 and pdu[0] == SLAVE and pdu[1] == 16:
            out.append((struct.unpack(">H", pdu[2:4])[0], struct.unpack("<f", pdu[7:11])[0]))
    return out


def run_log(env):
    # A busy moment of the program (a step's writes) can outlast one read of
    # the log: try again before calling it gone.
    for _ in range(3):
        r = wintool(env, "text-id", TITLE, ID_RUN_LOG)
        if r.returncode == 0:
            break
        time.sleep(1.0)
    assert r.returncode == 0, r.stderr
    return [re.sub(r"^\[\d\d:\d\d:\d\d\] ", "", line) for line in r.stdout.splitlines() if line.strip()]


def list_rows(env):
    r = wintool(env, "list-items", TITLE, ID_STEP_LIST)
    return [line.split("\t") for line in r.stdout.splitlines()]


def edit_cell(env, row, column, text):
    """Double-clicks the cell, types text and presses Enter, as a hand does."""
    left, top = map(int, wintool(env, "window-rect", TITLE).stdout.split()[:2])
    x = left + LIST_LEFT + COLUMN_CENTRES[column]
    y = top + LIST_TOP + HEADER + row * ROW + ROW // 2
    xdotool(env, "mousemove", x, y)
    time.sleep(0.2)
    xdotool(env, "click", "--repeat", 2, "--delay", 80, 1)
    time.sleep(0.6)
    xdotool(env, "key", "ctrl+a")
    xdotool(env, "type", "--delay", 60, text)
    xdotool(env, "key", "Return")
    time.sleep(0.6)


def open_editor(env, com_sim):
    link = com_sim(com=SLAVE, model=0x0301, slave=SLAVE, sv=25.0, pv=25.0, rate=1000.0, running=False)
    deliver(env, "arrival", "COM%d" % SLAVE)
    found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    assert wintool(env, "command", "Lumova", ID_PROGRAM).returncode == 0
    assert dialog_texts(env, TITLE, 10000) is not None, "no program editor"
    wait_for(lambda: "Equipment initialization complete" in run_log(env), 10, "the first log line")
    return link


def test_profile_saved_loaded_and_run_twice(wine_env, com_sim, polling_fast, tmp_path, screenshot):
    link = open_editor(wine_env, com_sim)
    for _ in range(2):
        assert wintool(wine_env, "press", TITLE, ID_INSERT).returncode == 0
    wait_for(lambda: list_rows(wine_env)[1][:3] == ["2", "1", "30.0"], 10, "two steps")
    edit_cell(wine_env, 1, 2, "40")
    wait_for(lambda: list_rows(wine_env)[1][:3] == ["2", "1", "40.0"], 10, "the edited temperature")
    screenshot("program-editor-idle.png")

    # Saved as "twostep" (".lmr" appended), cleared, loaded back.
    assert wintool(wine_env, "press", TITLE, ID_SAVE).returncode == 0
    answer_file_dialog(wine_env, "Save As", tmp_path / "twostep")
    saved = tmp_path / "twostep.lmr"
    wait_for(lambda: saved.exists() and saved.stat().st_size == 16, 15, "the profile file")
    assert saved.read_bytes() == struct.pack("<HHfHHf", 1, 0, 30.0, 1, 0, 40.0)
    assert wintool(wine_env, "press", TITLE, ID_CLEAR).returncode == 0
    wait_for(lambda: list_rows(wine_env)[0][0] == "", 10, "the cleared table")
    assert wintool(wine_env, "press", TITLE, ID_LOAD).returncode == 0
    answer_file_dialog(wine_env, "Open", saved)
    wait_for(lambda: [r[:3] for r in list_rows(wine_env)[:2]] == [["1", "1", "30.0"], ["2", "1", "40.0"]], 15,
             "the loaded steps")

    assert wintool(wine_env, "set-text", TITLE, ID_LOOP_BOX, "2").returncode == 0
    before = len(writes(link.sim))
    assert wintool(wine_env, "press", TITLE, ID_START).returncode == 0
    wait_for(lambda: "reached the Set-point" in run_log(wine_env), 40, "the first step's set point")
    time.sleep(1.0)
    screenshot("program-editor-running.png")
    wait_for(lambda: "Operation Complete." in run_log(wine_env), 300, "the end of the run")
    time.sleep(1.0)

    # The controller saw: run, the set value of each step (twice over), stop.
    seen = writes(link.sim)[before:]
    assert seen[0] == (5503, 1), seen
    assert seen[-1] == (5503, 0), seen
    # A write may go out twice when a poll answers before it lands.
    values = [v for reg, v in seen if reg == 5999]
    values = [v for i, v in enumerate(values) if i == 0 or v != values[i - 1]]
    assert values == [30.0, 40.0, 30.0, 40.0], seen
    assert [s for s in seen if s[0] == 5503] == [(5503, 1), (5503, 0)], seen

    log = run_log(wine_env)
    start = log.index("Calculating step for control")
    step = ["reached the Set-point", "Step Control", "Completion of Step Control."]
    expected = ["Calculating step for control", "Operation Start", "Total Loop: 2/ Current Step: 1"]
    for n in range(2, 5):
        expected += step + ["Step Control/Set-point Adjust", "Total Loop: 2/ Current Step: %d" % n]
    expected += step + ["Operation Complete."]
    assert log[start:] == expected, log


def test_stops_at_the_keys_are_answered_twice_then_end_the_run(wine_env, com_sim, polling_fast):
    link = open_editor(wine_env, com_sim)
    assert wintool(wine_env, "press", TITLE, ID_INSERT).returncode == 0
    wait_for(lambda: list_rows(wine_env)[0][:3] == ["1", "1", "30.0"], 10, "one step")
    # Five minutes: the run must outlast three stops.
    edit_cell(wine_env, 0, 1, "5")
    wait_for(lambda: list_rows(wine_env)[0][:3] == ["1", "5", "30.0"], 10, "the edited minutes")
    assert wintool(wine_env, "press", TITLE, ID_START).returncode == 0
    wait_for(lambda: "reached the Set-point" in run_log(wine_env), 40, "the set point")

    def runs():
        return [s for s in writes(link.sim) if s[0] == 5503]

    def status_replies():
        return sum(1 for r in link.sim.read_log("tx") if bytes.fromhex(r["hex"])[:2] == bytes([SLAVE, 4]))

    for stop in (1, 2):
        link.sim.set_fault(write={"5503": 0})
        wait_for(lambda: run_log(wine_env).count("Equipment operating force") == stop, 15, "the red line")
        wait_for(lambda: len(runs()) == 1 + stop, 10, "the run command")
        # Seen running again (polls answered after the run command): the next stop is a new one.
        seen = status_replies()
        wait_for(lambda: status_replies() >= seen + 3, 20, "polls of the running device")
    link.sim.set_fault(write={"5503": 0})
    wait_for(lambda: "Operation stopped at the equipment" in run_log(wine_env), 15, "the end of the run")
    let_run(wine_env, 1.5)
    log = run_log(wine_env)
    assert log.count("Equipment operating force") == 2, log
    assert runs() == [(5503, 1)] * 3, runs()
    assert "Operation Complete." not in log
