"""The shaker panel against a simulated shaker: the simulator's set-up items
on their own (the timer counting down, items 6 to 8, several at once), then
the program under Wine: the menu key through the items, one item set, its
writes in the simulator's log, and the speed display turning.
"""

import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from simctl import device as simdevice  # noqa: E402
from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: E402,F401
from test_tbx_panel import requests, write_of  # noqa: E402
from winprobe import dialog_texts, let_run, wintool  # noqa: E402

ID_YES = 6
MENU, SHAKE_RUN, UP, SET = 1314, 1315, 1317, 1319


class FakeClock:
    def __init__(self):
        self.now = 100.0

    def __call__(self):
        return self.now


def block(dev):
    return dev.read_registers(4, 4999, 29)


def test_simulated_shaker_items_timer_and_several_at_once():
    clock = FakeClock()
    dev = simdevice.CurrentController(0x0601, clock=clock)
    dev.state.speed_running = True
    # A timer of 90 s: 6027 as a 64-bit integer, then 5507 := 1.
    dev.write_registers(6027, list(struct.unpack(">4H", struct.pack("<q", 90))))
    dev.write_register(5507, 1)
    dev.write_register(6037, 45)
    dev.write_register(5511, 1)
    regs = block(dev)
    assert regs[19] & 0x1000 and regs[19] & 0x4000 and not regs[19] & 0x2000
    assert regs[27] == 45
    clock.now += 30
    regs = block(dev)
    assert struct.unpack("<i", struct.pack(">2H", regs[22], regs[23]))[0] == 60
    # Switched off, the timer keeps what was left; item 7 stays on.
    dev.write_register(5507, 0)
    clock.now += 30
    regs = block(dev)
    assert not regs[19] & 0x1000 and regs[19] & 0x4000
    assert struct.unpack("<i", struct.pack(">2H", regs[22], regs[23]))[0] == 60
    # On again from there, then run out: the timer goes off and the shaking stops.
    dev.write_register(5507, 1)
    clock.now += 61
    regs = block(dev)
    assert not regs[19] & 0x1000 and not regs[19] & 0x0100 and regs[21] == 0
    dev.write_register(5515, 1)
    assert dev.family.setup.item9 == 1


def click(env, title, key):
    assert wintool(env, "click-id", title, key).returncode == 0
    time.sleep(0.4)


def test_menu_key_items_set_and_turning(wine_env, com_sim, started, screenshot):
    com = 3
    link = com_sim(com=com, model=0x0601, slave=com)
    sim = link.sim
    deliver(wine_env, "arrival", "COM%d" % com)
    name = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    title = name + " - Controller"
    assert dialog_texts(wine_env, title, 15000) is not None, "no shaker panel"
    time.sleep(2.0)

    # The menu key from normal to item 3, then on to item 6.
    click(wine_env, title, MENU)
    time.sleep(0.8)
    screenshot("shaker-item-3.png")
    for _ in range(3):
        click(wine_env, title, MENU)
    time.sleep(0.8)
    screenshot("shaker-item-6.png")

    # One short press of Up (60 s becomes 61), then Set: the value, then its flag.
    click(wine_env, title, UP)
    time.sleep(0.5)
    click(wine_env, title, SET)
    wait_for(lambda: requests(sim, write_of(com, 5509, 1)), 10, "the item's flag write")
    log = [bytes.fromhex(r["hex"])[:6] for r in sim.read_log("rx")]
    value_at = log.index(write_of(com, 6035, 61))
    flag_at = log.index(write_of(com, 5509, 1))
    assert value_at < flag_at
    # Nothing else of the set-up was written.
    assert not requests(sim, write_of(com, 5515, 0)[:4])
    assert not requests(sim, bytes([com, 0x10, 0x17, 0x8B]))

    # Shaking run: the device turns, F/WARD (item 6) lit, the display animated.
    click(wine_env, title, SHAKE_RUN)
    wait_for(lambda: requests(sim, write_of(com, 5517, 1)), 10, "the shaking-run write")

    def turning():
        speeds = [r for r in sim.read_log("tx") if bytes.fromhex(r["hex"])[:3] == bytes([com, 4, 58])]
        return speeds and bytes.fromhex(speeds[-1]["hex"])[3 + 42:3 + 44] == bytes([0, 100])

    wait_for(turning, 20, "a status of the turning device")
    let_run(wine_env, 1.0)  # the display animated a while
    screenshot("shaker-turning.png")
