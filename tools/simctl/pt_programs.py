"""The stored programs of a simulated PT controller (groups A and B).

Written apart from the program's own code from the controller's register
map, so that a layout mistake cannot hide in both sides.

Ten program blocks follow each other from register 99: group A 87 registers
each (12 + 87p), group B 86 (13 + 86p). A block is a header (scheduler
code, first and last step as words; two temperatures as little-endian
doubles; a time in seconds as a little-endian u32; repeat count, first and
last repeat step as words), ten steps (temperature double, seconds u32,
code word) and, for group A, a parameter code word. Words are big-endian
registers; doubles and counters lie in the registers byte for byte in the
PC's order. Four digital-output time events follow program 10 (969 / 959,
5 registers each: a switch word and two u32 times); ten registers of run
information (five u32 times) sit at 1030 / 1020. The program number is at
989 / 979. Function 16 replaces any of them; function 4 reads them.

While the controller runs in program mode, ProgramRun moves the program
temperature toward the current step's target, counts the step and its
time, and holds while HOLD (1029 / 1019) is 1; 1028 / 1018 := 1 advances to
the next step.
"""

import struct
import time

HOLD_BIT = 0x2000  # program form r22: status byte 58 bit 5


def registers_of(data):
    return list(struct.unpack(">%dH" % (len(data) // 2), data))


def seeded_block(group_a, program):
    """Program p's seeded block: step k at 20 + 5k + p degrees, 60 (k + 1) s, code k % 5."""
    data = struct.pack(">HHH", program % 12, 1, 10)
    data += struct.pack("<dd", 40.0 + program, 2.0)
    data += struct.pack("<I", 600 * program)
    data += struct.pack(">HHH", 0 if program % 2 else 2, 1, 10)
    for k in range(10):
        data += struct.pack("<d", 20.0 + 5 * k + program) + struct.pack("<I", 60 * (k + 1)) + struct.pack(">H", k % 5)
    if group_a:
        data += struct.pack(">H", program % 6)
    return registers_of(data)


class Programs:
    def __init__(self, group_a):
        self.group_a = group_a
        self.size = 87 if group_a else 86
        self.base = 12 if group_a else 13
        self.number_register = 989 if group_a else 979
        self.event_register = 969 if group_a else 959
        self.info_register = 1030 if group_a else 1020
        self.hold_register = 1029 if group_a else 1019
        self.advance_register = 1028 if group_a else 1018

    def first(self, program):
        return self.base + self.size * program

    def defaults(self):
        regs = {}
        for p in range(1, 11):
            for i, value in enumerate(seeded_block(self.group_a, p)):
                regs[self.first(p) + i] = value
        for e in range(4):
            event = registers_of(struct.pack(">H", e % 2) + struct.pack("<II", 600 * (e + 1), 900 * (e + 1)))
            for i, value in enumerate(event):
                regs[self.event_register + 5 * e + i] = value
        info = registers_of(struct.pack("<5I", 3600, 5400, 60, 0, 0xFFFFFFFF))
        for i, value in enumerate(info):
            regs[self.info_register + i] = value
        regs[self.number_register] = 1
        return regs

    def block_bytes(self, bank, program):
        start = self.first(program)
        return struct.pack(">%dH" % self.size, *[bank.get(start + i, 0) for i in range(self.size)])

    def step(self, bank, program, k):
        """(temperature, seconds) of step k (0..9) of the stored block."""
        data = self.block_bytes(bank, program)
        at = 32 + 14 * k
        return struct.unpack("<d", data[at:at + 8])[0], struct.unpack("<I", data[at + 8:at + 12])[0]


class ProgramRun:
    """The running program: step, time in step, program temperature."""

    RATE = 2.0  # degrees per second toward the step's target

    def __init__(self, programs, clock=time.monotonic):
        self.programs = programs
        self.clock = clock
        self.running = False
        self.step = 0
        self.seconds = 0.0
        self.temperature = 0.0
        self.last = None

    def start(self, bank):
        self.running = True
        self.step = 0
        self.seconds = 0.0
        self.temperature = self.programs.step(bank, self.program(bank), 0)[0] - 10.0
        self.last = self.clock()

    def stop(self):
        self.running = False

    def program(self, bank):
        p = bank.get(self.programs.number_register, 1)
        return p if 1 <= p <= 10 else 1

    def advance(self):
        self.step = min(9, self.step + 1)
        self.seconds = 0.0

    def held(self, bank):
        return bank.get(self.programs.hold_register, 0) != 0

    def tick(self, bank):
        now = self.clock()
        dt = 0.0 if self.last is None else now - self.last
        self.last = now
        if not self.running or self.held(bank):
            return
        target, length = self.programs.step(bank, self.program(bank), self.step)
        delta = max(-self.RATE * dt, min(self.RATE * dt, target - self.temperature))
        self.temperature += delta
        self.seconds += dt
        if length and self.seconds >= length and self.step < 9:
            self.advance()

    def form(self, bank, regs):
        """Fills the program form's live registers: r0 number, r1-3 counters, r8-11 temperature, r17-18 time, r22 hold."""
        self.tick(bank)
        regs[0] = self.program(bank)
        regs[1] = self.step + 1 if self.running else 0
        regs[2] = 10
        regs[3] = 0
        if self.running:
            regs[8:12] = registers_of(struct.pack("<d", self.temperature))
            regs[17:19] = registers_of(struct.pack("<I", int(self.seconds)))
        regs[22] = (regs[22] & ~HOLD_BIT & 0xFFFF) | (HOLD_BIT if self.running and self.held(bank) else 0)
        return regs
