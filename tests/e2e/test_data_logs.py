"""Data logs and exports of a polling device window, under Wine.

The log is deciphered by tools/logdecode.py, written from the file format
alone, and its records are held against what the simulator served; it then
opens again by File > Open; an export is read back with Python's csv module.
"""

import csv
import errno
import io
import json
import subprocess
import sys
import time
from pathlib import Path

import pytest

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import dialog_texts, wintool

ROOT = Path(__file__).resolve().parents[2]
ID_YES = 6
ID_OK = 1
ID_FILE_OPEN = 57601
ID_FILE_SAVE = 57603
ID_FILE_EXPORT = 32779
FILE_NAME_BOX = 1148   # the file dialogs' name box
FILTER_BOX = 1136      # and their file-type list
PASSWORD = "lumovant"  # the data-log password's default


def open_device(env, com_sim, com, model):
    link = com_sim(com=com, model=model, slave=com, sv=37.0, pv=25.0)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return link, name


def windows_path(env, path):
    r = subprocess.run(["wine", "winepath", "-w", str(path)], env=env, capture_output=True, text=True, timeout=60)
    return r.stdout.strip()


def answer_file_dialog(env, title, path):
    """Types path into the file dialog called title and presses its OK button."""
    assert dialog_texts(env, title, timeout_ms=15000) is not None, "no %s dialog" % title
    assert wintool(env, "set-text", title, FILE_NAME_BOX, windows_path(env, path)).returncode == 0
    assert wintool(env, "press", title, ID_OK).returncode == 0


def wait_for_file(path, timeout=20):
    """path once it is written out: there, not empty, and of the same size at two looks in a row."""
    sizes = []

    def whole():
        sizes.append(path.stat().st_size if path.exists() else 0)
        return sizes[-1] > 0 and sizes[-2:] == [sizes[-1]] * 2 and path
    return wait_for(whole, timeout, str(path))


LED_STATUS_READ = (4, 0x13, 0x87, 0, 19)  # function and range of an LED controller's status poll


def wait_samples(link, com, count, timeout=30):
    """Until the LED controller on COMcom was polled count + 1 times: count answered samples stored."""
    request = bytes((com,) + LED_STATUS_READ)
    wait_for(lambda: len([r for r in link.sim.read_log("rx") if bytes.fromhex(r["hex"])[:6] == request]) > count,
             timeout, "%d samples" % count)


def save_log(env, stem):
    """File > Save of the active device window as stem + ".lmx" (appended by the dialog); its path once written."""
    assert wintool(env, "command", "Lumova", ID_FILE_SAVE).returncode == 0
    texts = dialog_texts(env, "Lumovant", timeout_ms=10000)
    assert texts and "If you want Excel file(csv file), use EXPORT command." in texts
    assert wintool(env, "press", "Lumovant", ID_OK).returncode == 0
    target = stem.with_name(stem.name + ".lmx")
    answer_file_dialog(env, "Save As", stem)
    wait_for_file(target)
    return target


def decode(path):
    out = subprocess.run([sys.executable, "-B", str(ROOT / "tools" / "logdecode.py"), "--password", PASSWORD,
                          str(path)], capture_output=True, text=True, timeout=60, check=True)
    return json.loads(out.stdout)


def test_log_saves_deciphers_and_opens_again(wine_env, com_sim, started, tmp_path, screenshot):
    link, name = open_device(wine_env, com_sim, 3, 0x0101)
    wait_samples(link, 3, 4)

    target = save_log(wine_env, tmp_path / "run1")
    log = decode(target)
    assert log["header"]["device_number"] == 1001
    assert log["header"]["model"] == 0x0101
    records = log["records"]
    assert len(records) == log["header"]["record_count"] >= 3
    # What the simulator served: set value 37.0 held, process value rising
    # from 25.0 toward it (hundredths of a degree).
    assert all(r["set_value"] == 3700 for r in records)
    pvs = [r["present_value"] for r in records]
    assert pvs == sorted(pvs) and 2500 <= pvs[0] and pvs[-1] <= 3700, pvs
    assert not list(tmp_path.glob("*.part")), "the temporary file was left behind"

    # File > Open: the log opens in a window of its own, the next free number.
    assert wintool(wine_env, "command", "Lumova", ID_FILE_OPEN).returncode == 0
    answer_file_dialog(wine_env, "Open", target)
    titles = wait_for(lambda: len(mdi_titles(wine_env)) == 2 and mdi_titles(wine_env), 15, "the loaded window")
    assert sorted(titles) == sorted([name + " - 1", name + " - 2"])
    time.sleep(1)
    screenshot("data-log-reopened.png")

    # Its samples are the file's: exported from the loaded window (now the
    # active one), they match the records.
    assert wintool(wine_env, "command", "Lumova", ID_FILE_EXPORT).returncode == 0
    assert dialog_texts(wine_env, "Save As", timeout_ms=15000) is not None
    assert wintool(wine_env, "select-combo", "Save As", FILTER_BOX, "CSV").returncode == 0
    answer_file_dialog(wine_env, "Save As", tmp_path / "again")
    exported = wait_for_file(tmp_path / "again.csv")
    raw = exported.read_bytes()
    lines = raw.split(b"\r\n")
    assert lines[0] == b"No.,Time,PV(\xa1\xc9),SV(\xa1\xc9),RUN,Heating Rate,"
    rows = list(csv.reader(io.StringIO(raw.decode("latin-1"))))[1:]
    rows = [row for row in rows if row]
    assert len(rows) == len(records)
    for row, record in zip(rows, records):
        assert row[0] == str(records.index(record) + 1)
        assert row[2] == "%.2f" % (record["present_value"] / 100.0)
        assert row[3] == "37.00"
        assert row[-1] == ""  # every field is followed by the separator


def test_export_in_xls_form_uses_tabs(wine_env, com_sim, started, tmp_path):
    link, _ = open_device(wine_env, com_sim, 4, 0x0101)
    wait_samples(link, 4, 3)
    assert wintool(wine_env, "command", "Lumova", ID_FILE_EXPORT).returncode == 0
    answer_file_dialog(wine_env, "Save As", tmp_path / "table")
    exported = wait_for_file(tmp_path / "table.xls")
    lines = exported.read_bytes().split(b"\r\n")
    assert lines[0].split(b"\t")[:2] == [b"No.", b"Time"]
    assert lines[1].startswith(b"1\t20") and lines[1].endswith(b"\t")


@pytest.fixture
def full_disk(tmp_path):
    """A folder on a small tmpfs of its own, for filling up; unmounted at teardown."""
    folder = tmp_path / "small-disk"
    folder.mkdir()
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0777", "tmpfs", str(folder)],
                       capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        pytest.skip("this machine cannot mount a small tmpfs to fill (mount -t tmpfs: %s); "
                    "the failed-save case needs a disk that runs full" % (r.stderr.strip() or r.returncode))
    yield folder
    subprocess.run(["umount", "-l", str(folder)], capture_output=True, timeout=30)


def fill(folder):
    """Writes into folder until its filesystem has no byte left."""
    with open(folder / "filler", "wb", buffering=0) as f:
        block = b"\0" * 4096
        try:
            while True:
                f.write(block)
        except OSError as e:
            assert e.errno == errno.ENOSPC, e
    with pytest.raises(OSError):
        (folder / "probe").write_bytes(b"x" * 4096)
    (folder / "probe").unlink(missing_ok=True)


def test_failed_save_keeps_the_older_file(full_disk, wine_env, com_sim, started, screenshot):
    """A save onto a full disk: the older file of that name stays as it was,
    no partial file is left, and the user is told."""
    older = full_disk / "run.lmx"
    older.write_bytes(b"an older data log")
    fill(full_disk)

    link, _ = open_device(wine_env, com_sim, 6, 0x0101)
    wait_samples(link, 6, 3)
    assert wintool(wine_env, "command", "Lumova", ID_FILE_SAVE).returncode == 0
    assert dialog_texts(wine_env, "Lumovant", timeout_ms=10000) is not None
    assert wintool(wine_env, "press", "Lumovant", ID_OK).returncode == 0
    answer_file_dialog(wine_env, "Save As", full_disk / "run")  # ".lmx" is appended: the older file's name

    texts = wait_for(lambda: dialog_texts(wine_env, "Lumovant", timeout_ms=2000), 30, "the failure message")
    message = " ".join(texts)
    assert "The data log could not be saved to" in message, texts
    assert "run.lmx" in message and "An older file of that name is left as it was." in message, texts
    screenshot("data-log-save-failed.png")
    assert wintool(wine_env, "press", "Lumovant", ID_OK).returncode == 0

    assert older.read_bytes() == b"an older data log"
    assert sorted(p.name for p in full_disk.iterdir()) == ["filler", "run.lmx"], "a partial file was left"
    # The window goes on polling after the failure.
    assert len(mdi_titles(wine_env)) == 1
