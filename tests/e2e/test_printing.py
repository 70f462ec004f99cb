"""Print preview and printing of a graph under Wine, to a real print queue.

A data log of 4000 samples (written with tools/logdecode.py) opens by
File > Open; "Print Preview" (command 10008) goes to its graph through the
window, as the context menu sends it. The default printer is the test
worker's own CUPS-PDF queue (tools/winworld.py: PRINTER names it for Wine), so
each printed page becomes a PDF file in the worker's own folder: one job per
page, each of one landscape page, looked at as PNGs.
"""

import math
import os
import subprocess
import time

import pytest

import logdecode
from test_data_logs import PASSWORD, answer_file_dialog
from test_detection import mdi_titles, started, wait_for  # noqa: F401
from winprobe import count_while_quiet, dialog_texts, window_state, wintool

ID_FILE_OPEN = 57601
WM_COMMAND = 0x111
ID_PRINT_PREVIEW = 10008
PREVIEW = "Print Preview"
ID_CLOSE, ID_PREVIOUS, ID_NEXT, ID_PRINT, ID_PRINT_ALL = 1000, 1001, 1002, 1003, 1004
ID_OK = 1
SAMPLES = 4000


def write_log(path, count=SAMPLES):
    # PV swings round the set value, so the pages differ from each other.
    records = [{"set_value": 3700, "present_value": int(3000 + 1500 * math.sin(k / 300.0)), "heating": k % 120,
                "time": [26, 3, 1 + k // 86400, k // 3600 % 24, k // 60 % 60, k % 60]} for k in range(count)]
    path.write_bytes(logdecode.encode(1001, 0x0101, records, PASSWORD))
    return path


def open_log_preview(env, tmp_path):
    log = write_log(tmp_path / "long.lmx")
    assert wintool(env, "command", "Lumova", ID_FILE_OPEN).returncode == 0
    answer_file_dialog(env, "Open", log)
    wait_for(lambda: mdi_titles(env), 20, "the loaded window")
    # The records are fed in while the loading progress dialog shows; it goes at the end.
    wait_for(lambda: window_state(env, "#32770") is None, 60, "the records loaded")
    post_preview(env)
    assert dialog_texts(env, PREVIEW, timeout_ms=15000) is not None, "no preview"


def post_preview(env):
    assert wintool(env, "post-child", "Lumova", "Lumova.GraphWnd", WM_COMMAND, ID_PRINT_PREVIEW, 0).returncode == 0


def press(env, button):
    # Posted: the presses are carried out in their order.
    assert wintool(env, "press", PREVIEW, button).returncode == 0


def pdf_pages(pdf):
    """(pages, width, height) of a PDF, the size as shown (its rotation applied)."""
    out = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True, timeout=60, check=True).stdout
    info = dict(line.split(":", 1) for line in out.splitlines() if ":" in line)
    w, h = (float(v) for v in info["Page size"].split("pts")[0].split("x"))
    if int(info.get("Page rot", "0").strip() or 0) % 180:
        w, h = h, w
    return int(info["Pages"]), w, h


def wait_pdfs(folder, count, timeout=90):
    looks = []

    def ready():
        # Written out whole: every file there and of the same size at two looks in a row.
        files = sorted(folder.glob("*.pdf"))
        looks.append([(f.name, f.stat().st_size) for f in files])
        return (len(files) >= count and all(size > 0 for _, size in looks[-1]) and looks[-2:] == [looks[-1]] * 2
                and files)
    return wait_for(ready, timeout, "%d PDF files" % count)


def render(pdf, name):
    target = os.path.join(os.environ.get("LUMO_ARTIFACTS") or str(pdf.parent), name)
    subprocess.run(["pdftoppm", "-r", "60", "-png", "-singlefile", str(pdf), target], check=True, timeout=120)
    return target + ".png"


def test_preview_pages_and_prints_each_page_as_a_landscape_job(wine_env, started, tmp_path, screenshot,
                                                               pdf_printer):
    open_log_preview(wine_env, tmp_path)
    screenshot("print-preview-page1.png")
    press(wine_env, ID_NEXT)
    press(wine_env, ID_NEXT)
    screenshot("print-preview-page3.png")
    press(wine_env, ID_PREVIOUS)

    # "Print": the shown page, one job.
    press(wine_env, ID_PRINT)
    first = wait_pdfs(pdf_printer, 1)
    assert len(first) == 1
    # "Print All": three more jobs, one per page.
    press(wine_env, ID_PRINT_ALL)
    files = wait_pdfs(pdf_printer, 4, timeout=180)
    assert len(files) == 4, files
    for n, pdf in enumerate(files):
        pages, w, h = pdf_pages(pdf)
        assert pages == 1, pdf
        assert w > h, "%s is not landscape: %s x %s" % (pdf, w, h)
        render(pdf, "printed-%d" % n)

    # A second "Print Preview" shows the one already open.
    def dialogs():
        return int(wintool(wine_env, "count-windows", "#32770").stdout.strip())

    # The command is posted before the window is asked twice to answer: by then it has been handled.
    assert count_while_quiet(wine_env, dialogs, 1.5, post=lambda: post_preview(wine_env)) == 0
    assert started.poll() is None


def test_without_a_printer_the_preview_says_so(wine_env, program, tmp_path, screenshot, pdf_printer):
    # This program alone finds no print system: its CUPS server address leads
    # nowhere and it has no printcap, so Wine lists no printer for it. The
    # queues themselves stay, for the other cases running meanwhile.
    no_printers = dict(wine_env, CUPS_SERVER=str(tmp_path / "no-cups-here.sock"), PRINTCAP="/dev/null")
    no_printers.pop("PRINTER", None)
    proc = None
    try:
        proc = program(env=no_printers)
        wait_for(lambda: (window_state(wine_env, "Lumova") or (False,))[0], 60, "the main window shown")
        open_log_preview(wine_env, tmp_path)
        press(wine_env, ID_PRINT)
        texts = dialog_texts(wine_env, "ERROR", timeout_ms=20000)
        assert texts and "The printer is not installed." in texts, texts
        screenshot("print-no-printer.png")
        assert wintool(wine_env, "press", "ERROR", ID_OK).returncode == 0
        time.sleep(1)
        assert proc.poll() is None
    finally:
        if proc and proc.poll() is None:
            wintool(wine_env, "close", "Lumova")
            try:
                proc.wait(30)
            except subprocess.TimeoutExpired:
                pass
    assert not list(pdf_printer.glob("*.pdf"))
