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
    wait_for(lambda: menus_open(env) >= 1, 20, "the menu")
    entry, sub_entry = entries
    row = y + 14 + 23 * entry
    xdotool(env, "mousemove", x + 60, row)
    wait_for(lambda: menus_open(env) >= 2, 20, "the submenu")  # it opens after a pause
    # Into the submenu on the same row, then down to its entry.
    xdotool(env, "mousemove", x + 230, row)
    time.sleep(0.3)
    sub_row = row + sub_entry_offset(sub_entry)
    xdotool(env, "mousemove", x + 230, sub_row)
    time.sleep(0.3)
    xdotool(env, "click", 1)
    wait_for(lambda: menus_open(env) == 0, 20, "the menus to close")


def menus_open(env):
    """How many popup menus are on the screen (the menu class, #32768)."""
    r = wintool(env, "count-windows", "#32768")
    return int(r.stdout.strip() or 0) if r.returncode == 0 else 0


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
    """(window name, the simulated link) of a device window on COMcom, slave com."""
    link = com_sim(com=com, model=0x0101, slave=com)
    deliver(env, "arrival", "COM%d" % com)
    name = found_model_name(env)
    assert wintool(env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(env), 15, "the device window")
    return name, link


def status_replies(link, slave, start, end=None):
    """How many status replies (function 4 from slave) the simulator sent from start to end (None: now):
    each one a sample the graphs store, one column each."""
    prefix = "%02x04" % slave
    return sum(1 for r in link.sim.read_log("tx")
               if r["hex"].startswith(prefix) and start <= r["t"] and (end is None or r["t"] < end))


def wait_for_replies(link, slave, start, count, timeout=60):
    """Waits for count status replies sent since start: that many samples stored, however slow the machine."""
    wait_for(lambda: status_replies(link, slave, start) >= count, timeout, "%d samples" % count)


def move_panel_aside(env, screenshot, name, model_name):
    """Drags the front panel that opens with the window off the graphs, by its caption."""
    def panel_rect():
        r = wintool(env, "window-rect", model_name + " - Controller")
        return r if r.returncode == 0 else None

    # The panel opens with the window's first replies.
    r = wait_for(panel_rect, 60, "the front panel")
    screenshot(name)
    left, top, right, bottom = (int(v) for v in r.stdout.split())
    grab = (left + 40, top + 12)
    drag(env, grab, (grab[0] + 560, grab[1] + 430), steps=4)


def shot(screenshot, name):
    """The screen now, with the times (time.time()) before and after the picture was taken as .taken."""
    before = time.time()
    screen = Screen(screenshot(name))
    screen.taken = (before, time.time())
    return screen


def wait_for_screen(screenshot, name, predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        screen = shot(screenshot, name)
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
    name, link = open_device(wine_env, com_sim, 3)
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

    # The graph moves as samples arrive, one column each: by as many columns as samples came
    # between the pictures (a reply takes a moment to be stored and painted).
    end = line_end(screen, upper, PV)
    wait_for_replies(link, 3, screen.taken[1], 15)
    later = shot(screenshot, "graph-step.png")
    least = status_replies(link, 3, screen.taken[1], later.taken[0]) - 3
    most = status_replies(link, 3, screen.taken[0], later.taken[1]) + 3
    moved = line_end(later, upper, PV) - end
    assert least <= moved <= most, (least, moved, most)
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
    expected = upper.top + upper.height * (116 - value) / 102

    def zoomed_row(s):
        row = line_row(s, upper, x0, PV)
        return row is not None and abs(row - expected) <= 3 and row

    row1 = wait_for_screen(screenshot, "graph-zoomed.png", zoomed_row, 20,
                           "the zoomed curve (from row %s to %.1f)" % (row0, expected))[1]

    # Dragging up by 10 pixels moves the axis by a tenth of its range: the curve goes up.
    drag(wine_env, (upper.left + 300, upper.middle), (upper.left + 300, upper.middle - 10))

    def dragged_row(s):
        row = line_row(s, upper, x0, PV)
        return row is not None and abs((row1 - row) - upper.height / 10) <= 3

    wait_for_screen(screenshot, "graph-step.png", dragged_row, 20, "the curve a tenth higher than row %s" % row1)

    # The middle button places the readout cursor on sample 21: a yellow line at
    # the column and, at the plot's top left, the sample's values and time.
    xdotool(wine_env, "mousemove", upper.left + 20, upper.middle)
    xdotool(wine_env, "click", 2)
    wait_for_screen(screenshot, "graph-cursor.png",
                    lambda s: len(s.rows_of(upper.left + 20, CURSOR, upper.top, upper.bottom)) > upper.height // 2 and
                    s.count(CURSOR, upper.left + 25, upper.top, upper.left + 450, upper.top + 16) > 50,  # the readout
                    20, "the cursor and its readout")

    # The context menu opens where the right button went down, owner-drawn.
    at = (upper.left + 200, upper.top + 60)
    xdotool(wine_env, "mousemove", *at)
    xdotool(wine_env, "click", 3)
    menu = wait_for_screen(screenshot, "graph-menu.png",
                           lambda s: s.count(MENU_TEXT, at[0], at[1], at[0] + 190, at[1] + 70) > 10, 20,
                           "the menu text at the click")[0]
    # The right press hid the cursor and its readout.
    assert len(menu.rows_of(upper.left + 20, CURSOR, upper.top + 80, upper.bottom)) == 0
    xdotool(wine_env, "key", "Escape")
    wait_for(lambda: menus_open(wine_env) == 0, 20, "the menu to close")

    # "Zoom" (the first entry: the samples still fit) > "Default": the configured range again.
    choose(wine_env, at, (0, 0))

    def default_row(s):
        row = line_row(s, upper, x0, PV)
        return row is not None and abs(row - row0) <= 1

    wait_for_screen(screenshot, "graph-step.png", default_row, 20, "the curve back on row %s" % row0)
    assert mdi_titles(wine_env) == [name + " - 1"]


def test_dragging_scrolls_both_graphs_and_the_menu_moves_them(wine_env, com_sim, polling_10hz, screenshot):
    name, link = open_device(wine_env, com_sim, 4)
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
    scrolled = wait_for_screen(screenshot, "graph-scrolled.png",
                               lambda s: abs(line_end(s, upper, PV) - end - 40) <= 2, 20, "the scrolled graph")[0]
    assert abs(line_end(scrolled, lower, HEATING) - heating_end - 40) <= 2
    assert thumb_left(scrolled, upper) < thumb
    # It keeps its distance from the newest sample as samples arrive.
    wait_for_replies(link, 4, scrolled.taken[1], 20)
    later = Screen(screenshot("graph-step.png"))
    assert abs(line_end(later, upper, PV) - end - 40) <= 2

    # "Position Control" > "Go to the beginning": the oldest window, the line through the margin
    # and the thumb at the left end. (Like any window that looks back it then moves on by one
    # sample with each new one, so by the screenshot it starts a few samples later.)
    at = (upper.left + 60, upper.top + 40)
    choose(wine_env, at, (0, 0))
    wait_for_screen(screenshot, "graph-oldest.png",
                    lambda s: line_end(s, upper, PV) >= upper.right - 3 and
                    thumb_left(s, upper) <= upper.left + (upper.right - upper.left) // 8, 20, "the oldest window")
    # The command went to the graph, not to the main frame, where 10001 is the
    # Control List's TIMER and would open the timer panel.
    assert dialog_texts(wine_env, name + " - Timer", 1000) is None

    # "Position Control" > "Go to end": following the newest again, in both graphs.
    choose(wine_env, at, (0, 1))
    newest = wait_for_screen(screenshot, "graph-newest.png", lambda s: abs(line_end(s, upper, PV) - end) <= 2, 20,
                             "the newest window")[0]
    assert abs(line_end(newest, lower, HEATING) - heating_end) <= 2
    assert dialog_texts(wine_env, name + " - Timer", 500) is None

    # The slider's thumb dragged from the right end to the left end: the oldest window again.
    thumb = thumb_left(newest, upper)
    bar = upper.bottom + 22
    drag(wine_env, (thumb + 2, bar), (upper.left + 1, bar), steps=6)
    slid = wait_for_screen(screenshot, "graph-slid.png",
                           lambda s: thumb_left(s, upper) <= upper.left + (upper.right - upper.left) // 8, 20,
                           "the thumb at the left end")[0]
    assert line_end(slid, upper, PV) >= upper.right - 3
    assert line_end(slid, lower, HEATING) >= lower.right - 3


WM_SYSCOMMAND = 0x0112
SC_MINIMIZE = 0xF020
SC_RESTORE = 0xF120


def test_minimised_window_shows_the_newest_samples_when_restored(wine_env, com_sim, polling_5hz, screenshot):
    link = com_sim(com=5, model=0x0101, slave=5)
    deliver(wine_env, "arrival", "COM5")
    name = found_model_name(wine_env)
    assert wintool(wine_env, "press", "Equipment found", ID_YES).returncode == 0
    wait_for(lambda: mdi_titles(wine_env), 15, "the device window")
    move_panel_aside(wine_env, screenshot, "graph-step.png", name)

    screen, (upper, lower) = wait_for_screen(
        screenshot, "graph-step.png",
        lambda s: graphs_of(s) and line_end(s, graphs_of(s)[0], PV) and graphs_of(s), 20, "the graphs")
    end = line_end(screen, upper, PV)
    heating_end = line_end(screen, lower, HEATING)

    # Minimised while 15 samples come (3 s at 5 a second), the window draws
    # nothing of its graphs; restored, it shows every sample stored meanwhile.
    assert wintool(wine_env, "post-child", "Lumova", "Lumova.DeviceFrame", WM_SYSCOMMAND, SC_MINIMIZE, 0).returncode == 0
    minimised = wait_for_screen(screenshot, "graph-minimised.png", lambda s: graphs_of(s) is None, 20,
                                "the graphs to go")[0]
    wait_for_replies(link, 5, minimised.taken[1], 15)
    t2 = time.time()
    assert wintool(wine_env, "post-child", "Lumova", "Lumova.DeviceFrame", WM_SYSCOMMAND, SC_RESTORE, 0).returncode == 0
    restored, (upper2, lower2) = wait_for_screen(screenshot, "graph-restored.png", graphs_of, 20, "the graphs again")
    assert (upper2.left, upper2.top) == (upper.left, upper.top)
    # One column a sample; a reply takes a moment to be stored and painted.
    least = status_replies(link, 5, screen.taken[1], t2) - 3
    most = status_replies(link, 5, screen.taken[0], restored.taken[1]) + 3
    moved = line_end(restored, upper2, PV) - end
    assert least <= moved <= most, (least, moved, most)
    assert least <= line_end(restored, lower2, HEATING) - heating_end <= most
    assert mdi_titles(wine_env) == [name + " - 1"]
