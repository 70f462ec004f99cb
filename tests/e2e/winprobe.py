"""Asks tools/wintool.exe, under the same Wine server, about the windows on screen."""

import subprocess
import time
from pathlib import Path


def wintool(env, *args, timeout=30):
    exe = Path(env["LUMO_BIN"]) / "wintool.exe"
    return subprocess.run(["wine", str(exe), *map(str, args)], env=env, capture_output=True, text=True, errors="replace",
                          timeout=timeout, stdin=subprocess.DEVNULL)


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
        return None
    return [line.strip() for line in r.stdout.splitlines() if line.strip()]
