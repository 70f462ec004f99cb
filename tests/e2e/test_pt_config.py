"""The PT dialog's configuration pages under Wine against a simulated 0x1301 shown in
Fahrenheit: the menu, the General page's two reads and its save, the calibration
temperatures with one edit written and seen again, and the digital inputs and outputs read,
edited on three sub-pages and written block by block.
"""

import struct
import time
from pathlib import Path

import pytest

from test_detection import wait_for
from test_pt_panel import click, keys, open_pt, requests, text_of, write_of
from winprobe import wait_for_window, wintool

ID_CONFIG = 10005  # the Control List's CONFIG
VK_RETURN = 0x0D
PANEL_CLASS = "LumoProgTypePanel"


@pytest.fixture
def started_fahrenheit(wine_env, program):
    config = Path(program.folder) / "Config"
    config.mkdir(exist_ok=True)
    (config / "Setup.ini").write_bytes(b"[GENERAL]\r\nTIME_SPAN=1000\r\nTEMP_SCALE=1\r\n")
    proc = program()
    assert wait_for_window(wine_env, "Lumova"), "the main window never appeared"
    time.sleep(0.5)
    yield proc
    if proc.poll() is None:
        wintool(wine_env, "close", "Lumova")
        proc.wait(30)


def read_of(com, reg, count):
    return bytes([com, 4, reg >> 8, reg & 0xFF, 0, count])


def block_write(com, reg, count):
    return bytes([com, 0x10, reg >> 8, reg & 0xFF, 0, count, 2 * count])


def writes_between(sim, com, first, last):
    """The function-16 writes to registers first..last."""
    out = []
    for _, frame in requests(sim, bytes([com, 0x10])):
        reg = frame[2] << 8 | frame[3]
        if first <= reg <= last:
            out.append(frame)
    return out


def shown(env, title, child):
    return wintool(env, "text-id", title, child).returncode == 0


def entry(env, title, panel, text, cls=None):
    args = ["click-id", title, panel] + ([cls] if cls else [])
    assert wintool(env, *args).returncode == 0
    time.sleep(0.3)
    vks = [ord(c) for c in text] + [VK_RETURN]
    args = (["keys-id-class", title, panel, cls] if cls else ["keys-id", title, panel]) + [str(v) for v in vks]
    assert wintool(env, *args).returncode == 0


def test_group_b_configuration_pages(wine_env, com_sim, started_fahrenheit, screenshot):
    com = 3
    sim, name, _ = open_pt(wine_env, com_sim, com, 0x1301, running=False)
    assert wintool(wine_env, "command", "Lumova", ID_CONFIG).returncode == 0
    title = name + " - Config"
    wait_for(lambda: shown(wine_env, title, 2612), 15, "the configuration menu")
    time.sleep(0.5)
    screenshot("pt-config.png")

    # General: register 3, then register 4 500 ms later; an entry of 0 on register 4 is saved alone.
    click(wine_env, title, 2610)
    wait_for(lambda: requests(sim, read_of(com, 4, 1)), 10, "the read of register 4")
    (t3, _), = requests(sim, read_of(com, 3, 1))
    (t4, _), = requests(sim, read_of(com, 4, 1))
    # Never sooner than the program's clock lets it; a busy machine may make it later.
    assert t4 - t3 > 0.35, t4 - t3
    wait_for(lambda: text_of(wine_env, title, 2661) == "1", 10, "register 4 shown")
    assert text_of(wine_env, title, 2660) == "2"
    entry(wine_env, title, 2661, "0")
    wait_for(lambda: text_of(wine_env, title, 2661) == "0", 5, "the entry shown")
    click(wine_env, title, 2670)
    wait_for(lambda: requests(sim, write_of(com, 4, 0)), 10, "the write of register 4")
    assert not requests(sim, bytes([com, 6, 0, 3]))
    wait_for(lambda: shown(wine_env, title, 2611) and not shown(wine_env, title, 2650), 5, "the menu again")

    # Calibration: the simulator's Celsius values in Fahrenheit; one edit, one write, seen again.
    click(wine_env, title, 2611)
    wait_for(lambda: text_of(wine_env, title, 2713) == "212.0", 10, "the calibration values")
    assert [text_of(wine_env, title, 2710 + i) for i in range(6)] == [
        "32.0", "34.7", "28.4", "212.0", "209.3", "215.6"]
    screenshot("pt-calibration.png")
    # Typed digits replace the whole degrees; the tenths of 212.0 stay.
    entry(wine_env, title, 2713, "230")
    wait_for(lambda: text_of(wine_env, title, 2713) == "230.0", 5, "the entry shown")
    click(wine_env, title, 2720)
    wait_for(lambda: writes_between(sim, com, 29, 52), 10, "the calibration write")
    time.sleep(0.5)
    cal = writes_between(sim, com, 29, 52)
    assert [f[:-2] for f in cal] == [block_write(com, 41, 4) + struct.pack("<d", 110.0)], [f.hex() for f in cal]
    wait_for(lambda: not shown(wine_env, title, 2700), 5, "the page closed")
    click(wine_env, title, 2611)
    wait_for(lambda: text_of(wine_env, title, 2713) == "230.0", 10, "the written value read back")
    click(wine_env, title, 2721)
    wait_for(lambda: not shown(wine_env, title, 2700), 5, "the page closed")

    # Digital I/O: five reads 500 ms apart, then input 2's mode and output 1's function and
    # temperature; the save writes 97 and 53 only.
    click(wine_env, title, 2612)
    heads = [read_of(com, 95, 2), read_of(com, 97, 2), read_of(com, 53, 14), read_of(com, 67, 14),
             read_of(com, 81, 14)]
    wait_for(lambda: requests(sim, heads[4]), 10, "the five block reads")
    times = [requests(sim, h)[0][0] for h in heads]
    assert all(b - a > 0.35 for a, b in zip(times, times[1:])), times  # late, on a busy machine, never soon
    time.sleep(0.8)
    screenshot("pt-dio-inputs.png")
    click(wine_env, title, 2816)  # input 2: second function on
    click(wine_env, title, 2771)  # output 1
    time.sleep(0.3)
    click(wine_env, title, 2840)  # function 0
    time.sleep(0.5)
    screenshot("pt-dio-output.png")
    click(wine_env, title, 2774)  # times and temperatures
    time.sleep(0.3)
    click(wine_env, title, 2872)  # output 1
    entry(wine_env, title, 2861, "140", PANEL_CLASS)
    wait_for(lambda: wintool(wine_env, "text-id", title, 2861, PANEL_CLASS).stdout.strip() == "140.0", 5,
             "the temperature entry")
    screenshot("pt-dio-set.png")
    before = len(requests(sim, bytes([com, 0x10])))
    click(wine_env, title, 2775)
    wait_for(lambda: len(requests(sim, bytes([com, 0x10]))) >= before + 2, 10, "the block writes")
    time.sleep(0.5)
    dio = writes_between(sim, com, 53, 98)
    expected_out1 = struct.pack(">H", 0) + struct.pack("<dd", 25.0, 0.0) + struct.pack(">H", 30) + struct.pack(
        "<d", 60.0)
    assert [f[:-2] for f in dio] == [block_write(com, 97, 2) + bytes((0, 1, 0, 0)),
                                     block_write(com, 53, 14) + expected_out1], [f.hex() for f in dio]

    # Reopened: the blocks come back as written.
    wait_for(lambda: not shown(wine_env, title, 2750), 5, "the page closed")
    reads_before = len(requests(sim, heads[4]))
    click(wine_env, title, 2612)
    wait_for(lambda: len(requests(sim, heads[4])) > reads_before, 10, "the second block reads")
    replies = [bytes.fromhex(r["hex"]) for r in sim.read_log("tx")]
    assert any(r[:7] == bytes((com, 4, 4, 0, 1, 0, 0)) for r in replies)
    assert any(r[3:3 + 28] == expected_out1 for r in replies if r[:3] == bytes((com, 4, 28)))
