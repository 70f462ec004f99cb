"""The all-states overview under Wine with three simulated controllers: a tile
per device, a tile's RUN and STOP reaching its own simulator, a disconnected
device's tile gone, and the last one's going closing the overview.
"""

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import dialog_texts, wintool

ID_YES = 6
ID_TOOLS_SEE_ALL_STATES = 32782
OVERVIEW = "Show All States"
RUN, STOP = 1721, 1722


def run_writes(sim, com, value):
    """Function-6 writes of value to the device's run registers (5503, or 44 on a shaker)."""
    out = []
    for r in sim.read_log("rx"):
        f = bytes.fromhex(r["hex"])
        if len(f) >= 6 and f[0] == com and f[1] == 6 and f[2:4] in (b"\x15\x7f", b"\x00\x2c") and f[4:6] == bytes(
                [0, value]):
            out.append(f)
    return out


def status_replies(sim):
    """The status replies (function 4) the simulator sent: each one a sample the tiles show."""
    return sum(1 for r in sim.read_log("tx") if bytes.fromhex(r["hex"])[1:2] == b"\x04")


def wait_for_samples(devices, count):
    """Waits for count more status replies to every device."""
    for _, sim, tile in devices:
        before = status_replies(sim)
        wait_for(lambda s=sim, b=before: status_replies(s) >= b + count, 10 + 3 * count, "samples for " + tile)


def tile_shown(env, tile):
    return wintool(env, "has-window", OVERVIEW, tile).returncode == 0


def test_overview_tiles_run_stop_and_removal(wine_env, com_sim, started, screenshot):
    devices = []
    for number, (com, model, running) in enumerate(((3, 0x0101, False), (4, 0x0301, True), (5, 0x0601, False)), 1):
        link = com_sim(com=com, model=model, slave=com, running=running)
        deliver(wine_env, "arrival", "COM%d" % com)
        name = found_model_name(wine_env)
        assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
        wait_for(lambda n=number: len(mdi_titles(wine_env)) >= n, 15, "device window %d" % number)
        devices.append((com, link.sim, "%s - %d" % (name, number)))

    assert wintool(wine_env, "command", "Lumova", ID_TOOLS_SEE_ALL_STATES).returncode == 0
    assert dialog_texts(wine_env, OVERVIEW, 10000) is not None, "no overview"
    for _, _, tile in devices:
        wait_for(lambda t=tile: tile_shown(wine_env, t), 10, "the tile " + tile)
    wait_for_samples(devices, 3)  # a few samples fill the tiles
    screenshot("overview-three-devices.png")

    # RUN on the stopped first device reaches its simulator only.
    com, sim, tile = devices[0]
    assert wintool(wine_env, "click-in", OVERVIEW, tile, RUN).returncode == 0
    wait_for(lambda: run_writes(sim, com, 1), 10, "the RUN write")
    assert not run_writes(devices[1][1], devices[1][0], 1)
    assert not run_writes(devices[2][1], devices[2][0], 1)
    # STOP on the running second device.
    com, sim, tile = devices[1]
    assert wintool(wine_env, "click-in", OVERVIEW, tile, STOP).returncode == 0
    wait_for(lambda: run_writes(sim, com, 0), 10, "the STOP write")
    wait_for_samples(devices, 2)  # the tiles show the states after the writes
    screenshot("overview-after-run-stop.png")

    # A disconnected device's tile goes; the others stay.
    deliver(wine_env, "removal", "COM5")
    wait_for(lambda: not tile_shown(wine_env, devices[2][2]), 10, "the removed tile gone")
    assert tile_shown(wine_env, devices[0][2]) and tile_shown(wine_env, devices[1][2])
    assert dialog_texts(wine_env, OVERVIEW, 500) is not None

    # The last tile's going closes the overview, once; the program lives on.
    deliver(wine_env, "removal", "COM3")
    wait_for(lambda: not tile_shown(wine_env, devices[0][2]), 10, "the second removed tile gone")
    deliver(wine_env, "removal", "COM4")
    wait_for(lambda: dialog_texts(wine_env, OVERVIEW, 300) is None, 10, "the overview closed")
    assert started.poll() is None
