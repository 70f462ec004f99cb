"""The trend graphs of a device window polling its simulated controller, under
Wine, looked at and driven as a user does: real pointer input through xdotool,
and what the screen shows read back from screenshots.

The graphs are found on the screen by their look: a white value axis with the
dark plot on its right and the grey frame on its left. The checks use the
series colours of the default GraphSetup.ini (PV green, SV red, HEATING
orange) and the graph's geometry: one sample per column from the value axis,
W = plot width - 60 columns for the newest samples, 60 more as a margin.
"""

import shutil
import subprocess
import time
from pathlib import Path

import pytest

from screen import read_ppm
from test_detection import deliver, found_model_name, mdi_titles, wait_for  # noqa: F401
from winprobe import dialog_texts, wait_for_window, wintool

ID_YES = 6

FRAME = (115, 123, 145)
PLOT = (30, 30, 30)
GRID = (200, 200, 200)
WHITE = (255, 255, 255)
PV = (0, 255, 0)
SV = (255, 50, 50)
HEATING = (255, 128, 0)
CURSOR = (255, 255, 0)
SLIDER_TRACK = (221, 236, 255)
SLIDER_THUMB = (86, 125, 204)
MENU_TEXT = (0, 31, 100)


# ---- The screen ---------------------------------------------------------------------------------

class Screen:
    """The pixels of one screenshot."""

    def __init__(self, path):
        self.width, self.height, self.pixels = read_ppm(path)
        self.path = path

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def rows_of(self, x, colour, top, bottom):
        return [y for y in range(top, bottom + 1) if self.at(x, y) == colour]

    def count(self, colour, left, top, right, bottom):
        return sum(1 for y in range(top, bottom) for x in range(left, right) if self.at(x, y) == colour)


class Plot:
    """One graph's plot area on the screen: the value axis at left, the X axis at bottom."""

    def __init__(self, left, top, right, bottom):
        self.left, self.top, self.right, self.bottom = left, top, right, bottom

    @property
    def height(self):
        return self.bottom - self.top

    @property
    def middle(self):
        return (self.top + self.bottom) // 2

    @property
    def visible(self):
        # W: one sample per column from the axis, 60 columns of margin at the right.
        return self.right - self.left - 60

    def __repr__(self):
        return "Plot(%d, %d, %d, %d)" % (self.left, self.top, self.right, self.bottom)


def bridged(screen, x, y, step):
    """Whether the axis at (x, y) goes on past a series line crossing it: a few pixels of
    another colour (never the frame's), then white again."""
    for d in range(1, 7):
        p = screen.at(x, y + step * d)
        if p == WHITE:
            return d > 1
        if p is None or p == FRAME:
            return False
    return False


def find_plots(screen):
    """The graphs' plot areas, top to bottom."""
    found = {}
    for y in range(0, screen.height, 5):
        for x in range(2, screen.width - 3):
            if screen.at(x, y) != WHITE or screen.at(x - 2, y) != FRAME or screen.at(x + 3, y) not in (PLOT, GRID):
                continue
            # The series start on the axis column and cross it: bridge short gaps.
            top = y
            while screen.at(x, top - 1) == WHITE or bridged(screen, x, top, -1):
                top -= 1
            bottom = y
            while screen.at(x, bottom + 1) == WHITE or bridged(screen, x, bottom, 1):
                bottom += 1
            if bottom - top < 40 or (x, top) in found:
                continue
            middle = (top + bottom) // 2
            right = x + 3
            while right < screen.width and screen.at(right, middle) != FRAME:
                right += 1
            found[(x, top)] = Plot(x, top, right, bottom)
    plots = sorted(found.values(), key=lambda p: p.top)
    # The axis is 2 pixels wide: keep one plot per place.
    unique = []
    for p in plots:
        if not any(abs(p.left - q.left) <= 2 and abs(p.top - q.top) <= 2 for q in unique):
            unique.append(p)
    return unique


def series_rows(screen, plot, x, colour):
    """Rows of column x inside the plot in the series colour, leaving out the legend's samples."""
    top = plot.top + 1 if x < plot.right - 105 else plot.top + 56
    return screen.rows_of(x, colour, top, plot.bottom - 1)


def line_row(screen, plot, x, colour):
    """The middle row of a series line in column x, or None."""
    rows = series_rows(screen, plot, x, colour)
    return (rows[0] + rows[-1]) / 2 if rows else None


def line_end(screen, plot, colour):
    """The rightmost column of the plot that holds the series colour, or None."""
    for x in range(plot.right + 2, plot.left, -1):
        if series_rows(screen, plot, x, colour):
            return x
    return None


def thumb_left(screen, plot):
    """The slider thumb's left edge below the plot, or None while there is no slider."""
    for y in range(plot.bottom + 15, plot.bottom + 32):
        xs = [x for x in range(plot.left, plot.right + 1) if screen.at(x, y) == SLIDER_THUMB]
        if xs and screen.at(plot.left + 1, y) in (SLIDER_TRACK, SLIDER_THUMB):
            return xs[0]
    return None


# ---- Pointer input ---------------------------------------------------------------------------

def xdotool(env, *args):
    subprocess.run(["xdotool", *map(str, args)], env=env, check=True, timeout=30, stdin=subprocess.DEVNULL)


def drag(env, start, end, steps=5, button=1):
    """Press at start, move in even steps to end, release: what a hand does."""
    (x0, y0), (x1, y1) = start, end
    xdotool(env, "mousemove", x0, y0)
    time.sleep(0.2)
    xdotool(env, "mousedown", button)
    time.sleep(0.2)
    for i in range(1, steps + 1):
        xdotool(env, "mousemove", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.15)
    xdotool(env, "mouseup", button)
    time.sleep(0.4)


def choose(env, at, entries):
    """Right-click at, open the submenu of the top menu's entry entries[0] (0-based, 23 pixels
    each), and click that submenu's entry entries[1]."""
    x, y = at
    xdotool(env, "mousemove", x, y)
    time.sleep(0.2)
    xdotool(env, "click", 3)
    time.sleep(0.8)
    entry, sub_entry = entries
    row = y + 14 + 23 * entry
    xdotool(env, "mousemove", x + 60, row)
    time.sleep(0.8)  # the submenu opens after a pause
    # Into the submenu on the same row, then down to its entry.
    xdotool(env, "mousemove", x + 230, row)
    time.sleep(0.3)
    sub_row = row + sub_entry_offset(sub_entry)
    xdotool(env, "mousemove", x + 230, sub_row)
    time.sleep(0.3)
    xdotool(env, "click", 1)
    time.sleep(0.8)


def sub_entry_offset(index):
    # As in "Position Control": two entries, a separator of 13 pixels, two entries.
    offsets = [0, 23, 23 + 23 + 13, 23 + 23 + 13 + 23]
    return offsets[index]


# ---- The program ---------------------------------------------------------------------------

def start_program(env, program, poll_ms):
    config = Path(program.folder) / "Config"
    config.mkdir(exist_ok=True)
    (config / "Setup.ini").write_bytes(b"[GENERAL]\r\nTIME_SPAN=%d\r\nTEMP_SCALE=0\r\n" % poll_ms)
    proc = program()
    assert wait_for_window(env, "Lumova"), "the main window never appeared"
    time.sleep(0.5)
    return proc


def stop_program(env, proc):
    if proc.poll() is None:
        wintool(env, "close", "Lumova")
        try:
            proc.wait(30)
        except subprocess.TimeoutExpired:
            pass


@pytest.fixture
def polling_5hz(wine_env, program):
    if not shutil.which("xdotool"):
        pytest.skip("xdotool is not installed (scripts/setup installs it)")
    proc = start_program(wine_env, program, 200)
    yield proc
    stop_program(wine_env, proc)


@pytest.fixture
def polling_10hz(wine_env, program):
    if not shutil.which("xdotool"):
        pytest.skip("xdotool is not installed (scripts/setup installs it)")
    proc = start_program(wine_env, program, 100)
    yield proc
    stop_program(wine_env, proc)


def open_device(env, com_sim, com):
    com_sim(com=com, model=0x0101, slave=com)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return name


def move_panel_aside(env, screenshot, name, model_name):
    """Drags the front panel that opens with the window off the graphs, by its caption."""
    screenshot(name)
    r = wintool(env, "window-rect", model_name + " - Controller")
    if r.returncode != 0:
        pytest.fail("the front panel is not on the screen")
    left, top, right, bottom = (int(v) for v in r.stdout.split())
    grab = (left + 40, top + 12)
    drag(env, grab, (grab[0] + 560, grab[1] + 430), steps=4)


def wait_for_screen(screenshot, name, predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        screen = Screen(screenshot(name))
        value = predicate(screen)
        if value:
            return screen, value
        if time.monotonic() > deadline:
            pytest.fail("timed out waiting for " + what)
        time.sleep(0.5)


def graphs_of(screen):
    plots = find_plots(screen)
    return plots if len(plots) == 2 else None


# ---- The tests -----------------------------------------------------------------------------

def test_running_graph_zooms_moves_its_axis_and_answers_its_menu(wine_env, com_sim, polling_5hz, screenshot):
    name = open_device(wine_env, com_sim, 3)
    time.sleep(2)
    move_panel_aside(wine_env, screenshot, "graph-step.png", name)

    # Both graphs, with the process value, the set value and the heating output.
    screen, (upper, lower) = wait_for_screen(
        screenshot, "graph-running.png",
        lambda s: graphs_of(s) and line_end(s, graphs_of(s)[0], PV) and graphs_of(s), 20, "the graphs")
    assert line_end(screen, upper, SV) is not None
    assert line_end(screen, lower, HEATING) is not None
    # The legend's title bar is lighter than the frame round it.
    legend = screen.at(upper.right - 90, upper.top - 8)
    assert legend is not None and legend[0] > FRAME[0] + 15, legend

    # The graph moves as samples arrive: 5 a second, one column each.
    end = line_end(screen, upper, PV)
    time.sleep(3)
    later = Screen(screenshot("graph-step.png"))
    moved = line_end(later, upper, PV) - end
    assert 5 <= moved <= 25, moved
    assert line_end(later, lower, HEATING) > line_end(screen, lower, HEATING)

    # An early sample's column: its value no longer changes.
    x0 = upper.left + 4
    row0 = line_row(later, upper, x0, PV)
    assert row0 is not None
    value = 150 - 170 * (row0 - upper.top) / upper.height

    # The wheel over the plot zooms in: -20..150 becomes 14..116.
    xdotool(wine_env, "mousemove", upper.left + 300, upper.middle)
    xdotool(wine_env, "click", 1)  # a click gives the device window the focus
    time.sleep(0.3)
    xdotool(wine_env, "click", 4)
    time.sleep(0.8)
    zoomed = Screen(screenshot("graph-zoomed.png"))
    row1 = line_row(zoomed, upper, x0, PV)
    expected = upper.top + upper.height * (116 - value) / 102
    assert row1 is not None and abs(row1 - expected) <= 3, (row0, row1, expected)

    # Dragging up by 10 pixels moves the axis by a tenth of its range: the curve goes up.
    drag(wine_env, (upper.left + 300, upper.middle), (upper.left + 300, upper.middle - 10))
    dragged = Screen(screenshot("graph-step.png"))
    row2 = line_row(dragged, upper, x0, PV)
    assert row2 is not None and abs((row1 - row2) - upper.height / 10) <= 3, (row1, row2)

    # The middle button places the readout cursor on sample 21: a yellow line at
    # the column and, at the plot's top left, the sample's values and time.
    xdotool(wine_env, "mousemove", upper.left + 20, upper.middle)
    xdotool(wine_env, "click", 2)
    time.sleep(0.8)
    cursor = Screen(screenshot("graph-cursor.png"))
    assert len(cursor.rows_of(upper.left + 20, CURSOR, upper.top, upper.bottom)) > upper.height // 2
    assert cursor.count(CURSOR, upper.left + 25, upper.top, upper.left + 450, upper.top + 16) > 50  # the readout

    # The context menu opens where the right button went down, owner-drawn.
    at = (upper.left + 200, upper.top + 60)
    xdotool(wine_env, "mousemove", *at)
    xdotool(wine_env, "click", 3)
    time.sleep(0.8)
    menu = Screen(screenshot("graph-menu.png"))
    assert menu.count(MENU_TEXT, at[0], at[1], at[0] + 190, at[1] + 70) > 10, "no menu text at the click"
    # The right press hid the cursor and its readout.
    assert len(menu.rows_of(upper.left + 20, CURSOR, upper.top + 80, upper.bottom)) == 0
    xdotool(wine_env, "key", "Escape")
    time.sleep(0.5)

    # "Zoom" (the first entry: the samples still fit) > "Default": the configured range again.
    choose(wine_env, at, (0, 0))
    restored = Screen(screenshot("graph-step.png"))
    row3 = line_row(restored, upper, x0, PV)
    assert row3 is not None and abs(row3 - row0) <= 1, (row0, row3)
    assert mdi_titles(wine_env) == [name + " - 1"]


def test_dragging_scrolls_both_graphs_and_the_menu_moves_them(wine_env, com_sim, polling_10hz, screenshot):
    name = open_device(wine_env, com_sim, 4)
    time.sleep(2)
    move_panel_aside(wine_env, screenshot, "graph-step.png", name)
    screen, (upper, lower) = wait_for_screen(screenshot, "graph-step.png", graphs_of, 20, "the graphs")

    # Past W + 100 samples (about 73 s at 10 a second: a device window is at
    # least 800 pixels wide) the slider shows under the upper graph, its thumb
    # at the right end.
    screen, thumb = wait_for_screen(screenshot, "graph-slider.png", lambda s: thumb_left(s, upper), 150,
                                    "the slider (%d samples)" % (upper.visible + 101))
    assert thumb >= upper.right - 20, (thumb, upper)
    end = line_end(screen, upper, PV)
    heating_end = line_end(screen, lower, HEATING)
    # Following the newest sample: the line ends at the last of the W columns.
    assert abs(end - (upper.left + upper.visible - 1)) <= 2, (end, upper)

    # Dragged 40 pixels to the right: 40 samples back, in both graphs; the
    # line now runs on into the margin with the samples after the window.
    drag(wine_env, (upper.left + 60, upper.middle), (upper.left + 100, upper.middle), steps=4)
    scrolled = Screen(screenshot("graph-scrolled.png"))
    assert abs(line_end(scrolled, upper, PV) - end - 40) <= 2
    assert abs(line_end(scrolled, lower, HEATING) - heating_end - 40) <= 2
    assert thumb_left(scrolled, upper) < thumb
    # It keeps its distance from the newest sample as samples arrive.
    time.sleep(2)
    later = Screen(screenshot("graph-step.png"))
    assert abs(line_end(later, upper, PV) - end - 40) <= 2

    # "Position Control" > "Go to the beginning": the oldest window, the line through the margin
    # and the thumb at the left end. (Like any window that looks back it then moves on by one
    # sample with each new one, so by the screenshot it starts a few samples later.)
    at = (upper.left + 60, upper.top + 40)
    choose(wine_env, at, (0, 0))
    oldest = Screen(screenshot("graph-oldest.png"))
    assert line_end(oldest, upper, PV) >= upper.right - 3
    assert thumb_left(oldest, upper) <= upper.left + (upper.right - upper.left) // 8
    # The command went to the graph, not to the main frame, where 10001 is the
    # Control List's TIMER and would open the timer panel.
    assert dialog_texts(wine_env, name + " - Timer", 1000) is None

    # "Position Control" > "Go to end": following the newest again, in both graphs.
    choose(wine_env, at, (0, 1))
    newest = Screen(screenshot("graph-newest.png"))
    assert abs(line_end(newest, upper, PV) - end) <= 2
    assert abs(line_end(newest, lower, HEATING) - heating_end) <= 2
    assert dialog_texts(wine_env, name + " - Timer", 500) is None

    # The slider's thumb dragged from the right end to the left end: the oldest window again.
    thumb = thumb_left(newest, upper)
    bar = upper.bottom + 22
    drag(wine_env, (thumb + 2, bar), (upper.left + 1, bar), steps=6)
    slid = Screen(screenshot("graph-slid.png"))
    assert thumb_left(slid, upper) <= upper.left + (upper.right - upper.left) // 8
    assert line_end(slid, upper, PV) >= upper.right - 3
    assert line_end(slid, lower, HEATING) >= lower.right - 3


WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120


# Counts samples against the clock over seconds: alone, after the parallel part.
@pytest.mark.alone
def test_minimised_window_shows_the_newest_samples_when_restored(wine_env, com_sim, polling_5hz, screenshot):
    link = com_sim(com=5, model=0x0101, slave=5)
    deliver(wine_env, "arrival", "COM5")
    name = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    time.sleep(2)
    move_panel_aside(wine_env, screenshot, "graph-step.png", name)

    def replies_before(t):
        # The status replies (function 4 from slave 5) the simulator sent before t.
        return sum(1 for r in link.sim.read_log("tx") if r["hex"].startswith("0504") and r["t"] < t)

    t0 = time.time()
    screen, (upper, lower) = wait_for_screen(
        screenshot, "graph-step.png",
        lambda s: graphs_of(s) and line_end(s, graphs_of(s)[0], PV) and graphs_of(s), 20, "the graphs")
    t1 = time.time()
    end = line_end(screen, upper, PV)
    heating_end = line_end(screen, lower, HEATING)

    # Minimised for 3 s (about 15 samples at 5 a second), the window draws
    # nothing of its graphs; restored, it shows every sample stored meanwhile.
    assert wintool(wine_env, "post-child", "Lumova", "Lumova.DeviceFrame", WM_SYSCOMMAND, SC_MINIMIZE, 0).returncode == 0
    time.sleep(0.5)
    assert graphs_of(Screen(screenshot("graph-minimised.png"))) is None
    time.sleep(2.5)
    t2 = time.time()
    assert wintool(wine_env, "post-child", "Lumova", "Lumova.DeviceFrame", WM_SYSCOMMAND, SC_RESTORE, 0).returncode == 0
    restored, (upper2, lower2) = wait_for_screen(screenshot, "graph-restored.png", graphs_of, 10, "the graphs again")
    t3 = time.time()
    assert (upper2.left, upper2.top) == (upper.left, upper.top)
    # One column a sample; a reply takes a moment to be stored and painted.
    least, most = replies_before(t2) - replies_before(t1) - 2, replies_before(t3) - replies_before(t0) + 1
    moved = line_end(restored, upper2, PV) - end
    assert least >= 10 and least <= moved <= most, (least, moved, most)
    assert least <= line_end(restored, lower2, HEATING) - heating_end <= most
    assert mdi_titles(wine_env) == [name + " - 1"]
