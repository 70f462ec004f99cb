"""Firmware update under Wine: a PT controller with its boot loader (tools/bootloader.py) on one
COM port, an LED controller on another. The image goes by YModem to lrzsz's rb, relayed on pipes;
for the faults the boot loader is the receiver itself.
"""

import json
import re
import subprocess
import time
from pathlib import Path

import pytest

import harness
from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import dialog_texts, wintool

ROOT = Path(__file__).resolve().parents[2]
ID_YES = 6
ID_OK = 1
ID_FIRMWARE = 32816
DLG = "Firmware Update Launcher"
IDC_PATH, IDC_DOWNLOAD = 3860, 3871
PT_COM, LED_COM = 7, 8


def guard_value():
    """The guard value, from the one constant the program uses."""
    text = (ROOT / "core" / "ymodem" / "launcher_rx.h").read_text()
    return int(re.search(r"kFwUpdateGuard = (0x[0-9A-Fa-f]+);", text).group(1), 16)


class BootLoaderPeer:
    def __init__(self, tmp_path, wineprefix, fault=None, nak=False, no_echo=False):
        self.port = harness.VirtualComPort(PT_COM, wineprefix=wineprefix)
        self.log_path = tmp_path / "bootloader.jsonl"
        self.rb_dir = tmp_path / "rb"
        self.args = ["--model", "0x1101", "--slave", str(PT_COM), "--guard", hex(guard_value()),
                     "--log", str(self.log_path), "--rb-dir", str(self.rb_dir)]
        if fault:
            self.args += ["--fault", fault]
        if nak:
            self.args.append("--nak")
        if no_echo:
            self.args.append("--no-echo")
        self.proc = None

    def open(self):
        self.port.open()
        self.proc = subprocess.Popen(["/usr/bin/python3", str(ROOT / "tools" / "bootloader.py"),
                                      "--device", self.port.peer_end, *self.args], stdin=subprocess.DEVNULL)
        wait_for(lambda: self.log_path.exists(), 10, "the boot loader")
        return self

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(5)
        self.port.close()

    def events(self, name=None):
        if not self.log_path.exists():
            return []
        records = [json.loads(line) for line in self.log_path.read_text().splitlines() if line.strip()]
        return [r for r in records if name is None or r.get("event") == name]

    def polls(self):
        return [r for r in self.events() if r.get("dir") == "rx" and bytes.fromhex(r["hex"])[1] == 4]


@pytest.fixture
def peers(wine_env, com_sim, tmp_path):
    made = []

    def make(**kw):
        led = com_sim(com=LED_COM, model=0x0101, slave=LED_COM)
        boot = BootLoaderPeer(tmp_path, wine_env["WINEPREFIX"], **kw).open()
        made.append(boot)
        return led, boot

    yield make
    for b in made:
        b.close()


def open_window(env, com):
    before = len(mdi_titles(env))
    deliver(env, "arrival", "COM%d" % com)
    found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: len(mdi_titles(env)) > before, 15, "the device window")


def start_update(env, boot):
    open_window(env, LED_COM)
    open_window(env, PT_COM)
    wait_for(lambda: boot.polls(), 15, "the PT window's polls")
    time.sleep(1.5)
    assert wintool(env, "command", "Lumova", ID_FIRMWARE).returncode == 0


def stored_led_samples(led):
    return len([r for r in led.sim.read_log("tx")])


def test_update_reaches_rb_while_other_window_polls(wine_env, peers, started, screenshot, tmp_path):
    led, boot = peers()
    image = tmp_path / "FW_V2.BIN"
    image.write_bytes(bytes(k % 251 for k in range(40000)))
    start_update(wine_env, boot)
    wait_for(lambda: boot.events("echo"), 15, "the guard echo")
    wait_for(lambda: boot.events("query"), 15, "the boot loader's query")
    time.sleep(1.0)
    screenshot("firmware-shown.png")
    win_path = "Z:" + str(image).replace("/", "\\")
    assert wintool(wine_env, "set-text", DLG, IDC_PATH, win_path).returncode == 0
    assert wintool(wine_env, "press", DLG, IDC_DOWNLOAD).returncode == 0
    assert wintool(wine_env, "press", "Lumovant", ID_YES, 10000).returncode == 0
    led_before = stored_led_samples(led)
    wait_for(lambda: boot.events("rb"), 90, "rb to finish")
    texts = wait_for(lambda: "Update has been completed." in (dialog_texts(wine_env, DLG, 2000) or []), 30,
                     "the completed label")
    assert texts
    screenshot("firmware-done.png")
    assert boot.events("rb")[0]["rc"] == 0
    assert (boot.rb_dir / "fw_v2.bin").read_bytes() == image.read_bytes()
    # The LED window was answered all along.
    # A short update leaves few poll periods, so ask only that polling went on.
    assert stored_led_samples(led) >= led_before + 3
    wait_for(lambda: len(boot.events("finish")) >= 2, 10, "two finish commands")
    polls_before = len(boot.polls())
    assert wintool(wine_env, "press", DLG, 2).returncode == 0
    wait_for(lambda: len(boot.events("finish")) >= 3, 15, "the finish on close")
    wait_for(lambda: len(boot.polls()) > polls_before + 1, 20, "the PT window polling again")


@pytest.mark.parametrize("fault, message", [("nak10", "F/W Update Failed."), ("can_ack", "F/W Update Failed.")])
def test_receiver_faults_fail_the_update(wine_env, peers, started, screenshot, tmp_path, fault, message):
    led, boot = peers(fault=fault)
    image = tmp_path / "fw.bin"
    image.write_bytes(bytes(3000))
    start_update(wine_env, boot)
    wait_for(lambda: boot.events("query"), 20, "the boot loader's query")
    assert wintool(wine_env, "set-text", DLG, IDC_PATH, "Z:" + str(image).replace("/", "\\")).returncode == 0
    assert wintool(wine_env, "press", DLG, IDC_DOWNLOAD).returncode == 0
    assert wintool(wine_env, "press", "Lumovant", ID_YES, 10000).returncode == 0
    texts = dialog_texts(wine_env, "Lumovant", 60000)
    assert texts is not None and message in " ".join(texts), texts
    screenshot("firmware-%s.png" % fault)
    # Read: the message goes, so the program can be closed at the end.
    assert wintool(wine_env, "press", "Lumovant", ID_OK).returncode == 0


def test_nak_reply_is_reported(wine_env, peers, started):
    led, boot = peers(nak=True)
    start_update(wine_env, boot)
    texts = dialog_texts(wine_env, "Lumovant", 20000)
    assert texts is not None and "Report : NAK" in " ".join(texts), texts


def window_state(env, cls, title):
    """(visible, enabled) of a top-level window, or None when there is none."""
    r = wintool(env, "state", cls, title)
    if r.returncode != 0:
        return None
    visible, enabled = r.stdout.split()
    return visible == "1", enabled == "1"


def test_device_that_never_echoes_leaves_a_usable_frame(wine_env, peers, started, screenshot):
    led, boot = peers(no_echo=True)
    start_update(wine_env, boot)
    wait_for(lambda: boot.events("guard_ignored"), 15, "the guard write")
    time.sleep(2.0)
    # No echo: the dialog waits hidden, and the frame stays usable.
    assert window_state(wine_env, "#32770", DLG) == (False, True)
    assert window_state(wine_env, "Lumova", "-")[1]
    # The menu shows the waiting dialog, which closes and gives the port back.
    assert wintool(wine_env, "command", "Lumova", ID_FIRMWARE).returncode == 0
    wait_for(lambda: (window_state(wine_env, "#32770", DLG) or (False,))[0], 10, "the dialog shown")
    screenshot("firmware-no-echo.png")
    polls_before = len(boot.polls())
    assert wintool(wine_env, "press", DLG, 2).returncode == 0
    wait_for(lambda: window_state(wine_env, "#32770", DLG) is None, 15, "the dialog closed")
    assert window_state(wine_env, "Lumova", "-")[1]
    wait_for(lambda: len(boot.polls()) > polls_before + 1, 20, "the PT window polling again")


def test_close_box_ends_the_update_mode_and_gives_the_port_back(wine_env, peers, started, screenshot):
    led, boot = peers()
    start_update(wine_env, boot)
    wait_for(lambda: boot.events("query"), 20, "the boot loader's query")
    wait_for(lambda: (window_state(wine_env, "#32770", DLG) or (False,))[0], 15, "the dialog shown")
    assert window_state(wine_env, "Lumova", "-")[1] is False, "the frame is disabled behind the dialog"
    screenshot("firmware-caption.png")
    polls_before, finishes_before = len(boot.polls()), len(boot.events("finish"))
    # The mouse on the close box, as a user closes it.
    r = wintool(wine_env, "mouse-close", DLG)
    assert r.returncode == 0, r.stdout
    wait_for(lambda: window_state(wine_env, "#32770", DLG) is None, 15, "the dialog closed")
    assert window_state(wine_env, "Lumova", "-")[1], "the frame is enabled again"
    wait_for(lambda: len(boot.events("finish")) > finishes_before, 15, "the finish on close")
    wait_for(lambda: len(boot.polls()) > polls_before + 1, 20, "the PT window polling again")
