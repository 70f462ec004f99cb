"""The Options sheet under Wine, driven as a user does: its pages with and
without the data-server link, the General page's scale reaching an open
device window at once, a new PV colour reaching GraphSetup.ini and the open
graph, and the Server page's account work against tools/fake_dataserver.py
(a master created, a login, slaves added, modified and deleted, a password
changed, a wrong password refused), with the server's faults as tables: what
the page shows while a slave is modified, and peers that stall or flood (a
server that stops reading, also while the program is held up, an answer
longer than one fetch, a re-login with the sheet open, a slow user on a
message box, a command for a window without a port).
"""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

import pytest

from test_data_server import KEY, LOCAL_OFF, connections, frames, free_port, reg
from test_detection import deliver, found_model_name, mdi_titles, started, wait_for  # noqa: F401
from winprobe import dialog_texts, wintool

TOOLS = Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))
import fake_dataserver  # noqa: E402
from load_driver import processes  # noqa: E402

ID_TOOLS_OPTIONS = 32784
SHEET = "Options"
PAGE_LIST, APPLY = 0x3020, 0x3021
VK_DOWN, VK_HOME, VK_END = 0x28, 0x24, 0x23
ID_OK, ID_CANCEL, ID_YES = 1, 2, 6
MASTER, MASTER_PW = "boss@example.com", "boss1234"
SLAVE, SLAVE_PW = "hand@example.com", "hand1234"
PV_NEW = (0, 128, 255)


# ---- Driving the sheet ------------------------------------------------------------------------

def open_options(env):
    assert wintool(env, "command", "Lumova", ID_TOOLS_OPTIONS).returncode == 0
    assert dialog_texts(env, SHEET) is not None, "the Options sheet never appeared"


def close_options(env, button=ID_CANCEL):
    assert wintool(env, "press", SHEET, button).returncode == 0
    wait_for(lambda: wintool(env, "find-dialog", SHEET, 200).returncode != 0, 10, "the sheet to close")


def controls(env, title=SHEET):
    r = wintool(env, "list-controls", title)
    return [line.split("\t") for line in r.stdout.splitlines() if line.strip()]


def has_control(env, ident, title=SHEET):
    return any(c[0] == str(ident) for c in controls(env, title))


def next_page(env, steps=1):
    for _ in range(steps):
        assert wintool(env, "keys-id", SHEET, PAGE_LIST, VK_DOWN).returncode == 0
        time.sleep(0.4)


def server_tab(env):
    """Straight to the Server page: the Graph page, whose controls share the
    Server page's ids, is then never made, and wintool finds the right ones."""
    assert wintool(env, "keys-id", SHEET, PAGE_LIST, VK_END).returncode == 0
    time.sleep(0.5)


def click(env, ident, title=SHEET):
    assert wintool(env, "click-id", title, ident).returncode == 0


def set_text(env, ident, text, title=SHEET):
    assert wintool(env, "set-text", title, ident, text).returncode == 0


def statics(env, title=SHEET):
    return dialog_texts(env, title, 2000) or []


def answer(env, caption, button=ID_OK, timeout_ms=20000):
    """The texts of the message box with caption; then the button is pressed."""
    shown = dialog_texts(env, caption, timeout_ms)
    assert shown is not None, "no message box " + caption
    assert wintool(env, "press", caption, button).returncode == 0
    time.sleep(0.3)
    return shown


def wait_status(env, text, timeout=20):
    return wait_for(lambda: text in statics(env), timeout, "the status " + repr(text))


def sheet_enabled(env):
    r = wintool(env, "state", "#32770", SHEET)
    return r.returncode == 0 and r.stdout.split()[1] == "1"


def slave_rows(env):
    r = wintool(env, "list-items", SHEET, 1920)
    return [line.split("\t") for line in r.stdout.splitlines() if line.split("\t")[0].strip()]


def open_device(env, com_sim, com):
    link = com_sim(com=com, model=0x0101, slave=com)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return link, name


def set_value_text(env, name):
    for c in controls(env, name + " - Controller"):
        if c[0] == "1301":
            return c[2] if len(c) > 2 else ""
    return None


# ---- Without the link -------------------------------------------------------------------------

def test_without_the_link_two_pages_and_the_scale_applies_at_once(wine_env, com_sim, started, program, screenshot):
    link, name = open_device(wine_env, com_sim, 4)
    wait_for(lambda: set_value_text(wine_env, name) == "37.0", 15, "the set value in Celsius")
    open_options(wine_env)
    assert has_control(wine_env, 1800) and has_control(wine_env, 1801), "opens on General"
    time.sleep(0.5)
    screenshot("options-general.png")
    next_page(wine_env, 2)  # a third page would be the Server page
    assert has_control(wine_env, 1911) and not has_control(wine_env, 1932), "only General and Graph"
    screenshot("options-graph.png")

    # Fahrenheit on the General page: the open panel shows F once applied.
    assert wintool(wine_env, "keys-id", SHEET, PAGE_LIST, VK_HOME).returncode == 0
    time.sleep(0.3)
    assert wintool(wine_env, "select-combo", SHEET, 1801, "Fahrenheit(F)").returncode == 0
    assert wintool(wine_env, "select-combo", SHEET, 1800, "60 Sec.").returncode == 0
    assert wintool(wine_env, "press", SHEET, APPLY).returncode == 0
    wait_for(lambda: set_value_text(wine_env, name) == "98.6", 10, "the set value in Fahrenheit")
    setup = (program.folder / "Config" / "Setup.ini").read_text()
    assert "TEMP_SCALE=1" in setup and "TIME_SPAN=60000" in setup, setup
    close_options(wine_env)
    del link


def test_a_new_pv_colour_reaches_the_file_and_the_open_graph(wine_env, com_sim, started, program, screenshot):
    # (The colour is chosen through the button's choice message, as its menu
    # entries do; the menu itself is in the screenshot of the Graph page.)
    link, name = open_device(wine_env, com_sim, 5)

    def curve(colour, shot_name):
        shot = screenshot(shot_name)
        return subprocess.run(["/usr/bin/python3", str(TOOLS / "screen.py"), "has-curve", str(shot), "--colour",
                               "%d,%d,%d" % colour]).returncode == 0

    time.sleep(3)  # a few samples drawn
    open_options(wine_env)
    next_page(wine_env)
    # A range the curve shows above the controller panel, and the colour.
    set_text(wine_env, 1901, "40")
    set_text(wine_env, 1900, "0")
    # The PV button's menu: Default, Other ..., the palette; dismissed.
    click(wine_env, 1911)
    time.sleep(0.8)
    screenshot("options-colour-menu.png")
    assert wintool(wine_env, "post-id", "#32770", 1911, 0x001F, 0, 0).returncode == 0  # WM_CANCELMODE
    time.sleep(0.5)
    # "Other ..." opens the system colour dialog; cancelled, it changes nothing.
    click(wine_env, 1911)
    time.sleep(0.5)
    assert wintool(wine_env, "keys-id", SHEET, 1911, VK_DOWN, VK_DOWN, 0x0D).returncode == 0
    assert dialog_texts(wine_env, "Color", 10000) is not None, "no colour dialog"
    screenshot("options-colour-dialog.png")
    assert wintool(wine_env, "press", "Color", ID_CANCEL).returncode == 0
    time.sleep(0.5)
    colour = PV_NEW[0] | PV_NEW[1] << 8 | PV_NEW[2] << 16
    assert wintool(wine_env, "post-id", "#32770", 1911, 0x8000 + 0x1C1, colour, 0).returncode == 0
    time.sleep(0.3)
    screenshot("options-graph-chosen.png")
    close_options(wine_env, ID_OK)
    ini = (program.folder / "Config" / "GraphSetup.ini").read_text()
    sections = {}
    current = None
    for line in ini.splitlines():
        if line.startswith("["):
            current = line.strip("[]")
        elif "=" in line and current:
            k, v = line.split("=", 1)
            sections.setdefault(current, {})[k] = v
    assert sections["PSV"]["LINE_COLOR_1"] == "0,128,255"
    assert sections["PV"]["LINE_COLOR_1"] == "0,128,255"
    assert [sections[k]["Y_MIN_VALUE"] for k in ("PSV", "PV", "SV")] == ["0"] * 3
    assert [sections[k]["Y_MAX_VALUE"] for k in ("PSV", "PV", "SV")] == ["40"] * 3

    wait_for(lambda: curve(PV_NEW, "options-graph-after.png"), 20, "the curve redrawn in the new colour")
    assert not curve((0, 255, 0), "options-graph-after.png"), "no curve is left in the old colour"
    del link


# ---- With the link ----------------------------------------------------------------------------

@pytest.fixture
def account_server(wine_env):
    refused, taken = free_port(), free_port()
    # A small receive buffer: a server that stops reading is soon full.
    server = fake_dataserver.FakeDataServer(refused, taken, refuse_first=True, keep_alive_s=5, max_seconds=400,
                                            receive_buffer=16384)
    server.start()
    values = {"ServerAddress": "127.0.0.1:%d" % refused, "ServerHostName": "127.0.0.1:%d" % taken}
    for key, value in values.items():
        reg(wine_env, "add", KEY, "/v", key, "/t", "REG_SZ", "/d", value, "/f")
    yield server
    server.stop()
    for key in values:
        reg(wine_env, "add", KEY, "/v", key, "/t", "REG_SZ", "/d", LOCAL_OFF, "/f")


@pytest.fixture
def server_page(wine_env, account_server, started):  # noqa: F811
    wait_for(lambda: [r for r in account_server.log if r.get("event") == "connected"], 20, "the connection")
    open_options(wine_env)
    assert has_control(wine_env, 1800) and not has_control(wine_env, 1932), "opens on General"
    server_tab(wine_env)
    assert has_control(wine_env, 1932), "the Server page is the third page"
    return account_server


def login(env, ident, password):
    set_text(env, 1900, ident)
    set_text(env, 1901, password)
    click(env, 1913)


def test_accounts_against_the_data_server(wine_env, server_page, program, screenshot):
    server = server_page
    screenshot("options-server-logged-out.png")

    # A master account: the dialog, the question, the server's answer.
    click(wine_env, 1912)  # "New account"
    assert dialog_texts(wine_env, "Create ID", 10000) is not None
    set_text(wine_env, 1950, MASTER, "Create ID")
    set_text(wine_env, 1951, "abc", "Create ID")
    time.sleep(0.5)
    screenshot("options-account-dialog.png")
    set_text(wine_env, 1951, MASTER_PW, "Create ID")
    click(wine_env, 1941, "Create ID")
    assert "Create Master ID?" in " ".join(answer(wine_env, "Create ID information", ID_YES))
    assert "Master ID Creating success." in " ".join(answer(wine_env, "Lumovant"))
    wait_status(wine_env, "A master account was created.")
    assert server.accounts[MASTER]["password"] == MASTER_PW

    # A wrong password is refused with the server's reason.
    login(wine_env, MASTER, "wrong123")
    wait_status(wine_env, "Login failed : Error password.")
    assert sheet_enabled(wine_env)

    # The login, with "Save ID": the list request follows.
    assert wintool(wine_env, "click-id", SHEET, 1932).returncode == 0
    login(wine_env, MASTER, MASTER_PW)
    wait_status(wine_env, "Login success.")
    wait_for(lambda: server.frames("rx", 0x18), 10, "the slave-list request")
    ini = (program.folder / "Config" / "ServerSetPage.ini").read_text()
    assert "LOGIN_ID=" + MASTER in ini and MASTER_PW not in ini, ini

    # A slave added: the list shows it once the server has taken it.
    click(wine_env, 1910)  # "Add"
    set_text(wine_env, 1902, SLAVE)
    set_text(wine_env, 1903, SLAVE_PW)
    click(wine_env, 1913)  # "Save"
    wait_status(wine_env, "ID Creating success.")
    rows = wait_for(lambda: slave_rows(wine_env), 10, "the slave in the list")
    assert rows == [["1", SLAVE, "Allowed", "SHOW"]], rows
    time.sleep(0.5)
    screenshot("options-server-slaves.png")

    # Modified: no success text before the server's reply.
    assert wintool(wine_env, "keys-id", SHEET, 1920, VK_HOME).returncode == 0
    time.sleep(0.3)
    click(wine_env, 1912)  # "Modify Group ID"
    assert dialog_texts(wine_env, "Modify account", 10000) is not None
    set_text(wine_env, 1950, "newpw123", "Modify account")
    set_text(wine_env, 1951, "newpw123", "Modify account")
    assert wintool(wine_env, "click-id", "Modify account", 1960).returncode == 0  # hide equipment
    click(wine_env, 1941, "Modify account")
    assert "Change the information?" in " ".join(answer(wine_env, "Change information", ID_YES))
    wait_status(wine_env, "Slave Modified.")
    assert server.accounts[SLAVE]["password"] == "newpw123"
    assert server.accounts[MASTER]["slaves"][SLAVE] == (True, False)
    close_options(wine_env)
    open_options(wine_env)
    server_tab(wine_env)
    rows = wait_for(lambda: slave_rows(wine_env), 10, "the list requested on opening")
    assert rows == [["1", SLAVE, "Allowed", "HIDE"]], rows

    # Deleted after the question.
    assert wintool(wine_env, "keys-id", SHEET, 1920, VK_HOME).returncode == 0
    time.sleep(0.3)
    click(wine_env, 1911)
    assert ("Are you sure you want to delete the selected ID: %s?" % SLAVE) in " ".join(
        answer(wine_env, "ID deleted", ID_YES))
    wait_status(wine_env, "Success.")
    wait_for(lambda: not slave_rows(wine_env), 10, "the emptied list")
    assert SLAVE not in server.accounts

    # The master's own password.
    click(wine_env, 1914)
    assert dialog_texts(wine_env, "Change password", 10000) is not None
    set_text(wine_env, 1950, "boss5678", "Change password")
    set_text(wine_env, 1951, "boss5678", "Change password")
    click(wine_env, 1941, "Change password")
    answer(wine_env, "Change information", ID_YES)
    wait_status(wine_env, "Password changed.")
    assert server.accounts[MASTER]["password"] == "boss5678"
    screenshot("options-server-password-changed.png")

    # Logout: the page goes back to its login view.
    click(wine_env, 1913)
    wait_for(lambda: server.frames("rx", 0x16), 10, "the logout")
    time.sleep(1)
    assert "Login success." not in statics(wine_env)
    close_options(wine_env)


# What the page shows for each way the server misbehaves while a slave is
# being modified: never the success text, and the sheet enabled again.
FAULTS = [
    ("silent", "Modify failed."),
    ("refusal", "Modify failed."),
    ("bad answer", "Modify failed."),
]


@pytest.mark.parametrize("fault,shown", FAULTS)
def test_server_faults_while_modifying(wine_env, server_page, fault, shown):
    server = server_page
    server.add_account(MASTER, MASTER_PW, master=True)
    server.add_account(SLAVE, SLAVE_PW, master=False)
    server.accounts[MASTER]["slaves"][SLAVE] = (True, True)
    login(wine_env, MASTER, MASTER_PW)
    wait_status(wine_env, "Login success.")
    wait_for(lambda: slave_rows(wine_env), 10, "the slave list")
    assert wintool(wine_env, "keys-id", SHEET, 1920, VK_HOME).returncode == 0
    time.sleep(0.3)
    click(wine_env, 1912)
    assert dialog_texts(wine_env, "Modify account", 10000) is not None
    set_text(wine_env, 1950, "other123", "Modify account")
    set_text(wine_env, 1951, "other123", "Modify account")
    click(wine_env, 1941, "Modify account")
    if fault == "silent":
        server.silent = True
    elif fault == "refusal":
        server.next_account_answer = fake_dataserver.reply(0, 0, 5)
    else:
        server.next_account_answer = fake_dataserver.reply(7, 0, 1)
    answer(wine_env, "Change information", ID_YES)
    if fault == "silent":
        answer(wine_env, "No response", timeout_ms=30000)
    wait_status(wine_env, shown, 30)
    assert "Slave Modified." not in statics(wine_env)
    wait_for(lambda: sheet_enabled(wine_env), 5, "the sheet enabled again")
    server.silent = False
    close_options(wine_env)


def test_server_gone_while_logging_in(wine_env, server_page):
    server = server_page
    server.add_account(MASTER, MASTER_PW, master=True)
    server.silent = True
    login(wine_env, MASTER, MASTER_PW)
    time.sleep(0.5)
    server.drop_connection()
    assert not sheet_enabled(wine_env), "the sheet waits for the answer"
    answer(wine_env, "No response", timeout_ms=30000)
    wait_for(lambda: sheet_enabled(wine_env), 5, "the sheet enabled again")
    assert "Login success." not in statics(wine_env)
    close_options(wine_env)


# ---- Peers that stall or flood ------------------------------------------------------------------
# Each row: a way the data server (or the path to it) misbehaves, and what the program must do.

def page_login(env, ident, password):
    open_options(env)
    server_tab(env)
    login(env, ident, password)
    wait_status(env, "Login success.")


def no_box(env, caption):
    return wintool(env, "find-dialog", caption, 500).returncode != 0


def ini_login_id(program):
    for line in (program.folder / "Config" / "ServerSetPage.ini").read_text().splitlines():
        if line.startswith("LOGIN_ID="):
            return line[len("LOGIN_ID="):]
    return None


def stops_reading(env, server, program, com_sim, screenshot):
    """It keeps sending keep-alives but reads nothing, while it floods the
    program with commands whose echoes fill every buffer on the way: the
    program still reads all the server sends, the window goes on polling and
    painting, and the link is dropped after the watchdog's time and rebuilt
    with a re-login."""
    server.add_account(MASTER, MASTER_PW, master=True)
    link, name = open_device(env, com_sim, 5)
    page_login(env, MASTER, MASTER_PW)
    close_options(env)
    wait_for(lambda: [r for r in frames(server, 0x25, 0) if r.get("list")], 15, "the presence list")
    server.stop_reading = True
    server.flood_commands(1001, 6000, model=0x0101)  # past the largest buffer the system grows
    stalled_at = time.monotonic()
    polls = len(link.sim.read_log("rx"))
    flooded = wait_for(lambda: [r for r in server.log if r.get("event") == "flooded"], 120, "the flood sent")
    assert flooded[0]["frames"] == 6000, "the program read everything the server sent"
    wait_for(lambda: len(connections(server)) >= 2, 180, "the link dropped and rebuilt")
    assert time.monotonic() - stalled_at >= 55, "dropped for the stall, not before the watchdog's time"
    assert len(link.sim.read_log("rx")) > polls + 30, "polling went on"
    assert name in " ".join(mdi_titles(env)), "the window answers"
    screenshot("server-stopped-reading.png")
    relogin = wait_for(lambda: frames(server, 0x50), 20, "the re-login")
    assert relogin[0]["id"] == MASTER
    if not no_box(env, "No response"):  # the stalled requests' own time-out
        answer(env, "No response")
    del link


def flood_held_up(server, looks):
    """The flood is over, or it has sent nothing more over the last looks (every
    buffer on the way is full)."""
    looks.append(server.flood_sent)
    flooded = [r for r in server.log if r.get("event") == "flooded"]
    return flooded or (looks[-1] > 0 and len(looks) >= 5 and len(set(looks[-5:])) == 1)


def stops_reading_while_held_up(env, server, program, com_sim, screenshot):
    """The program is held up (stopped, as a machine too busy to run it would
    hold it) while a server that stops reading floods it, until nothing more
    goes in: the server waits for it, and once the program runs again it takes
    the whole flood on the same link."""
    (pid,) = processes(env, "Lumovant.exe")
    server.stop_reading = True
    os.kill(pid, signal.SIGSTOP)
    try:
        server.flood_commands(1001, 6000, model=0x0101)
        looks = []
        wait_for(lambda: flood_held_up(server, looks), 60, "the flood held up by the stopped program")
    finally:
        os.kill(pid, signal.SIGCONT)
    flooded = wait_for(lambda: [r for r in server.log if r.get("event") == "flooded"], 120, "the flood sent")
    assert flooded[0]["frames"] == 6000, "the server waited, and the program read everything it sent"
    assert len(connections(server)) == 1, "on the same link"


def long_answer_in_one_burst(env, server, program, com_sim, screenshot):
    """A slave list of about 1100 bytes sent in one piece, more than one
    fetch takes: it is answered at once, without a resend or "No response"."""
    server.keep_alive_s = 40  # no keep-alive that would carry what a fetch left behind
    server.add_account(MASTER, MASTER_PW, master=True)
    for k in range(20):
        ident = ("slave%02d-" % k) + "x" * 30 + "@example.com"  # 50 bytes, the longest an ID may be
        server.add_account(ident, SLAVE_PW, master=False)
        server.accounts[MASTER]["slaves"][ident] = (True, True)
    page_login(env, MASTER, MASTER_PW)
    rows = wait_for(lambda: len(slave_rows(env)) == 20 and slave_rows(env), 40, "twenty slaves in the list")
    assert rows[19][1].startswith("slave19-"), rows[19]
    assert len(frames(server, 0x18)) == 1, "answered without a resend"
    assert no_box(env, "No response")
    close_options(env)


def relogin_with_options_open(env, server, program, com_sim, screenshot):
    """The link is lost and rebuilt while the sheet is open without its
    Server page (it opened while the link was down): the re-login keeps the
    saved ID, and the program goes on reporting."""
    server.add_account(MASTER, MASTER_PW, master=True)
    page_login(env, MASTER, MASTER_PW)
    close_options(env)
    assert ini_login_id(program) == MASTER
    server.refuse_connections()
    server.silent = True
    wait_for(lambda: [r for r in server.log if r.get("event") == "closed"], 90, "the silent link dropped")
    open_options(env)
    server_tab(env)
    assert not has_control(env, 1932), "no Server page while the link is down"
    server.accept_connections()
    relogin = wait_for(lambda: frames(server, 0x50), 90, "the re-login")
    assert relogin[0]["id"] == MASTER
    wait_for(lambda: [r for r in frames(server, 0x18) if r["t"] > relogin[0]["t"]], 20, "the login completed")
    assert ini_login_id(program) == MASTER, "the saved login is kept"
    close_options(env)


def slow_user_on_a_box(env, server, program, com_sim, screenshot):
    """The answer's message box stays up for longer than the reply time-out:
    the request is not sent again, and no second answer shows."""
    open_options(env)
    server_tab(env)
    click(env, 1912)  # "New account"
    assert dialog_texts(env, "Create ID", 10000) is not None
    set_text(env, 1950, MASTER, "Create ID")
    set_text(env, 1951, MASTER_PW, "Create ID")
    click(env, 1941, "Create ID")
    answer(env, "Create ID information", ID_YES)
    assert "Master ID Creating success." in " ".join(dialog_texts(env, "Lumovant") or [])
    shown_at = time.monotonic()
    wait_for(lambda: len([r for r in server.frames("rx") if r.get("byte") == 0x05 and r["t"] > shown_at]) >= 2, 60,
             "two keep-alives while the box is up")
    assert len(frames(server, 0x10)) == 1, "not sent again"
    assert "Master ID Creating success." in " ".join(answer(env, "Lumovant"))
    assert no_box(env, "Lumovant"), "no second answer"
    wait_status(env, "A master account was created.")
    close_options(env)


def command_for_a_window_without_a_port(env, server, program, com_sim, screenshot):
    """A run command for a registered window whose port went away: carried
    out nowhere, and still echoed."""
    server.add_account(MASTER, MASTER_PW, master=True)
    link, name = open_device(env, com_sim, 5)
    page_login(env, MASTER, MASTER_PW)
    close_options(env)
    deliver(env, "removal", "COM5")
    wait_for(lambda: [r for r in frames(server, 0x25, 1001) if r.get("opened") == 0], 15, "the window reported closed")
    assert name in " ".join(mdi_titles(env)), "the window stays"
    written = len(link.sim.read_log("rx"))
    assert server.send_command(1001, 1, 1, model=0x0101)
    echo = wait_for(lambda: frames(server, 0x40, 1001), 10, "the echo")
    assert bytes.fromhex(echo[0]["payload"]) == bytes([1, 1])
    assert len(link.sim.read_log("rx")) == written, "nothing reached the controller"
    del link


SERVER_FAULTS = {
    "stops reading": stops_reading,
    "stops reading while the program is held up": stops_reading_while_held_up,
    "answer longer than a fetch": long_answer_in_one_burst,
    "re-login with Options open": relogin_with_options_open,
    "slow user on a message box": slow_user_on_a_box,
    "command for a window without a port": command_for_a_window_without_a_port,
}


@pytest.mark.parametrize("fault", list(SERVER_FAULTS))
def test_peer_stalls_or_floods(wine_env, account_server, started, program, com_sim, screenshot, fault):
    wait_for(lambda: connections(account_server), 20, "the connection")
    SERVER_FAULTS[fault](wine_env, account_server, program, com_sim, screenshot)
