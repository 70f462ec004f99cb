"""Nested loops of both programs whose owner goes away while they run, end to end under Wine: the program
editor's file dialog when its device's port goes, and the program closed under each loop of the editor and
of the main frame (Brisko closed under its update question or during its Start is a case of
test_brisko.py). Each time the program stays up (no crash dialog, the process alive or ending by itself
with its code) and its next action gives the right result. The windows' side of every loop is in
tests/win/nested_loops_test.cpp."""


import pytest

from test_detection import deliver, started, wait_for  # noqa: F401  (started is a fixture)
from test_program_editor import ID_INSERT, ID_SAVE, TITLE, list_rows, open_editor, run_log
from winprobe import dialog_texts, let_run, wintool

ID_YES = 6


def crash_dialog(env):
    """Wine's dialog for a program that crashed, if one is up."""
    return wintool(env, "find-dialog", "Program Error", 300).returncode == 0


def window_gone(env, title):
    return wintool(env, "find-dialog", title, 200).returncode != 0


def open_save_dialog(env, com_sim):
    link = open_editor(env, com_sim)
    assert wintool(env, "press", TITLE, ID_INSERT).returncode == 0
    wait_for(lambda: list_rows(env)[0][:3] == ["1", "1", "30.0"], 10, "one step")
    assert wintool(env, "press", TITLE, ID_SAVE).returncode == 0
    assert dialog_texts(env, "Save As", 15000) is not None, "no Save As dialog"
    return link


def test_the_editor_file_dialog_outlives_its_port(wine_env, com_sim, started):
    open_save_dialog(wine_env, com_sim)
    # The USB adapter pulled: the window disconnects and its panels go, the
    # editor with its dialog among them.
    deliver(wine_env, "removal", "COM3")
    wait_for(lambda: window_gone(wine_env, "Save As") and window_gone(wine_env, TITLE), 15,
             "the editor and its dialog gone")
    let_run(wine_env, 1.0)
    assert started.poll() is None, "the program ended"
    assert not crash_dialog(wine_env)
    # The next action: the port comes back, the window connects again and
    # its editor opens with its first line.
    deliver(wine_env, "arrival", "COM3")
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    assert wintool(wine_env, "command", "Lumova", 10002).returncode == 0
    assert dialog_texts(wine_env, TITLE, 15000) is not None, "the editor did not open again"
    wait_for(lambda: "Equipment initialization complete" in run_log(wine_env), 10, "the first log line")
    assert not crash_dialog(wine_env)


ID_APP_ABOUT, ID_TOOLS_OPTIONS, ID_WINDOW_MANAGER, ID_PORT_DISCONNECTION = 57664, 32784, 131, 32772

# Loops the program can be closed under: (how it is entered, the title of its window).
EXIT_LOOPS = {
    "program editor's Save dialog": (open_save_dialog, "Save As"),
    "About box": (lambda env, sim: wintool(env, "command", "Lumova", ID_APP_ABOUT), "About Lumova"),
    "Options sheet": (lambda env, sim: wintool(env, "command", "Lumova", ID_TOOLS_OPTIONS), "Options"),
    "Windows dialog": (lambda env, sim: wintool(env, "command", "Lumova", ID_WINDOW_MANAGER), "Windows"),
    "Equipment found question": (
        lambda env, sim: (sim(com=3, model=0x0301, slave=3), deliver(env, "arrival", "COM3")), "Equipment found"),
    "Disconnection question": (
        lambda env, sim: (open_editor(env, sim), wintool(env, "command", "Lumova", ID_PORT_DISCONNECTION)),
        "Disconnection"),
}


@pytest.mark.parametrize("loop", sorted(EXIT_LOOPS))
def test_the_program_closed_under_a_loop_ends_cleanly(wine_env, com_sim, started, loop):
    enter, title = EXIT_LOOPS[loop]
    enter(wine_env, com_sim)
    assert dialog_texts(wine_env, title, 30000) is not None, "no %s" % title
    # Closed from outside (the session ends) while the loop runs.
    assert wintool(wine_env, "close", "Lumova").returncode == 0
    try:
        code = started.wait(30)
    except Exception:  # noqa: BLE001 - any failure to end is the finding
        code = None
    assert not crash_dialog(wine_env)
    assert code == 0, "the program did not end cleanly (%r)" % code
