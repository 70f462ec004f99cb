"""Runs tools/wintool.exe under Wine, telling a probe that never started from one that answered.

Under Wine a process now and then ends before its first line runs: no output, and an exit code
that reads like the probe's own "not found" (or even like success). A test would take that for the
program's answer: a box gone, a window missing. So the probe is asked (LUMO_WINTOOL_MARK) to say
first thing that it started; a run without that line never did anything and is safe to run again.
A run that started stands, whatever it answered.
"""

import os
import re
import subprocess
import time
from pathlib import Path

MARK = re.compile(r"^wintool: started\r?\n", re.M)
STARTS = 3


def _note(text):
    """Each start that did not happen goes to the run's artefacts, so a run can tell how often it was."""
    folder = os.environ.get("LUMO_ARTIFACTS")
    if folder:
        try:
            with open(Path(folder) / "wintool-restarts.log", "a") as log:
                log.write(text)
        except OSError:
            pass


def run(env, exe, *args, timeout=30):
    """`wine EXE ARGS` with the start mark asked for: a CompletedProcess whose stderr holds the probe's own
    words only. Started again, up to STARTS times in all, while it never started."""
    cmd = ["wine", str(exe), *map(str, args)]
    marked = dict(env, LUMO_WINTOOL_MARK="1")
    for attempt in range(1, STARTS + 1):
        r = subprocess.run(cmd, env=marked, capture_output=True, text=True, errors="replace", timeout=timeout,
                           stdin=subprocess.DEVNULL)
        r.stderr, found = MARK.subn("", r.stderr, count=1)
        if found:
            return r
        said = "%s: wintool %s never started (exit %d, stdout %r, stderr %r), start %d of %d\n" % (
            time.strftime("%H:%M:%S"), " ".join(map(str, args)), r.returncode, r.stdout[:200], r.stderr[:200],
            attempt, STARTS)
        _note(said)
        r.stderr += said
    return r
