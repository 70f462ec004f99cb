"""A private world for Wine programs: a display, a Wine prefix, a Wine server and a print queue of its own.

The end-to-end tier runs in parallel pytest-xdist workers and the Windows
tier in parallel ctest jobs; each worker (and each Windows test slot) lives in
a World made from one prepared template prefix:

  - an Xvfb display of its own (the server picks a free number itself);
  - a copy of the template prefix (no wineboot per world), so the COM port
    links under dosdevices, the registry and the files under C: are its own;
  - its own wineserver, kept warm for the world's life;
  - on request, its own CUPS-PDF queue under the one cupsd with its own output
    folder: PRINTER names it, and Wine takes that queue as its default printer.

World.env holds the variables that point a process into the world.
"""

import os
import re
import shutil
import signal
import subprocess
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
XRESOURCES = ROOT / "scripts" / "lib" / "xresources"
CUPS_PDF_CONF = Path("/etc/cups/cups-pdf.conf")


def _quiet(cmd, env=None, timeout=120):
    try:
        return subprocess.run(cmd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=timeout).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def start_display(log_path):
    """An Xvfb on a display number it picks itself: (process, ':N')."""
    read_end, write_end = os.pipe()
    with open(log_path, "wb") as log:
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as reader:
        # Xvfb writes the number once it listens; the pipe closes empty if it dies.
        while not number.endswith(b"\n"):
            chunk = reader.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        proc.kill()
        proc.wait()
        raise RuntimeError("Xvfb did not start: %s" % Path(log_path).read_text(errors="replace"))
    return proc, ":" + number.decode().strip()


class World:
    """World(base, template, name).start() ... stop(). base is emptied first and holds everything."""

    def __init__(self, base, template, name, printer=None, printer_model=None):
        self.base = Path(base)
        self.template = str(template)
        self.name = name
        self.tag = "%s-%d" % (re.sub(r"[^A-Za-z0-9_]", "_", name), os.getpid())
        self.printer = printer  # the queue whose settings this world's own queue copies
        self.printer_model = printer_model
        self.prefix = self.base / "wineprefix"
        self.print_out = self.base / "print-out"
        self.env = {}
        self.queue = None
        self._queue_conf = None
        self._xvfb = None

    def start(self):
        shutil.rmtree(self.base, ignore_errors=True)
        self.base.mkdir(parents=True)
        try:
            self._xvfb, display = start_display(self.base / "xvfb.log")
            # cp -a keeps the prefix's relative drive links and its time stamps
            # (a changed one would make Wine update the prefix all over again).
            subprocess.run(["cp", "-a", self.template, str(self.prefix)], check=True, timeout=600)
            (self.base / "tmp").mkdir()
            self.env = {
                "DISPLAY": display,
                "WINEPREFIX": str(self.prefix),
                "WINEDEBUG": os.environ.get("WINEDEBUG") or "-all",
                "WINEDLLOVERRIDES": os.environ.get("WINEDLLOVERRIDES") or "mscoree,mshtml=",
                "TMPDIR": str(self.base / "tmp"),
            }
            if XRESOURCES.is_file():
                self.env["XENVIRONMENT"] = str(XRESOURCES)
            # A warm server of its own for the world's life, and a first wine
            # command with this world's display: the desktop process started
            # with the first command serves every window after it.
            world_env = dict(os.environ, **self.env)
            _quiet(["wineserver", "-p"], env=world_env)
            _quiet(["wine", "reg", "query", r"HKCU\Software\Wine\X11 Driver"], env=world_env)
            if self.printer and self.printer_model:
                self._make_queue()
        except BaseException:
            self.stop()
            raise
        return self

    def _make_queue(self):
        if not CUPS_PDF_CONF.is_file():
            return
        self.print_out.mkdir(parents=True, exist_ok=True)
        self.print_out.chmod(0o1777)
        # cups-pdf:/NAME reads cups-pdf-NAME.conf: the same settings, another output folder.
        text = "".join(line for line in CUPS_PDF_CONF.read_text().splitlines(True)
                       if not re.match(r"^[#\s]*(Out|Label)\s", line))
        conf = CUPS_PDF_CONF.with_name("cups-pdf-%s.conf" % self.tag)
        conf.write_text(text + "Out %s\nLabel 2\n" % self.print_out)
        queue = "%s-%s" % (self.printer, self.tag)
        if not _quiet(["lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/" + self.tag, "-m", self.printer_model]):
            conf.unlink()
            return
        self.queue, self._queue_conf = queue, conf
        self.env.update(PRINTER=queue, LUMO_PRINTER=queue, LUMO_PRINT_OUT=str(self.print_out))

    def stop(self, keep_prefix=False):
        if self.prefix.exists():
            server_env = dict(os.environ, **dict(self.env, WINEPREFIX=str(self.prefix)))
            _quiet(["wineserver", "-k"], env=server_env, timeout=60)
            _quiet(["wineserver", "-w"], env=server_env, timeout=60)
        if self._xvfb is not None:
            if self._xvfb.poll() is None:
                self._xvfb.send_signal(signal.SIGTERM)
                try:
                    self._xvfb.wait(10)
                except subprocess.TimeoutExpired:
                    self._xvfb.kill()
                    self._xvfb.wait()
            self._xvfb = None
        if self.queue is not None:
            _quiet(["lpadmin", "-x", self.queue], timeout=60)
            self._queue_conf.unlink(missing_ok=True)
            self.queue = None
        if not keep_prefix:
            shutil.rmtree(self.prefix, ignore_errors=True)
