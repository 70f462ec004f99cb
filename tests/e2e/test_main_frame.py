"""The main frame on a first start: the window, Config\\Setup.ini, the updater hand-over, a clean close.

The program runs from a copy of the build output in a fresh folder, so the
start is a real first start (no Config\\) and nothing is left in LUMO_BIN.
"""

import re
import time

from winprobe import count_while_quiet, wait_for_window, wintool

SETUP_DEFAULTS = re.compile(rb"\A\[GENERAL\]\r\nVERSION=\d+\.\d+\.\d+\.\d+\r\nTIME_SPAN=1000\r\nTEMP_SCALE=0\r\n\Z")


def close_and_wait(wine_env, proc):
    assert wintool(wine_env, "close", "Lumova").returncode == 0
    return proc.wait(30)


def test_first_start_shows_the_frame_writes_setup_and_hands_over(wine_env, program, screenshot):
    folder = program.folder
    (folder / "Brisko.exe").write_bytes(b"old updater")
    (folder / "tmp").mkdir()
    (folder / "tmp" / "Brisko.exe").write_bytes(b"new updater")
    assert not (folder / "Config").exists()

    proc = program()
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
    setup = folder / "Config" / "Setup.ini"
    deadline = time.monotonic() + 30
    while not setup.exists() and time.monotonic() < deadline:
        time.sleep(0.1)
    assert SETUP_DEFAULTS.match(setup.read_bytes()), setup.read_bytes()

    # The updater hand-over runs 2 s after creation.
    deadline = time.monotonic() + 30
    while (folder / "tmp").exists() and time.monotonic() < deadline:
        time.sleep(0.2)
    assert not (folder / "tmp").exists()
    assert (folder / "Brisko.exe").read_bytes() == b"new updater"

    time.sleep(0.5)  # let the last paint settle
    shot = screenshot("main-frame.png")
    assert shot.stat().st_size > 0
    assert proc.poll() is None
    assert close_and_wait(wine_env, proc) == 0
    # Closing leaves the settings as they are.
    assert SETUP_DEFAULTS.match(setup.read_bytes())


def test_present_setup_is_kept(wine_env, program):
    folder = program.folder
    (folder / "Config").mkdir()
    text = b"[GENERAL]\r\nVERSION=0.9\r\nTIME_SPAN=2000\r\nTEMP_SCALE=1\r\n"
    (folder / "Config" / "Setup.ini").write_bytes(text)
    proc = program()
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
    # A second or more, until the program has had its turn: nothing was written meanwhile.
    assert count_while_quiet(wine_env, lambda: 0 if (folder / "Config" / "Setup.ini").read_bytes() == text else 1,
                             1.0) == 0
    assert close_and_wait(wine_env, proc) == 0
