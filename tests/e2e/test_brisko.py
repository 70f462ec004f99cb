"""Brisko under Wine against python's http.server on 127.0.0.1: the update pass, its refusals, the ways the
server or the update-info file can fail, the start of the chosen program and the single instance."""

import hashlib
import os
import re
import shutil
import socket
import subprocess
import sys
import time
from pathlib import Path

import pytest

from conftest import artifacts_dir, copy_program
from winprobe import dialog_texts, reg, wintool

IDOK, IDYES, IDNO = 1, 6, 7
TITLE = "Korvanta Starter"
VENDOR_KEY = r"HKLM\SOFTWARE\Wow6432Node\KORVANTA"
# The server settings an elevated updater trusts: HKLM, in the 32-bit view (the shipped build's).
SETTINGS_KEY = r"HKLM\SOFTWARE\Wow6432Node\Brisko\Brisko"
# The user's own key: any program of the user can write it, so nothing there may steer the updater.
USER_KEY = r"HKCU\Software\Brisko\Brisko"


def sha1(data):
    return hashlib.sha1(data).hexdigest()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class UpdateServer:
    """python -m http.server on 127.0.0.1 serving root; its request log is kept."""

    def __init__(self, root, log_path):
        self.root, self.log_path, self.port = root, log_path, free_port()
        self.proc = None

    def start(self):
        self.log = open(self.log_path, "wb")
        self.proc = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(self.port)],
                                     cwd=self.root, stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", self.port), 0.2).close()
                return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("the update server did not start")

    def requests(self):
        self.log.flush()
        text = Path(self.log_path).read_text(errors="replace")
        return re.findall(r'"GET (\S+) HTTP/1\.[01]" (\d+)', text)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.log.close()


class Install:
    """C:\\Korvanta under the prefix: Lumovant (program, updater, settings) and a second program, Akvila."""

    def __init__(self, env):
        self.env = env
        self.root = Path(env["WINEPREFIX"]) / "drive_c" / "Korvanta"
        shutil.rmtree(self.root, ignore_errors=True)
        self.lumovant = copy_program(env["LUMO_BIN"], self.root / "Lumovant").parent
        self.brisko = (Path(env["LUMO_BIN"]) / "Brisko.exe").read_bytes()
        (self.lumovant / "Brisko.exe").write_bytes(self.brisko)
        (self.lumovant / "Config").mkdir()
        (self.lumovant / "Config" / "Setup.ini").write_text("[GENERAL]\r\nVERSION=1.0.0.1\r\n")
        self.akvila = self.root / "Akvila"
        self.akvila.mkdir()
        (self.akvila / "readme.txt").write_bytes(b"akvila readme\n")
        subprocess.run(["wine", "reg", "delete", VENDOR_KEY, "/f"], env=env, capture_output=True, timeout=60,
                       stdin=subprocess.DEVNULL)
        reg(env, "add", VENDOR_KEY + r"\Lumovant", "/v", "Path", "/t", "REG_SZ", "/d", r"C:\Korvanta\Lumovant", "/f")
        reg(env, "add", VENDOR_KEY + r"\Akvila", "/v", "Path", "/t", "REG_SZ", "/d", r"C:\Korvanta\Akvila", "/f")

    def point_at(self, numeric, host, key=SETTINGS_KEY):
        reg(self.env, "add", key, "/v", "ServerAddress", "/t", "REG_SZ", "/d", numeric, "/f")
        reg(self.env, "add", key, "/v", "ServerHostName", "/t", "REG_SZ", "/d", host, "/f")

    def forget_user_settings(self):
        for name in ("ServerAddress", "ServerHostName"):
            subprocess.run(["wine", "reg", "delete", USER_KEY, "/v", name, "/f"], env=self.env, capture_output=True,
                           timeout=60, stdin=subprocess.DEVNULL)


@pytest.fixture
def brisko(wine_env, tmp_path):
    """(install, server, start): a fresh install folder, a server on its own folder, and start() -> Popen of the
    installed Brisko.exe. Everything started here is ended at teardown."""
    install = Install(wine_env)
    www = tmp_path / "www"
    (www / "updateinfo").mkdir(parents=True)
    (www / "update").mkdir()
    server = UpdateServer(www, tmp_path / "server.log")
    server.start()
    # Never the vendor's default addresses: the tests talk to 127.0.0.1 only.
    install.point_at("127.0.0.1:%d" % server.port, "127.0.0.1:%d" % server.port)
    started = []

    def start():
        out = open(artifacts_dir() / ("brisko-%d.out" % len(started)), "wb")
        exe = install.lumovant / "Brisko.exe"
        proc = subprocess.Popen(["wine", str(exe)], env=wine_env, cwd=str(exe.parent), stdout=out,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        started.append((proc, out))
        return proc

    yield install, server, www, start
    for proc, out in started:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        out.close()
    wintool(wine_env, "close", "Lumova")
    install.forget_user_settings()
    server.stop()


def controls(env):
    r = wintool(env, "list-controls", TITLE)
    texts = {}
    for line in r.stdout.splitlines():
        parts = line.split("\t")
        if len(parts) == 3:
            texts.setdefault(parts[0], parts[2])
    return texts


def rows(env):
    return [tuple(line.split("\t")) for line in wintool(env, "list-items", TITLE, 1000).stdout.splitlines()]


def wait_for(predicate, timeout=45.0, what="condition"):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.3)
    pytest.fail("timed out waiting for " + what)


def write_info(www, programs):
    """programs: {name: [(file_path, file_name, size, sha1)]}"""
    body = ['<?xml version="1.0" encoding="UTF-8"?>', "<korvanta>"]
    for name, files in programs.items():
        body.append('  <software_info name="%s" version="1.0.0.2" time="2024-05-01" desc="%s release&#10;line 2">'
                    % (name, name))
        for path, fname, size, digest in files:
            body.append('    <fileInfo file_name="%s" file_path="%s" file_size="%s" file_sha1="%s"/>'
                        % (fname, path, size, digest))
        body.append("  </software_info>")
    body.append("</korvanta>")
    (www / "updateinfo" / "swinfo.xml").write_text("\n".join(body) + "\n")


def serve(www, rel, data):
    target = www / "update" / "LUMOVANT" / rel
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)


def test_update_pass_fetches_what_changed_and_start_hands_over_the_updater(wine_env, brisko, screenshot):
    install, server, www, start = brisko
    lum = install.lumovant
    (lum / "notes.txt").write_bytes(b"old notes\n")
    (lum / "tampered.txt").write_bytes(b"original\n")
    (lum / "old.log").write_bytes(b"stale log\n")
    new_notes, deep = b"new notes\n", b"\x00\x01deep file" * 100
    new_brisko = install.brisko + bytes(range(16))
    serve(www, "notes.txt", new_notes)
    serve(www, "plugins/deep/new.bin", deep)
    serve(www, "Brisko.exe", new_brisko)
    serve(www, "tampered.txt", b"evil content\n")
    write_info(www, {
        "Lumovant": [
            ("\\", "notes.txt", len(new_notes), sha1(new_notes)),
            ("\\plugins\\deep\\", "new.bin", len(deep), sha1(deep)),
            ("\\Config\\", "Setup.ini", 10, sha1(b"other")),
            ("\\", "Brisko.exe", len(new_brisko), sha1(new_brisko)),
            ("\\", "tampered.txt", 13, sha1(b"what was published\n")),
            ("\\", "missing.txt", 5, sha1(b"gone\n")),
            ("\\..\\", "x", 1, sha1(b"x")),
            ("\\", "nul.txt", 1, sha1(b"n")),
            ("\\", "old.log", 0, ""),
        ],
        "Akvila": [("\\", "readme.txt", 14, sha1(b"akvila readme\n"))],
    })
    setup_before = (lum / "Config" / "Setup.ini").read_bytes()

    proc = start()
    texts = dialog_texts(wine_env, "UPDATE", 60000)
    assert texts and "New update available" in texts[0]
    assert wintool(wine_env, "press", "UPDATE", IDYES).returncode == 0
    wait_for(lambda: controls(wine_env).get("1301") == "Update Complete", what="Update Complete")
    screenshot("brisko-update-complete.png")

    assert rows(wine_env)[:2] == [("Akvila", "complete.."), ("Lumovant", "complete..")]
    assert not (lum / "swinfo.xml").exists()
    assert (lum / "notes.txt").read_bytes() == new_notes
    assert (lum / "plugins" / "deep" / "new.bin").read_bytes() == deep
    assert (lum / "tmp" / "Brisko.exe").read_bytes() == new_brisko
    assert (lum / "Brisko.exe").read_bytes() == install.brisko
    assert (lum / "Config" / "Setup.ini").read_bytes() == setup_before
    assert (lum / "tampered.txt").read_bytes() == b"original\n"
    assert not (lum / "missing.txt").exists()
    assert not (lum / "old.log").exists()
    assert not (install.root / "x").exists() and not (lum / "nul.txt").exists()
    assert not list(lum.rglob("*.~dl")), "a temporary download was left behind"
    requested = dict(server.requests())
    assert requested == {
        "/updateinfo/swinfo.xml": "200",
        "/update/LUMOVANT/notes.txt": "200",
        "/update/LUMOVANT/plugins/deep/new.bin": "200",
        "/update/LUMOVANT/Brisko.exe": "200",
        "/update/LUMOVANT/tampered.txt": "200",
        "/update/LUMOVANT/missing.txt": "404",
    }

    # Start opens the program last checked; the program then puts the staged updater in place.
    assert wintool(wine_env, "press", TITLE, 1202).returncode == 0
    assert proc.wait(30) == 0
    assert started_by_the_shell(wine_env) == "explorer.exe"
    wait_for(lambda: not (lum / "tmp" / "Brisko.exe").exists(), 20, "the updater hand-over")
    assert (lum / "Brisko.exe").read_bytes() == new_brisko


@pytest.mark.parametrize("closed_first", [False, True], ids=["declined", "closed under the question"])
def test_declining_the_update_leaves_every_file(wine_env, brisko, closed_first):
    install, server, www, start = brisko
    serve(www, "notes.txt", b"new\n")
    write_info(www, {"Lumovant": [("\\", "notes.txt", 4, sha1(b"new\n"))]})
    proc = start()
    assert dialog_texts(wine_env, "UPDATE", 60000)
    if closed_first:
        # Closed from outside while the question's loop runs: Brisko ends
        # once the question is answered, with nothing fetched or written,
        # and no crash on the way.
        assert wintool(wine_env, "press", TITLE, 1200).returncode == 0
        time.sleep(1.0)
    assert wintool(wine_env, "press", "UPDATE", IDNO).returncode == 0
    if not closed_first:
        wait_for(lambda: controls(wine_env).get("1301") == "Cancel Update", what="Cancel Update")
        assert controls(wine_env).get("1300") == ""
    assert not (install.lumovant / "notes.txt").exists()
    assert [p for p, _ in server.requests()] == ["/updateinfo/swinfo.xml"]
    if not closed_first:
        assert wintool(wine_env, "press", TITLE, 1200).returncode == 0
    assert proc.wait(30) == 0
    assert wintool(wine_env, "find-dialog", "Program Error", 300).returncode != 0


def started_by_the_shell(env):
    """Lumovant's window is up, and its process was started by the desktop's shell, not by the elevated updater.
    (Under Wine that shell is explorer.exe, the desktop's process; Wine has no elevated token to compare.)"""
    wait_for(lambda: wintool(env, "window-exists", "Lumova").returncode == 0, what="Lumovant's window")
    return wintool(env, "parent-exe", "Lumova").stdout.strip().lower()


def click_row(env, row):
    left, top, _, _ = map(int, wintool(env, "window-rect", TITLE).stdout.split())
    # Rows of 25 pixels lie under the 25-pixel header of the list at (26, 89).
    subprocess.run(["xdotool", "mousemove", str(left + 70), str(top + 89 + 25 + 25 * row + 12), "click", "1"],
                   env=env, check=True, timeout=30)


@pytest.mark.parametrize("fault", ["server down", "swinfo 404", "closed during the start"])
def test_without_the_update_info_the_programs_still_start(wine_env, brisko, screenshot, fault):
    install, server, www, start = brisko
    if fault in ("server down", "closed during the start"):
        dead = "127.0.0.1:%d" % free_port()
        install.point_at(dead, dead)
    # (the 404 case: the server runs, but has no updateinfo/swinfo.xml)
    proc = start()
    wait_for(lambda: controls(wine_env).get("1300") == "Do not want to communicate with the server.",
             what="the server failure")
    assert rows(wine_env)[:2] == [("Akvila", "Failed..."), ("Lumovant", "Failed...")]
    if fault == "swinfo 404":
        assert server.requests() == [("/updateinfo/swinfo.xml", "404")] * 2  # numeric address, then host name
    assert not (install.lumovant / "swinfo.xml").exists()
    screenshot("brisko-%s.png" % fault.replace(" ", "-"))
    click_row(wine_env, 1)  # Lumovant
    time.sleep(0.5)
    assert wintool(wine_env, "press", TITLE, 1202).returncode == 0
    if fault == "closed during the start":
        # Start waits a second with the messages running: the close key
        # pressed meanwhile ends Brisko without starting the program.
        assert wintool(wine_env, "press", TITLE, 1200).returncode == 0
        assert proc.wait(30) == 0
        time.sleep(3.0)
        assert wintool(wine_env, "window-exists", "Lumova").returncode != 0, "the program started after the close"
        return
    assert proc.wait(30) == 0
    assert started_by_the_shell(wine_env) == "explorer.exe"


CAP = 8 * 1024 * 1024  # the most the reader takes, and the most the updater downloads of the list
TOO_LARGE = "The server's update list is too large (over 8 MiB)."


def write_big_info(www, size, files):
    """A valid list of `size` bytes: other programs first, then Lumovant with files [(path, name, data)]."""
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<korvanta>\n'
    tail = ('<software_info name="Lumovant" version="2" time="t" desc="big list">\n'
            + "".join('<fileInfo file_name="%s" file_path="%s" file_size="%d" file_sha1="%s"/>\n'
                      % (name, path, len(data), sha1(data)) for path, name, data in files)
            + "</software_info>\n</korvanta>\n")
    lines, used, n = [], len(head) + len(tail), 0
    while True:
        line = '<software_info name="P%07d" version="1" time="t" desc="d"/>\n' % n
        if used + len(line) > size:
            break
        lines.append(line)
        used += len(line)
        n += 1
    body = (head + "".join(lines) + " " * (size - used) + tail).encode()
    assert len(body) == size
    (www / "updateinfo" / "swinfo.xml").write_bytes(body)


def update_or_prompt(env):
    return controls(env).get("1301") == "Update Complete" or dialog_texts(env, "UPDATE", 200) is not None


# The update server, or whoever can steer the updater to one, plays against it. For each: what the window must
# do, and proof that nothing was replaced that should not be.
@pytest.mark.parametrize("case", ["settings in HKCU", "list of 8 MiB", "list over the cap"])
def test_a_hostile_update_server(wine_env, brisko, tmp_path, screenshot, case):
    install, server, www, start = brisko
    lum = install.lumovant
    (lum / "notes.txt").write_bytes(b"old notes\n")
    new_notes = b"new notes\n"
    serve(www, "notes.txt", new_notes)

    if case == "settings in HKCU":
        # Any program of the user can write HKCU: a server named there must never be asked.
        evil_www = tmp_path / "evil"
        (evil_www / "updateinfo").mkdir(parents=True)
        evil_notes = b"evil notes\n"
        target = evil_www / "update" / "LUMOVANT" / "notes.txt"
        target.parent.mkdir(parents=True)
        target.write_bytes(evil_notes)
        write_info(evil_www, {"Lumovant": [("\\", "notes.txt", len(evil_notes), sha1(evil_notes))]})
        evil = UpdateServer(evil_www, tmp_path / "evil.log")
        evil.start()
        try:
            install.point_at("127.0.0.1:%d" % evil.port, "127.0.0.1:%d" % evil.port, key=USER_KEY)
            write_info(www, {"Lumovant": [("\\", "notes.txt", 10, sha1(b"old notes\n"))]})
            proc = start()
            wait_for(lambda: update_or_prompt(wine_env), 60, "the end of the pass or its question")
            assert evil.requests() == [], "the updater asked the server named in HKCU"
        finally:
            evil.stop()
        assert controls(wine_env).get("1301") == "Update Complete"
        assert [p for p, _ in server.requests()] == ["/updateinfo/swinfo.xml"]
        assert (lum / "notes.txt").read_bytes() == b"old notes\n"
    elif case == "list of 8 MiB":
        write_big_info(www, CAP, [("\\", "notes.txt", new_notes)])
        proc = start()
        # The whole list is read (Lumovant comes last in it) while the window keeps answering.
        assert dialog_texts(wine_env, "UPDATE", 120000), "no update question for the last program of the list"
        assert controls(wine_env).get("1300") is not None
        assert wintool(wine_env, "press", "UPDATE", IDYES).returncode == 0
        wait_for(lambda: controls(wine_env).get("1301") == "Update Complete", 120, "Update Complete")
        assert (lum / "notes.txt").read_bytes() == new_notes
    else:
        write_big_info(www, CAP + 1024, [("\\", "notes.txt", new_notes)])
        proc = start()
        wait_for(lambda: controls(wine_env).get("1300") == TOO_LARGE, 60, "the too-large message")
        screenshot("brisko-list-too-large.png")
        assert rows(wine_env)[:2] == [("Akvila", "Failed..."), ("Lumovant", "Failed...")]
        assert [p for p, _ in server.requests()] == ["/updateinfo/swinfo.xml"] * 2  # numeric address, then host
        assert (lum / "notes.txt").read_bytes() == b"old notes\n"
        assert not (lum / "swinfo.xml").exists() and not list(lum.rglob("*.~dl"))
    assert not list(lum.rglob("*.~dl")), "a temporary download was left behind"
    assert wintool(wine_env, "press", TITLE, 1200).returncode == 0
    assert proc.wait(30) == 0


def test_a_malformed_update_info_file_ends_with_the_box_and_255(wine_env, brisko):
    install, server, www, start = brisko
    (www / "updateinfo" / "swinfo.xml").write_text("<korvanta>\n<software_info name='Lumovant'></x>\n</korvanta>\n")
    proc = start()
    texts = dialog_texts(wine_env, "XML Parsing error", 60000)
    assert texts is not None
    body = "\n".join(texts)
    assert "Error: Unmatched end tag" in body and "At line 2, column 36." in body
    assert wintool(wine_env, "press", "XML Parsing error", IDOK).returncode == 0
    assert proc.wait(30) == 255


def test_a_second_brisko_is_refused(wine_env, brisko):
    install, server, www, start = brisko
    write_info(www, {})
    first = start()
    wait_for(lambda: wintool(wine_env, "window-rect", TITLE).returncode == 0, 90, "the first window")
    second = start()
    # The refusal is the second process's state: its box shows while it runs. A start on busy
    # cores can take long, so the wait ends with the box, or with the second process's end.
    def refusal():
        texts = dialog_texts(wine_env, "ERROR", 2000)
        if texts is None and second.poll() is not None:
            pytest.fail("the second Brisko ended (code %d) without its box" % second.returncode)
        return texts

    texts = wait_for(refusal, 120, "the second Brisko's refusal")
    assert "Brisko is already running." in texts, texts
    assert wintool(wine_env, "press", "ERROR", IDOK).returncode == 0
    assert second.wait(30) == 0
    assert first.poll() is None
    assert wintool(wine_env, "press", TITLE, 1200).returncode == 0
    assert first.wait(30) == 0
