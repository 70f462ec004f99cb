"""The load driver (tools/load_driver.py) at N=2: both device windows open and every figure is reported.

No figure is judged here: speed is the benchmarks' matter, not a test's.
"""

import json
import os
import subprocess
import sys

import pytest

from conftest import ROOT

# Its figures are the machine's: it runs alone, after the parallel part.
pytestmark = pytest.mark.alone


def test_driver_opens_both_windows_and_reports_its_figures(wine_env, tmp_path):
    out = tmp_path / "load.json"
    r = subprocess.run([sys.executable, str(ROOT / "tools" / "load_driver.py"), "--n", "2", "--window", "4",
                        "--settle", "1", "--use-env", "--first-com", "41", "--bin", wine_env["LUMO_BIN"],
                        "--tool", os.path.join(wine_env["LUMO_BIN"], "wintool.exe"), "--work", str(tmp_path / "work"),
                        "--artifacts", str(tmp_path), "--json", str(out)],
                       env=wine_env, capture_output=True, text=True, timeout=300, stdin=subprocess.DEVNULL)
    assert r.returncode == 0, r.stdout + r.stderr
    assert "2 windows open" in r.stderr, r.stderr
    [result] = json.loads(out.read_text())["results"]
    assert result["n"] == 2 and result["models"] == ["0x0101", "0x0500"]
    # Each device was polled in the window, so each figure has something behind it.
    assert result["polls"] >= 4, result
    assert result["cpu_lumovant_s"] > 0 and result["cpu_ms_per_device_poll"] is not None
    assert result["jitter_ms"]["count"] >= 2
    # The program's receipt trace paired with the simulators' stamps.
    for kind in ("latency_stored_ms", "latency_shown_ms"):
        assert result[kind]["count"] >= 4, result[kind]
        assert 0 <= result[kind]["median"] <= result[kind]["p99"]
    # The table line carries the same N.
    assert any(line.split()[:1] == ["2"] for line in r.stdout.splitlines()), r.stdout
