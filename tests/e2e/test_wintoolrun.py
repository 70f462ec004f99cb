"""The probe runner (tests/e2e/winprobe.py, tools/wintoolrun.py) from Linux, against a stand-in for `wine`: no Wine involved.

Under Wine a probe's start is now and then lost: the process ends before its first line, with no
output and an exit code like the probe's own answers. Taken as an answer, a lost `press` reads as
"no such box" and a lost `command` as "no such window". The runner makes a lost start again and
never repeats a probe that started, so a press or a posted command is carried out once.
"""

import os
import stat
import sys

import pytest

import wintoolrun
from winprobe import wintool

# Each call of the stand-in takes the next outcome of its script:
#   lost RC        ends with RC before the probe's first line: nothing said
#   ran RC TEXT    the probe started (its mark on stderr, as asked) and answered TEXT with RC
FAKE_WINE = r"""#!%s
import os, sys
folder = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(folder, "calls"), "a") as calls:
    calls.write(" ".join(sys.argv[2:]) + "\n")
with open(os.path.join(folder, "script")) as f:
    steps = f.read().splitlines()
n = sum(1 for _ in open(os.path.join(folder, "calls")))
kind, rc, *text = steps[min(n, len(steps)) - 1].split(" ", 2)
if kind == "ran":
    if os.environ.get("LUMO_WINTOOL_MARK"):
        sys.stderr.buffer.write(b"wintool: started\r\n")
        sys.stderr.buffer.write(b"a word of its own\r\n")
    sys.stdout.write(text[0] if text else "")
sys.exit(int(rc))
""" % sys.executable


@pytest.fixture
def fake_wine(tmp_path, monkeypatch):
    """fake_wine(*steps) -> (env for the runner, calls()): a `wine` on PATH that plays steps in turn."""
    folder = tmp_path / "bin"
    folder.mkdir()
    wine = folder / "wine"
    wine.write_text(FAKE_WINE)
    wine.chmod(wine.stat().st_mode | stat.S_IXUSR)
    monkeypatch.setenv("LUMO_ARTIFACTS", str(tmp_path / "artifacts"))
    (tmp_path / "artifacts").mkdir()

    def make(*steps):
        (folder / "script").write_text("\n".join(steps) + "\n")
        env = dict(os.environ, PATH="%s:%s" % (folder, os.environ.get("PATH", "")), LUMO_BIN=str(folder))
        calls = lambda: (folder / "calls").read_text().splitlines() if (folder / "calls").exists() else []  # noqa: E731
        return env, calls
    return make


def restarts(tmp_path):
    log = tmp_path / "artifacts" / "wintool-restarts.log"
    return log.read_text().splitlines() if log.exists() else []


# (steps the stand-in plays, exit code and stdout the caller gets, starts made)
CASES = [
    pytest.param(["lost 1", "ran 0 pressed"], 0, "pressed", 2, id="lost start (exit 1) made again"),
    pytest.param(["lost 0", "ran 0 pressed"], 0, "pressed", 2, id="lost start (exit 0) made again"),
    pytest.param(["lost 53", "lost 1", "ran 1 "], 1, "", 3, id="two lost starts, then the probe's own no"),
    pytest.param(["ran 1 "], 1, "", 1, id="a probe that ran and found nothing is not run again"),
    pytest.param(["ran 0 pressed", "ran 0 pressed again"], 0, "pressed", 1, id="a press that ran is made once"),
]


@pytest.mark.parametrize("steps, code, out, starts", CASES)
def test_a_lost_start_is_made_again_and_a_started_probe_never(fake_wine, tmp_path, steps, code, out, starts):
    env, calls = fake_wine(*steps)
    r = wintool(env, "press", "Equipment found", 6)
    assert (r.returncode, r.stdout) == (code, out)
    assert calls() == ["press Equipment found 6"] * starts
    # Only the probe's own words reach the caller; each lost start is on record for the run.
    assert "wintool: started" not in r.stderr
    if code == 0 or "ran" in steps[starts - 1]:
        assert r.stderr.strip() == "a word of its own"
    assert len(restarts(tmp_path)) == starts - 1


def test_a_probe_that_never_starts_says_so(fake_wine, tmp_path):
    env, calls = fake_wine("lost 1")
    r = wintool(env, "command", "Lumova", 32772)
    assert r.returncode != 0
    assert len(calls()) == wintoolrun.STARTS
    assert "never started" in r.stderr
    assert len(restarts(tmp_path)) == wintoolrun.STARTS
