"""The configuration registers of the simulated PT controllers.

Groups A (0x11xx) and B (0x13xx), and register 3 also for the 0x22xx-0x23xx
series, start with:
  3, 4        two general settings (read by function 4, written by 6)
  5-28        six calibration temperatures, doubles in the PC's byte order
  95, 97      the digital inputs: mode, minutes (big-endian words)
  53, 67, 81  the digital outputs: function (word), value 1, value 2
              (doubles), minutes (word), temperature (double)
Everything is stored in the bank and read and written in place, except the
calibration writes: the program writes the temperature of its panel i to
29 + 4i, and the device takes it into its read slot 0, 2, 4, 1, 3, 5 for
i = 0..5, so that the next read of 5-28 shows it.
"""

import struct

from . import families

CALIBRATION_READ = 5
CALIBRATION_WRITE = 29
# The read slot a write to 29 + 4i lands in.
CALIBRATION_SLOT = (0, 2, 4, 1, 3, 5)
CALIBRATION_PRESET = (0.0, 100.0, 1.5, 98.5, -2.0, 102.0)

INPUT_REGISTERS = (95, 97)
OUTPUT_REGISTERS = (53, 67, 81)
INPUT_PRESET = ((0, 10), (2, 0))
OUTPUT_PRESET = ((3, 25.0, 0.0, 30, 40.0), (5, 20.0, 30.0, 90, 50.0), (6, 2.0, 0.0, 0, 0.0))


def _words(data):
    return list(struct.unpack(">%dH" % (len(data) // 2), data))


def output_words(function, value1, value2, minutes, temperature):
    return _words(struct.pack(">H", function) + struct.pack("<dd", value1, value2) + struct.pack(">H", minutes)
                  + struct.pack("<d", temperature))


def presets(model):
    """The bank values a PT controller of this model starts with."""
    bank = {}
    ab = families.in_ranges(model, families.PT_GROUP_A_CODES) or families.in_ranges(model, families.PT_GROUP_B_CODES)
    series = families.in_ranges(model, families.PT_SERIES_CODES) and model >= 0x2200
    if ab or series:
        bank[3] = 2
    if not ab:
        return bank
    bank[4] = 1
    for slot, value in enumerate(CALIBRATION_PRESET):
        for i, w in enumerate(families.f64_registers(value)):
            bank[CALIBRATION_READ + 4 * slot + i] = w
    for register, (mode, minutes) in zip(INPUT_REGISTERS, INPUT_PRESET):
        bank[register], bank[register + 1] = mode, minutes
    for register, block in zip(OUTPUT_REGISTERS, OUTPUT_PRESET):
        for i, w in enumerate(output_words(*block)):
            bank[register + i] = w
    return bank


def after_block_write(model, bank, start, values):
    """A function-16 write already stored in bank: a calibration write also lands in its read slot."""
    if not (families.in_ranges(model, families.PT_GROUP_A_CODES) or families.in_ranges(model, families.PT_GROUP_B_CODES)
            or families.in_ranges(model, families.PT_SERIES_CODES)):
        return
    offset = start - CALIBRATION_WRITE
    if len(values) != 4 or offset < 0 or offset % 4 or offset // 4 >= len(CALIBRATION_SLOT):
        return
    slot = CALIBRATION_SLOT[offset // 4]
    for i, w in enumerate(values):
        bank[CALIBRATION_READ + 4 * slot + i] = w & 0xFFFF
