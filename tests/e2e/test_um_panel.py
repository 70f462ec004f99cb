"""The UM dialog under Wine against simulated 0x1601 and 0x2701 controllers:
the range data and register 35 read on opening, the main display fed by the
status poll, key 3120's write, and the speed-only series without its
temperature fields.
"""

import time

from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import count_while_quiet, dialog_texts, let_run, seen_status, wintool

ID_YES = 6
VK_RETURN = 0x0D
VALUE_CLASS = "LumoUmValue"


def open_um(env, com_sim, com, model, registers=None):
    link = com_sim(com=com, model=model, slave=com, registers=registers or {}, running=False)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    title = name + " - Main display"
    assert dialog_texts(env, title, 15000) is not None, "no UM dialog"
    return link, title


def requests(sim, head):
    """Requests (with their arrival times) that start with the bytes head."""
    out = []
    for r in sim.read_log("rx"):
        frame = bytes.fromhex(r["hex"])
        if frame.startswith(head):
            out.append((r["t"], frame))
    return out


def read_of(com, reg, count=1):
    return bytes([com, 4, reg >> 8, reg & 0xFF, count >> 8, count & 0xFF])


def write_of(com, reg, value):
    return bytes([com, 6, reg >> 8, reg & 0xFF, value >> 8, value & 0xFF])


def controls(env, title):
    r = wintool(env, "list-controls", title)
    assert r.returncode == 0
    out = {}
    for line in r.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) >= 2 and parts[0].strip().lstrip("-").isdigit():
            out.setdefault(int(parts[0]), []).append(parts[1])
    return out


def test_1601_reads_its_range_then_35_and_writes_key_3120(wine_env, com_sim, started, screenshot):
    com = 3
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2})
    sim = link.sim
    wait_for(lambda: requests(sim, read_of(com, 3, 20)), 10, "the range read")
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    assert len(requests(sim, read_of(com, 3, 20))) == 1
    found = controls(wine_env, title)
    for field in (3110, 3111, 3112, 3113, 3114):
        assert VALUE_CLASS in found.get(field, []), (field, found)

    # Status bit 0.6 shows key 3120; a press writes 65 := 1 once.
    sim.set_fault(write={"60": 0x4000})
    seen_status(wine_env, sim)
    screenshot("um-1601-main-display.png")
    assert wintool(wine_env, "click-id", title, 3120, "Button").returncode == 0
    wait_for(lambda: requests(sim, write_of(com, 65, 1)), 10, "the write of register 65")
    assert count_while_quiet(wine_env, lambda: len(requests(sim, write_of(com, 65, 1))), 1.5) == 0


def test_2701_reads_two_range_registers_and_shows_no_temperature(wine_env, com_sim, started, screenshot):
    com = 4
    link, title = open_um(wine_env, com_sim, com, 0x2701)
    sim = link.sim
    wait_for(lambda: requests(sim, read_of(com, 3, 2)), 10, "the range read")
    seen_status(wine_env, sim, 3)  # the statuses after it, in which a read of 35 would have come
    screenshot("um-2701-main-display.png")
    found = controls(wine_env, title)
    assert 3110 not in found and 3111 not in found, found
    for field in (3112, 3113, 3114):
        assert VALUE_CLASS in found.get(field, []), (field, found)
    assert not requests(sim, read_of(com, 35))


def click(env, title, control, cls="Button"):
    # click-id fails only when the control is not there yet (nothing posted),
    # so a key that the key pad shows a moment later is waited for.
    wait_for(lambda: wintool(env, "click-id", title, control, cls).returncode == 0, 10, f"control {control}")


def open_key_pad(env, title, field):
    # The key pad opens from the field's click; a loaded machine can take
    # more than a second to show it, so wait for it rather than sleep.
    click(env, title, field, VALUE_CLASS)
    wait_for(lambda: 3500 in controls(env, title), 10, "the key pad")
    time.sleep(0.3)


def digit(env, title, d):
    click(env, title, 3520 + d)
    time.sleep(0.2)


def block_write_of(com, reg, count):
    return bytes([com, 0x10, reg >> 8, reg & 0xFF, count >> 8, count & 0xFF, 2 * count])


def test_1601_key_pad_writes_setpoints_timer_start_and_stop_once(wine_env, com_sim, started, screenshot):
    com = 5
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2})
    sim = link.sim
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    time.sleep(2.0)

    # Mode 0: the temperature setpoint; 4, 2 make 42, ENTER writes 42.x to 36.
    open_key_pad(wine_env, title, 3110)
    digit(wine_env, title, 4)
    digit(wine_env, title, 2)
    time.sleep(0.5)
    screenshot("um-keypad-mode0.png")
    click(wine_env, title, 3533)
    setpoint = wait_for(lambda: requests(sim, block_write_of(com, 36, 4)), 10, "the setpoint write")
    import struct
    assert int(struct.unpack("<d", setpoint[0][1][7:15])[0]) == 42
    wait_for(lambda: 3500 not in controls(wine_env, title), 10, "the key pad to close")

    # Mode 1 with limits 30 and 300, typed on the keyboard into the entry
    # box: 5 then Enter writes 40 := 30, then 45 := 1 about 500 ms later.
    open_key_pad(wine_env, title, 3112)
    assert wintool(wine_env, "keys-id", title, 3516, ord("5"), VK_RETURN).returncode == 0
    speed = wait_for(lambda: requests(sim, write_of(com, 40, 30)), 10, "the speed setpoint write")
    run = wait_for(lambda: requests(sim, write_of(com, 45, 1)), 10, "the speed start write")
    assert 0.35 < run[0][0] - speed[0][0] < 2.0

    # Mode 2: timer on, 1 h 30 min, ENTER: 5400 s to 41-42, then 43 := 1.
    time.sleep(1.0)
    open_key_pad(wine_env, title, 3114)
    click(wine_env, title, 3536)
    time.sleep(0.3)
    digit(wine_env, title, 1)
    click(wine_env, title, 3518, VALUE_CLASS)
    time.sleep(0.3)
    digit(wine_env, title, 3)
    digit(wine_env, title, 0)
    time.sleep(0.5)
    screenshot("um-keypad-mode2.png")
    click(wine_env, title, 3533)
    timer = bytes([com, 0x10, 0, 41, 0, 2, 4, 0x18, 0x15, 0, 0])
    wait_for(lambda: requests(sim, timer), 10, "the timer write")
    wait_for(lambda: requests(sim, write_of(com, 43, 1)), 10, "the timer-on write")

    # Stop: the speed control runs (bit 0.2), so mode 1 offers stop: 45 := 0.
    time.sleep(1.5)
    open_key_pad(wine_env, title, 3112)
    click(wine_env, title, 3535)
    wait_for(lambda: requests(sim, write_of(com, 45, 0)), 10, "the speed stop write")
    let_run(wine_env, 1.5)
    for frame in (write_of(com, 40, 30), write_of(com, 45, 1), timer, write_of(com, 43, 1), write_of(com, 45, 0)):
        assert len(requests(sim, frame)) == 1, frame.hex()
    assert len(requests(sim, block_write_of(com, 36, 4))) == 1


def test_1601_device_notice_shows_its_picture_and_ok_acknowledges(wine_env, com_sim, started, screenshot):
    com = 6
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2})
    sim = link.sim
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    time.sleep(1.5)
    # Bit 2.4 (register 61 bit 12) raises notice 5, picture 107; bit 3.3 keeps settings allowed.
    sim.set_fault(write={"61": 0x1008})
    wait_for(lambda: 3550 in controls(wine_env, title), 10, "the notice popup")
    time.sleep(0.8)
    screenshot("um-notice-5.png")
    click(wine_env, title, 3570)
    wait_for(lambda: requests(sim, write_of(com, 64, 1)), 10, "the acknowledgement")
    wait_for(lambda: 3550 not in controls(wine_env, title), 10, "the popup to close")
    let_run(wine_env, 2.0)
    assert len(requests(sim, write_of(com, 64, 1))) == 1
    assert 3100 in controls(wine_env, title)


CONTROL_DISPLAY, CONTROL_GENERAL, CONTROL_SYSTEM = 10006, 10007, 10008


def test_1601_settings_pages_read_and_write_their_registers(wine_env, com_sim, started, screenshot):
    com = 7
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2})
    sim = link.sim
    name = title[: -len(" - Main display")]
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    time.sleep(1.0)

    # General settings: 27, then 24; a press on setting A = 1 writes 27 once and reads it back.
    assert wintool(wine_env, "command", "Lumova", CONTROL_GENERAL).returncode == 0
    general = name + " - General settings"
    assert dialog_texts(wine_env, general, 10000) is not None
    wait_for(lambda: requests(sim, read_of(com, 27)), 10, "the read of 27")
    wait_for(lambda: requests(sim, read_of(com, 24)), 10, "the read of 24")
    time.sleep(0.8)
    screenshot("um-general-settings.png")
    click(wine_env, general, 3211)
    wait_for(lambda: requests(sim, write_of(com, 27, 1)), 10, "the write of 27")
    wait_for(lambda: len(requests(sim, read_of(com, 27))) >= 2, 10, "27 read back")
    let_run(wine_env, 1.0)
    assert len(requests(sim, write_of(com, 27, 1))) == 1
    assert len(requests(sim, read_of(com, 24))) == 1

    # System settings, deviation limits: 28 (a damaged reply first: read again after 500 ms), 32, 33, 34.
    assert wintool(wine_env, "command", "Lumova", CONTROL_SYSTEM).returncode == 0
    system = name + " - System settings"
    assert dialog_texts(wine_env, system, 10000) is not None
    time.sleep(0.8)
    screenshot("um-system-settings.png")
    sim.set_fault(bad_crc=True, match_function=4, match_start=28, times=1)
    time.sleep(0.5)
    click(wine_env, system, 3310)
    for reg in (32, 33, 34):
        wait_for(lambda: requests(sim, read_of(com, reg)), 10, "the read of %d" % reg)
    reads = requests(sim, read_of(com, 28, 4))
    assert len(reads) == 2, reads
    assert 0.4 < reads[1][0] - reads[0][0] < 2.5
    let_run(wine_env, 1.0)
    screenshot("um-deviation-limits.png")
    for reg in (32, 33, 34):
        assert len(requests(sim, read_of(com, reg))) == 1, reg

    # Back, then the external start/stop key page: 35 is read and 1 written.
    click(wine_env, system, 3360)
    time.sleep(0.8)
    before = len(requests(sim, read_of(com, 35)))
    click(wine_env, system, 3311)
    wait_for(lambda: len(requests(sim, read_of(com, 35))) > before, 10, "the read of 35")
    time.sleep(0.8)
    screenshot("um-start-stop-key.png")
    click(wine_env, system, 3411)
    wait_for(lambda: requests(sim, write_of(com, 35, 1)), 10, "the write of 35")

    # Back to the main display.
    assert wintool(wine_env, "command", "Lumova", CONTROL_DISPLAY).returncode == 0
    assert dialog_texts(wine_env, title, 10000) is not None


def test_device_refusing_settings_from_the_start_is_in_report_mode(wine_env, com_sim, started):
    com = 8
    # Register 61 bit 3 clear: the device does not accept settings from the computer.
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2, 61: 0})
    sim = link.sim
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    time.sleep(2.0)
    assert wintool(wine_env, "command", "Lumova", CONTROL_GENERAL).returncode == 0
    r = wintool(wine_env, "find-dialog", "Lumovant", 8000)
    assert r.returncode == 0 and "Running in report mode." in r.stdout, r.stdout
    assert not requests(sim, read_of(com, 27))


# Damaged and refused replies on the settings pages: (the Control List entry
# and key that open the page, the register whose read goes wrong, the fault,
# the reads that must follow).
FAULTS = [
    # A bad CRC on the read of 27: 27 is read again after 500 ms, then 24 once.
    ("general settings, bad CRC", CONTROL_GENERAL, None, 27, {"bad_crc": True}, [(27, 1, 2), (24, 1, 1)]),
    # A bad CRC on the page's read of 35: 35 again after 500 ms.
    ("start/stop key, bad CRC", CONTROL_SYSTEM, 3311, 35, {"bad_crc": True}, [(35, 1, 3)]),
    # An exception reply to the read of 28: its kind is dropped, nothing
    # follows and nothing is read for ever.
    ("deviation limits, exception", CONTROL_SYSTEM, 3310, 28, {"exception": 4}, [(28, 4, 1), (32, 1, 0)]),
]


def test_1601_settings_pages_survive_damaged_and_refused_replies(wine_env, com_sim, started):
    com = 9
    link, title = open_um(wine_env, com_sim, com, 0x1601, {35: 2})
    sim = link.sim
    name = title[: -len(" - Main display")]
    wait_for(lambda: requests(sim, read_of(com, 35)), 10, "the read of register 35")
    time.sleep(1.0)
    for what, entry, key, reg, fault, reads in FAULTS:
        page = name + (" - General settings" if entry == CONTROL_GENERAL else " - System settings")
        sim.set_fault(match_function=4, match_start=reg, times=1, **fault)
        time.sleep(0.5)
        assert wintool(wine_env, "command", "Lumova", entry).returncode == 0, what
        assert dialog_texts(wine_env, page, 10000) is not None, what
        if key is not None:
            time.sleep(0.5)
            click(wine_env, page, key)
        let_run(wine_env, 3.0)
        for r, count, times in reads:
            assert len(requests(sim, read_of(com, r, count))) == times, (what, r)
        # Back to the main display, which keeps being fed.
        assert wintool(wine_env, "command", "Lumova", CONTROL_DISPLAY).returncode == 0
        assert dialog_texts(wine_env, title, 10000) is not None, what
        time.sleep(1.0)
