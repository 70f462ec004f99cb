#!/usr/bin/python3
"""Looks at a screenshot for a trend curve: whether a graph has drawn samples yet.

    /usr/bin/python3 tools/screen.py has-curve SHOT.png [--colour R,G,B] [--columns N]

Exit status 0 when the picture holds a curve in the series colour (PV green of
the default graph settings unless --colour says otherwise) that runs through at
least N neighbouring columns (default 20) over the graphs' dark plot; 1 when it
does not; 2 when the picture cannot be read. One sample is one column, so N
columns are about N samples: enough to see a line, not yet a full chart.
Text in the series colour (the graph's header, the legend) does not count: its
strokes are short and broken by the gaps between letters.
"""

import argparse
import subprocess
import sys

PV = (0, 255, 0)
PLOT = (30, 30, 30)
GRID = (200, 200, 200)
NEAR_ROWS = 3  # a curve pixel has the plot within this many rows above or below


def read_ppm(path):
    """(width, height, RGB bytes row by row) of a picture file."""
    data = subprocess.run(["/usr/bin/convert", str(path), "-depth", "8", "ppm:-"], check=True,
                          capture_output=True, timeout=60).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # P6 width height maxval, blank separated
        while pos < len(data) and data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while end < len(data) and not data[end:end + 1].isspace():
            end += 1
        if end == pos:
            raise ValueError("%s: not a whole picture" % path)
        fields.append(data[pos:end])
        pos = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    if fields[0] != b"P6" or len(pixels) < width * height * 3:
        raise ValueError("%s: not a whole picture" % path)
    return width, height, pixels


def longest_curve(width, height, pixels, colour):
    """The most neighbouring columns joined by a line in colour over the plot."""
    def at(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    # Rows of each column that hold the colour with the plot close by.
    rows = [set() for _ in range(width)]
    pattern = bytes(colour)
    i = pixels.find(pattern)
    while i >= 0:
        if i % 3 == 0:
            x, y = (i // 3) % width, (i // 3) // width
            if any(0 <= y + d < height and at(x, y + d) in (PLOT, GRID) for d in range(-NEAR_ROWS, NEAR_ROWS + 1)):
                rows[x].add(y)
        i = pixels.find(pattern, i + 1)
    best = run = 0
    for x in range(width):
        # A line steps at most a few rows from one column to the next.
        joined = x > 0 and any(abs(a - b) <= 4 for a in rows[x] for b in rows[x - 1])
        run = run + 1 if rows[x] and joined else (1 if rows[x] else 0)
        best = max(best, run)
    return best


def main(argv=None):
    parser = argparse.ArgumentParser(prog="screen.py")
    sub = parser.add_subparsers(dest="command", required=True)
    curve = sub.add_parser("has-curve", help="exit 0 when the screenshot shows a trend curve")
    curve.add_argument("shot")
    curve.add_argument("--colour", default="%d,%d,%d" % PV, help="series colour R,G,B")
    curve.add_argument("--columns", type=int, default=20, help="neighbouring columns the curve needs")
    args = parser.parse_args(argv)
    try:
        colour = tuple(int(v) for v in args.colour.split(","))
        width, height, pixels = read_ppm(args.shot)
    except (ValueError, OSError, subprocess.SubprocessError) as e:
        print("screen.py: %s" % e, file=sys.stderr)
        return 2
    return 0 if longest_curve(width, height, pixels, colour) >= args.columns else 1


if __name__ == "__main__":
    sys.exit(main())
