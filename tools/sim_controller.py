#!/usr/bin/python3
"""Simulated controller on a serial device.

With --legacy-index N an old-generation controller (see simctl.legacy), otherwise a
current-generation one (see simctl.server for the options).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from simctl import legacy, server  # noqa: E402


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    if any(a == "--legacy-index" or a.startswith("--legacy-index=") for a in argv):
        return legacy.main(argv)
    return server.main(argv)


if __name__ == "__main__":
    sys.exit(main())
