#!/usr/bin/python3
"""Simulated current-generation controller on a serial device; see simctl.server for the options."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from simctl.server import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
