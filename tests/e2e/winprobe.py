"""Asks tools/wintool.exe, under the same Wine server, about the windows on screen."""

import subprocess
import time
from pathlib import Path

import wintoolrun


def wintool(env, *args, timeout=30):
    """The probe's answer; a start that Wine lost is made again (tools/wintoolrun.py), never one that ran."""
    return wintoolrun.run(env, Path(env["LUMO_BIN"]) / "wintool.exe", *args, timeout=timeout)


# Wine now and then fails to start a program at all: it says it could not
# start it, or it says nothing (reg itself always says how it ended). The
# command then never ran, and running it again is safe.
WINE_START_FAILED = b"could not be started"


def reg(env, *args):
    """`wine reg ARGS`, which must succeed; run once more (twice at most) only when Wine could not start it."""
    for _ in range(3):
        r = subprocess.run(["wine", "reg", *args], env=env, capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        if r.returncode == 0:
            return r
        said = r.stdout + r.stderr
        if said.strip() and WINE_START_FAILED not in said:
            break
    raise subprocess.CalledProcessError(r.returncode, r.args, r.stdout, r.stderr)


def wait_for_window(env, window_class, timeout=90.0):
    # Generous: on two cores shared by parallel workers a start has not shown its window within 30 s.
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if wintool(env, "window-exists", window_class).returncode == 0:
            return True
        time.sleep(0.3)
    return False


def window_state(env, window_class, title="-"):
    """(visible, enabled) of the top-level window of the class and title ("-": any), or None when there is none."""
    r = wintool(env, "state", window_class, title)
    if r.returncode != 0:
        return None
    visible, enabled = r.stdout.split()
    return visible == "1", enabled == "1"


def dialog_texts(env, title, timeout_ms=15000):
    r = wintool(env, "find-dialog", title, timeout_ms, timeout=timeout_ms / 1000 + 30)
    if r.returncode != 0:
        print(r.stderr, end="")  # which dialogs there were instead, shown with a failure
        return None
    return [line.strip() for line in r.stdout.splitlines() if line.strip()]


def count_while_quiet(env, count, seconds, window_class="Lumova", post=None):
    """How much count() grew over a window of at least `seconds` on the clock that closes only once the
    program has had its turn: the thread of its window of window_class answers two sent messages in a row,
    so whatever was posted to it within the window (its own clock's ticks, or post(), called once the
    window opens) has been handled (a sent message comes before a posted one, so one answer alone proves
    nothing of them). On a busy machine the window is then longer, never emptier."""
    before = count()
    if post is not None:
        post()
    let_run(env, seconds, window_class)
    return count() - before


def let_run(env, seconds, window_class="Lumova"):
    """At least `seconds` on the clock, then until the thread of the window of window_class has handled
    what was posted to it meanwhile (it answers two sent messages in a row): time the program has had."""
    time.sleep(seconds)
    for _ in range(2):
        assert wintool(env, "answers", window_class, 60000, timeout=90).returncode == 0, "the program stopped answering"


def status_replies(sim):
    """The replies to reads (function 4) the simulated device sent: each one a status the program is fed."""
    return sum(1 for r in sim.read_log("tx") if bytes.fromhex(r["hex"])[1:2] == b"\x04")


def seen_status(env, sim, count=2):
    """Waits for count more replies to reads, then for the program to have handled them (let_run): the
    state the device holds by now has reached the program, however busy the machine."""
    before = status_replies(sim)
    deadline = time.monotonic() + 15 + 3 * count
    while status_replies(sim) < before + count:
        assert time.monotonic() < deadline, "%d replies to reads never came" % count
        time.sleep(0.2)
    let_run(env, 0.3)
