"""Simulated controllers: test peers that talk to the programs over a serial line.

They are written apart from the programs' own code on purpose (the CRC, the
framing and the register model are all implemented here again), so that one
mistake cannot hide on both sides of a test.

Modules:
  rtu      CRC-16 and the Modbus RTU request framer
  device   register model and the Modbus function handlers
  families the families' status poll blocks and the live state behind them
  faults   fault switches and the control file that sets them
  server   the serial loop and the command line (``python3 -m simctl``)

Control channel for faults
--------------------------
A simulator started with ``--control FILE`` polls FILE (every loop turn, at
most 50 ms apart, and again before each request it answers). The file holds
one JSON object::

    {"seq": 3, "faults": {"silence": false, "bad_crc": false, "exception": null,
                          "split_gap_ms": null, "split_at": null, "delay_ms": 0,
                          "drop_next": 0, "match_function": null, "match_start": null,
                          "noise": null, "flip_count": null, "reply_address": null,
                          "times": null}}

Keys left out of "faults" take the defaults above. A file whose "seq" differs
from the last one applied replaces the whole fault set, and the simulator logs
``{"dir": "ctl", "seq": N, "faults": {...}}`` (or ``"error"`` for a file it
could not use, keeping the previous faults). With "times" set the faults
touch only that many replies to matching requests; the simulator then logs
``{"dir": "ctl", "seq": N, "event": "lapsed"}`` and answers cleanly. Writers replace the file
atomically (write a temporary file, then rename), which is what
``faults.write_control`` does; ``harness.SimulatedController.set_fault`` also
waits for the acknowledgement, so the next request sees the new faults.
"""
