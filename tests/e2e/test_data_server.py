"""Lumovant's data-server link under Wine against tools/fake_dataserver.py on
127.0.0.1: the first address refused and the second taken, a login through
the test hook, presence and status reports of a simulated LED controller, a
remote stop carried out (the simulator's write log shows it), a command for a
device that is not open refused, and a server that falls silent survived.
"""

import socket
import subprocess
import sys
import time
from pathlib import Path

import pytest

from test_detection import deliver, found_model_name, started, wait_for  # noqa: F401
from winprobe import reg, wintool

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import fake_dataserver  # noqa: E402

KEY = r"HKCU\Software\Lumova\Lumovant"
LOGIN, PASSWORD = "lab@example.com", "pw123456"
LOCAL_OFF = "127.0.0.1:1"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@pytest.fixture
def data_server(wine_env):
    refused, taken = free_port(), free_port()
    server = fake_dataserver.FakeDataServer(refused, taken, refuse_first=True, keep_alive_s=5, max_seconds=300)
    server.add_account(LOGIN, PASSWORD, master=False)
    server.start()
    values = {"ServerAddress": "127.0.0.1:%d" % refused, "ServerHostName": "127.0.0.1:%d" % taken}
    for name, value in values.items():
        reg(wine_env, "add", KEY, "/v", name, "/t", "REG_SZ", "/d", value, "/f")
    reg(wine_env, "add", KEY, "/v", "TestHooks", "/t", "REG_DWORD", "/d", "1", "/f")
    yield server
    server.stop()
    # Back to the closed local port the test prefix keeps (never the
    # vendor's addresses).
    for name in values:
        reg(wine_env, "add", KEY, "/v", name, "/t", "REG_SZ", "/d", LOCAL_OFF, "/f")
    subprocess.run(["wine", "reg", "delete", KEY, "/v", "TestHooks", "/f"], env=wine_env, capture_output=True,
                   timeout=60, stdin=subprocess.DEVNULL)


def frames(server, command, device=None):
    return [r for r in server.frames("rx", command) if device is None or r["device"] == device]


def connections(server):
    return [r for r in server.log if r["dir"] == "ctl" and r.get("event") == "connected"]


@pytest.fixture
def linked(data_server, started):  # noqa: F811
    wait_for(lambda: connections(data_server), 20, "the program's connection")
    return data_server


def test_reports_and_remote_commands_over_the_link(wine_env, com_sim, linked, screenshot):
    server = linked
    assert connections(server)[0]["port"] == server.ports[0], "the second address is the one served"
    assert wintool(wine_env, "server-login", "Lumova", LOGIN, PASSWORD).returncode == 0
    wait_for(lambda: frames(server, 0x18), 15, "the login, version check and slave-list request")
    assert frames(server, 0x13)[0]["id"] == LOGIN
    assert frames(server, 0x19)[0]["version"].count(".") == 3

    # Status byte 40 bit 1 (the LED's run bit in the reports) preset in the
    # simulator's bank.
    link = com_sim(com=5, model=0x0101, slave=5, registers={4999 + 18: 0x0002})
    deliver(wine_env, "arrival", "COM5")
    found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", 6).returncode == 0
    presence = wait_for(lambda: frames(server, 0x25, 1001), 15, "the presence report")
    assert presence[0]["value"] == 0x0101 and presence[0]["opened"] == 1
    reports = wait_for(lambda: frames(server, 0x20, 1001)[2:], 20, "status reports")
    payload = bytes.fromhex(reports[-1]["payload"])
    assert payload.startswith(b"TR:") and b",TS:" in payload and len(payload) == 22, payload
    ts = payload[payload.index(b",TS:") + 4:][:2]
    assert int.from_bytes(ts, "big") == 3700, ts.hex()  # the simulator's set value, 37.00
    assert payload[3] == 1, "running"
    def events():
        return [bytes.fromhex(r["payload"]) for r in frames(server, 0x26, 1001)]
    # The run bit came up with the first status (run-state byte 3 bit 0), and
    # 2 s after the acknowledged presence the run state follows (byte 0).
    wait_for(lambda: bytes([0x80, 0, 0, 1]) in events() and bytes([0x84, 0, 0, 0]) in events(), 10,
             "the event reports")

    # A remote stop: written to the device's run register and echoed.
    assert server.send_command(1001, 1, 0, model=0x0101)
    stop = bytes([5, 6, 0x15, 0x7F, 0, 0])
    wait_for(lambda: [r for r in link.sim.read_log("rx") if bytes.fromhex(r["hex"])[:6] == stop], 10,
             "the run register write")
    wait_for(lambda: frames(server, 0x40, 1001), 5, "the echo")
    wait_for(lambda: bytes.fromhex(frames(server, 0x20, 1001)[-1]["payload"])[3] == 0, 10, "the stopped state reported")

    # No window 1005: nothing is carried out, nothing echoed. The stop sent again behind it is
    # read after it on the same link: once that is echoed, the 1005 command has had its turn.
    echoed = len(frames(server, 0x40, 1001))
    server.send_command(1005, 1, 1)
    assert server.send_command(1001, 1, 0, model=0x0101)
    wait_for(lambda: len(frames(server, 0x40, 1001)) > echoed, 10, "the echo of the command behind it")
    assert not frames(server, 0x40, 1005)
    screenshot("data-server-link.png")

    # Garbage and an oversized length are stepped over; the link stays up.
    server.send_garbage()
    before = len(frames(server, 0x20, 1001))
    wait_for(lambda: len(frames(server, 0x20, 1001)) > before + 1, 10, "reports after garbage")
    assert len(connections(server)) == 1

    # Silence: within 60 s the program drops the link, reconnects and logs in again.
    server.silent = True
    silent_at = time.monotonic()
    wait_for(lambda: len(connections(server)) >= 2, 90, "the reconnection")
    assert time.monotonic() - silent_at < 75
    relogin = wait_for(lambda: frames(server, 0x50), 15, "the re-login")
    assert relogin[0]["id"] == LOGIN
    wait_for(lambda: len(frames(server, 0x19)) >= 2, 15, "the version check again")
    after = len(frames(server, 0x20, 1001))
    wait_for(lambda: len(frames(server, 0x20, 1001)) > after + 1, 15, "reports again")


def test_split_replies_still_log_in(wine_env, linked):
    server = linked
    server.split = True
    assert wintool(wine_env, "server-login", "Lumova", LOGIN, PASSWORD).returncode == 0
    wait_for(lambda: frames(server, 0x18), 20, "the login road through single-byte replies")
    bad = wintool(wine_env, "server-login", "Lumova", LOGIN, "x" * 21)
    assert bad.returncode != 0, "a password longer than the field is refused"
