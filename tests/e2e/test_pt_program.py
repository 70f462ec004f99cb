"""The PT dialog's Program page under Wine against simulated group A and B controllers in
program mode: the selected program's block read, a step edited and written back whole (and
re-read), the viewer, the run information, the scheduler, a reset to the default block, RUN,
HOLD and RESUME, and a time event saved.
"""

import struct
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from simctl.pt_programs import seeded_block  # noqa: E402
from test_detection import started, wait_for  # noqa: E402,F401
from test_pt_panel import click, keys, open_pt, requests, text_of, write_of  # noqa: E402
from winprobe import wintool  # noqa: E402

VK_RETURN, VK_RIGHT = 0x0D, 0x27
WM_PAGE_REQUEST = 0x0400 + 1
VIEW, SETTINGS, RUN, STOP, HOLD, RESUME = 2320, 2322, 2323, 2324, 2326, 2327
MENU_STEPS, MENU_SCHEDULER, MENU_RESET, MENU_EVENTS = 2421, 2422, 2423, 2424


def read_of(com, reg, count):
    return bytes([com, 4, reg >> 8, reg & 0xFF, 0, count])


def block_write(com, reg, count):
    return bytes([com, 0x10, reg >> 8, reg & 0xFF, 0, count, 2 * count])


def replies(sim, head):
    """Replies of the simulator that start with head."""
    return [bytes.fromhex(r["hex"]) for r in sim.read_log("tx") if bytes.fromhex(r["hex"]).startswith(head)]


def to_bytes(regs):
    return struct.pack(">%dH" % len(regs), *regs)


def program_page(env, sim, name, title):
    if title.endswith("Basic"):
        assert wintool(env, "post-dialog", title, WM_PAGE_REQUEST, 0, 1100).returncode == 0
    title = name + " - Program"
    wait_for(lambda: wintool(env, "window-rect", title).returncode == 0, 15, "the Program page")
    return title


def entry(env, title, box, *vks):
    assert wintool(env, "click-id", title, box).returncode == 0
    time.sleep(0.3)
    keys(env, title, box, *vks, VK_RETURN)
    time.sleep(0.3)


def shown(env, title, child):
    r = wintool(env, "visible-id", title, child)
    return r.returncode == 0 and r.stdout.split()[:1] == ["1"]


def digits(text):
    return [ord(c) for c in text]


def test_group_a_program_three(wine_env, com_sim, started, screenshot):
    com = 5
    sim, name, title = open_pt(wine_env, com_sim, com, 0x1101, pages=("Program", "Basic"), running=False,
                               registers={1001: 1, 989: 3})
    title = program_page(wine_env, sim, name, title)
    # Program 3 of group A is 87 registers from 12 + 87 x 3 = 273.
    wait_for(lambda: requests(sim, read_of(com, 273, 87)), 15, "the block read at 273")
    wait_for(lambda: text_of(wine_env, title, 2310) == "3", 10, "the program number shown")
    time.sleep(1.0)
    screenshot("pt-program.png")

    # Steps: step 3 := 60.0, 00:30 and code 1, 2 (the one-digit box of 0..4 shows the 2 and
    # writes the 2, not 12); OK writes the whole block once.
    click(wine_env, title, SETTINGS)
    time.sleep(0.5)
    click(wine_env, title, MENU_STEPS)
    time.sleep(0.5)
    entry(wine_env, title, 2470, *digits("3"))
    entry(wine_env, title, 2471, *digits("60"))
    entry(wine_env, title, 2472, *digits("0"), VK_RIGHT, *digits("30"))
    wait_for(lambda: text_of(wine_env, title, 2472) == "00:30", 10, "the step time shown")
    entry(wine_env, title, 2473, *digits("12"))
    wait_for(lambda: text_of(wine_env, title, 2473) == "2", 10, "the step code shown")
    screenshot("pt-steps.png")
    click(wine_env, title, 2481)
    wait_for(lambda: requests(sim, block_write(com, 273, 87)), 10, "the block write")
    time.sleep(1.6)
    writes = requests(sim, block_write(com, 273, 87))
    assert len(writes) == 1
    expect = bytearray(to_bytes(seeded_block(True, 3)))
    at = 32 + 14 * 2
    expect[at:at + 8] = struct.pack("<d", 60.0)
    expect[at + 8:at + 12] = struct.pack("<I", 1800)
    expect[at + 12:at + 14] = b"\x00\x02"
    assert writes[0][1][7:7 + 174] == bytes(expect)
    # Re-read a second later; the simulator answers with exactly the bytes written.
    t_write = writes[0][0]
    rereads = [t for t, _ in requests(sim, read_of(com, 273, 87)) if t > t_write]
    assert rereads and 0.8 <= rereads[0] - t_write <= 2.5
    wait_for(lambda: any(r[3:3 + 174] == bytes(expect) for r in replies(sim, bytes([com, 4, 174]))), 10,
             "the simulator's block")

    # The viewer shows the new step 3.
    click(wine_env, title, VIEW)
    time.sleep(0.8)
    listing = wintool(wine_env, "list-items", title, 2360).stdout
    assert "3\t60.0" in listing
    screenshot("pt-viewer.png")
    click(wine_env, title, 2352)
    wait_for(lambda: requests(sim, read_of(com, 1030, 10)), 10, "the run-information read")
    wait_for(lambda: text_of(wine_env, title, 2381) == "01:00", 10, "run time 1")
    time.sleep(0.5)
    screenshot("pt-runinfo.png")
    click(wine_env, title, 2390)
    time.sleep(0.5)
    click(wine_env, title, 2353)
    time.sleep(0.5)

    # The scheduler page, then a reset: the default block, re-read at once.
    click(wine_env, title, SETTINGS)
    time.sleep(0.5)
    click(wine_env, title, MENU_SCHEDULER)
    time.sleep(0.8)
    screenshot("pt-scheduler.png")
    click(wine_env, title, 2512)
    time.sleep(0.5)
    click(wine_env, title, MENU_RESET)
    time.sleep(0.5)
    click(wine_env, title, 2530)
    wait_for(lambda: len(requests(sim, block_write(com, 273, 87))) == 2, 10, "the reset write")
    reset = requests(sim, block_write(com, 273, 87))[1]
    assert reset[1][7:7 + 174].endswith(b"\x00\x05")
    assert reset[1][7 + 6:7 + 14] == struct.pack("<d", 50.0)
    wait_for(lambda: [t for t, _ in requests(sim, read_of(com, 273, 87)) if t > reset[0]], 5, "the re-read")

    # RUN, HOLD and RESUME reach the controller and the keys follow.
    click(wine_env, title, RUN)
    wait_for(lambda: requests(sim, write_of(com, 1002, 1)), 10, "RUN")
    wait_for(lambda: shown(wine_env, title, HOLD) and shown(wine_env, title, STOP), 10, "HOLD and STOP shown")
    assert not shown(wine_env, title, RUN)
    click(wine_env, title, HOLD)
    wait_for(lambda: requests(sim, write_of(com, 1029, 1)), 10, "HOLD")
    wait_for(lambda: shown(wine_env, title, RESUME), 10, "RESUME shown")
    assert not shown(wine_env, title, HOLD)
    click(wine_env, title, RESUME)
    wait_for(lambda: requests(sim, write_of(com, 1029, 0)), 10, "RESUME")
    click(wine_env, title, STOP)
    wait_for(lambda: requests(sim, write_of(com, 1002, 0)), 10, "STOP")

    # A time event: event 1 switched off and saved as one 5-register write at 969.
    wait_for(lambda: text_of(wine_env, title, SETTINGS) is not None, 5, "the page keys")
    time.sleep(1.0)
    click(wine_env, title, SETTINGS)
    time.sleep(0.5)
    click(wine_env, title, MENU_EVENTS)
    wait_for(lambda: requests(sim, read_of(com, 984, 5)), 10, "the fourth event read")
    entry(wine_env, title, 2551, *digits("1"))
    click(wine_env, title, 2560)
    wait_for(lambda: requests(sim, block_write(com, 969, 5)), 10, "the event write")
    assert requests(sim, block_write(com, 969, 5))[0][1][7:9] == b"\x00\x01"
    assert not requests(sim, block_write(com, 974, 5))


def test_group_b_reads_and_writes_86(wine_env, com_sim, started):
    com = 6
    sim, name, title = open_pt(wine_env, com_sim, com, 0x1301, pages=("Program", "Basic"), running=False,
                               registers={991: 1, 979: 3})
    title = program_page(wine_env, sim, name, title)
    # Program 3 of group B is 86 registers from 13 + 86 x 3 = 271.
    wait_for(lambda: requests(sim, read_of(com, 271, 86)), 15, "the block read at 271")
    time.sleep(0.5)
    click(wine_env, title, SETTINGS)
    time.sleep(0.5)
    click(wine_env, title, MENU_SCHEDULER)
    time.sleep(0.5)
    click(wine_env, title, 2511)
    wait_for(lambda: requests(sim, block_write(com, 271, 86)), 10, "the 86-register write")
    assert requests(sim, block_write(com, 271, 86))[0][1][7:7 + 172] == to_bytes(seeded_block(False, 3))
