"""The families of current-generation controllers: what their status poll reads.

A controller keeps a small live state (LiveState): a set value, a process
value that moves toward it at a fixed rate while the controller runs (and
back toward where it started while it is stopped), a run flag, a heating
output and the seconds it has been running. A family (Family) says where the
program polls it and turns that state into the registers of its status block;
function-6 writes to its run registers start and stop it, and writes to its
set-value registers change the set value.

Byte orders inside the big-endian register stream: doubles, floats and 32-bit
counters travel in the PC's little-endian order, their first byte being the
high byte of their first register; plain numbers and status words are
big-endian registers. Registers of a block that the state does not model keep
the bank's values, so a test can preset them (--reg) to show alarm bits or
other fields; status words take the bank's value with the modelled bits
replaced.

Per family (r = register of the block, from the poll's start register):
  LED     4999 x 19  r0-3 SV, r4-7 PV as doubles (0x0301-0x0303, 0x0311-0x0313:
                     floats in r0-1 and r4-5, r2-3 and r6-7 zero); r8 heating;
                     r10-13 / r14-17 the wait-ON / wait-OFF time left in seconds
                     (doubles, 0 while that wait is off); r18 status word: run
                     0x0100, hold 0x0200, wait-ON 0x0400, wait-OFF 0x0800
                     (LedFamily tells the writes)
  shaker  4999 x 29  as LED up to r17; r18 run 0x0001; r19 shaking 0x0100;
                     r20 speed set value; r21 speed
  PT      1003 x 25 (0x1101-0x1134), 993 x 25 (the other PT codes)
                     r0-3 SV, r4-7 PV as doubles; r8 heating; run: r15
                     0x0400 (0x11xx, 0x13xx), r14 0x0100 (0x21xx-0x23xx);
                     the rest and the program form: PtFamily
  UM      46 x 18    0x16xx: r0-3 SV, r4-7 PV as doubles, r8 speed set value,
                     r9 speed; 0x2701-0x2705 (speed only): r8 SV, r9 PV as
                     whole numbers; r10-11 running seconds (i32); r14 temperature
                     run 0x0200, speed run 0x0400
  TBX     12 x 13    the device registers 12-24 themselves: r0 (register 12)
                     timer minutes, r1 (13) timer on, r2 (14) the run flag,
                     r3 (15) SV, r5 (17) PV as whole numbers, r6 (18) torque,
                     r8-9 (20-21) running time as hours and minutes:seconds,
                     r12 (24) event bits (high byte) and state bits, run
                     0x0001, timer end 0x0004 (TbxFamily tells the writes)
UM devices also start with "accepts settings" (register 61 bit 3) and the
settings-enable byte (register 62 high byte) set in the bank, as a device
does that the computer may set up.
"""

import math
import struct
import time

from . import pt_programs

# The model-code ranges of each family.
LED_CODES = ((0x0100, 0x010A), (0x0110, 0x0112), (0x0120, 0x0121), (0x0301, 0x0303), (0x0311, 0x0313),
             (0x0321, 0x0324), (0x0331, 0x0335), (0x0401, 0x040A), (0x0410, 0x0423), (0x0500, 0x050A))
LED_FLOAT_CODES = ((0x0301, 0x0303), (0x0311, 0x0313))
SHAKER_CODES = ((0x0601, 0x0604), (0x0611, 0x0613))
PT_GROUP_A_CODES = ((0x1101, 0x1108), (0x1111, 0x1114), (0x1121, 0x1128), (0x1131, 0x1134))
PT_GROUP_B_CODES = ((0x1301, 0x1303), (0x1311, 0x1313), (0x1321, 0x1326), (0x1331, 0x1336))
PT_SERIES_CODES = ((0x2101, 0x2108), (0x2111, 0x2114), (0x2201, 0x2203), (0x2211, 0x2214),
                   (0x2301, 0x2306), (0x2311, 0x2313), (0x2321, 0x2329), (0x2331, 0x2336))
UM_TEMPERATURE_CODES = ((0x1601, 0x1605), (0x1611, 0x1614), (0x1621, 0x1624))
UM_SPEED_CODES = ((0x2701, 0x2705),)
TBX_CODES = ((0xA120, 0xA120), (0xA220, 0xA220))

DEFAULT_SET_VALUE = 37.0
DEFAULT_PROCESS_VALUE = 25.0
DEFAULT_RATE = 0.5          # units (degC, or rpm for the speed-only models) per second
DEFAULT_SPEED_SET_VALUE = 100
# Heating output in percent: full below the set value by this much or more, falling to 0 at it.
HEATING_BAND = 10.0

RUN = "run"
SPEED_RUN = "speed_run"


def in_ranges(code, ranges):
    return any(first <= code <= last for first, last in ranges)


class LiveState:
    """What the controller is doing; clock() gives seconds (time.monotonic by default)."""

    def __init__(self, set_value=DEFAULT_SET_VALUE, process_value=DEFAULT_PROCESS_VALUE, rate=DEFAULT_RATE,
                 running=True, speed_set_value=DEFAULT_SPEED_SET_VALUE, clock=time.monotonic):
        for name, value in (("set value", set_value), ("process value", process_value), ("rate", rate)):
            if not math.isfinite(value):
                raise ValueError("%s must be a finite number" % name)
        if rate < 0:
            raise ValueError("rate must not be negative")
        self._clock = clock
        self.set_value = float(set_value)
        self.process_value = float(process_value)
        # Where a stopped controller drifts back to: the room it started in.
        self.ambient = float(process_value)
        self.rate = float(rate)
        self.running = bool(running)
        self.speed_set_value = int(speed_set_value) & 0xFFFF
        self.speed_running = False
        self._last = clock()
        self._run_since = self._last if self.running else None

    def advance(self):
        """Moves the process value on to now; every read and change calls it first."""
        now = self._clock()
        step = self.rate * max(0.0, now - self._last)
        self._last = now
        target = self.set_value if self.running else self.ambient
        gap = target - self.process_value
        self.process_value = target if abs(gap) <= step else self.process_value + math.copysign(step, gap)

    def set_running(self, on):
        self.advance()
        if on and not self.running:
            self._run_since = self._last
        elif not on:
            self._run_since = None
        self.running = bool(on)

    def change_set_value(self, value):
        if math.isfinite(value):
            self.advance()
            self.set_value = float(value)

    def now(self):
        return self._clock()

    def running_seconds(self):
        return 0 if self._run_since is None else int(self._last - self._run_since)

    def heating(self):
        """Heating output in percent (0-100)."""
        if not self.running:
            return 0
        share = (self.set_value - self.process_value) / HEATING_BAND
        return int(round(min(1.0, max(0.0, share)) * 100))

    def speed(self):
        return self.speed_set_value if self.speed_running else 0


# ---- register encodings --------------------------------------------------

def _registers(data):
    """Bytes as received to big-endian registers (the first byte is the high byte of the first register)."""
    return list(struct.unpack(">%dH" % (len(data) // 2), data))


def f64_registers(value):
    return _registers(struct.pack("<d", value))


def f32_registers(value):
    return _registers(struct.pack("<f", value))


def i32_registers(value):
    return _registers(struct.pack("<i", max(-0x80000000, min(0x7FFFFFFF, value))))


def word(value):
    """A value as a whole-number register (0..65535)."""
    return max(0, min(0xFFFF, int(round(value))))


def with_bits(bank_value, mask, on):
    return (bank_value & ~mask & 0xFFFF) | (mask if on else 0)


# ---- families --------------------------------------------------------------

class Family:
    """One family's poll block and the registers that change its state.

    run_registers: register -> RUN or SPEED_RUN, set by a function-6 write
    of a value other than 0 and cleared by 0. value_register: the function-16
    register taking the set value as 8 bytes (a double, or for float models a
    float and four zero bytes). word_value_register / speed_register: the
    function-6 registers taking the set value / the speed set value as a word.
    """

    name = ""
    count = 0
    run_registers = {}
    value_register = None
    word_value_register = None
    speed_register = None
    bank_defaults = {}

    def __init__(self, model, start):
        self.model = model
        self.start = start

    def contains(self, address):
        return self.start <= address < self.start + self.count

    def block(self, state, bank):
        """The count registers of the status block; bank holds the stored values of the same registers."""
        raise NotImplementedError

    def command(self, device, address, value):
        """A function-6 write that is a command, not a stored value: True when handled (nothing stored)."""
        return False

    def program_form(self, device_bank):
        """Whether the block takes another form now (PT program mode)."""
        return False

    def on_write(self, state, address, value):
        flag = self.run_registers.get(address)
        if flag == RUN:
            state.set_running(value != 0)
        elif flag == SPEED_RUN:
            state.speed_running = value != 0
        if address == self.word_value_register:
            state.change_set_value(value)
        if address == self.speed_register:
            state.speed_set_value = value

    def on_write_block(self, state, start, values):
        if start != self.value_register or len(values) != 4:
            return
        data = struct.pack(">4H", *values)
        if self.float_values():
            state.change_set_value(struct.unpack("<f", data[:4])[0])
        else:
            state.change_set_value(struct.unpack("<d", data)[0])

    def float_values(self):
        return False

    def describe_block(self, start, values):
        """What a function-16 write means, for the log: the set value it carries, or None."""
        if start != self.value_register or len(values) != 4:
            return None
        data = struct.pack(">4H", *values)
        if self.float_values():
            return {"set_value": struct.unpack("<f", data[:4])[0]}
        return {"set_value": struct.unpack("<d", data)[0]}

    @staticmethod
    def _temperatures(regs, state):
        """SV and PV as doubles in r0-3 and r4-7, the heating output in r8."""
        regs[0:4] = f64_registers(state.set_value)
        regs[4:8] = f64_registers(state.process_value)
        regs[8] = state.heating()


class LedFamily(Family):
    """The LED-display controllers. Besides the run flag (5503) and the set value (5999):

    5505   := 1 holds a running controller, := 0 releases it; stopping ends a hold
    6009   the wait-ON time, 6017 the wait-OFF time: function 16 of four
           registers carrying a 64-bit integer of seconds in the PC's order
    5499   := 1 starts the wait-ON count from the time in 6009 (a time of 0
           starts nothing), := 0 ends it; at 0 left the controller starts
    5501   the same for wait-OFF (6017); at 0 left the controller stops
    While a wait counts, its bit is set in r18 and its time left (whole
    seconds, rounded up) stands in r10-13 (ON) or r14-17 (OFF). Alarm bits
    (r18 low byte) come from the bank: preset them with --reg 5017=0x0001.
    """

    name = "LED"
    count = 19
    run_registers = {5503: RUN}
    value_register = 5999
    HOLD_REGISTER = 5505
    WAIT_TIME_REGISTERS = {6009: "on", 6017: "off"}
    WAIT_START_REGISTERS = {5499: "on", 5501: "off"}
    RUN_BIT = 0x0100       # status word register 18: high byte bit 0
    HOLD_BIT = 0x0200      # high byte bit 1
    WAIT_BITS = {"on": 0x0400, "off": 0x0800}  # high byte bits 2 and 3

    def __init__(self, model, start):
        super().__init__(model, start)
        self.hold = False
        self.wait_time = {"on": 0, "off": 0}
        self.wait_left = {"on": None, "off": None}  # seconds, None while off
        self._tick = None

    def float_values(self):
        return in_ranges(self.model, LED_FLOAT_CODES)

    def on_write(self, state, address, value):
        super().on_write(state, address, value)
        if address == self.HOLD_REGISTER:
            self.hold = value != 0 and state.running
        elif address in self.WAIT_START_REGISTERS:
            state.advance()
            self._count_down(state)
            which = self.WAIT_START_REGISTERS[address]
            seconds = self.wait_time[which]
            self.wait_left[which] = float(seconds) if value != 0 and seconds > 0 else None
        if not state.running:
            self.hold = False

    def on_write_block(self, state, start, values):
        super().on_write_block(state, start, values)
        which = self.WAIT_TIME_REGISTERS.get(start)
        if which is not None and len(values) == 4:
            self.wait_time[which] = struct.unpack("<q", struct.pack(">4H", *values))[0]

    def describe_block(self, start, values):
        which = self.WAIT_TIME_REGISTERS.get(start)
        if which is not None and len(values) == 4:
            return {"seconds": struct.unpack("<q", struct.pack(">4H", *values))[0]}
        return super().describe_block(start, values)

    def _count_down(self, state):
        now = state._last
        elapsed = 0.0 if self._tick is None else max(0.0, now - self._tick)
        self._tick = now
        for which, left in self.wait_left.items():
            if left is None:
                continue
            left -= elapsed
            if left > 0:
                self.wait_left[which] = left
                continue
            self.wait_left[which] = None
            state.set_running(which == "on")
            if which == "off":
                self.hold = False

    def _time_left(self, which):
        left = self.wait_left[which]
        return 0.0 if left is None else float(math.ceil(left))

    def block(self, state, bank):
        self._count_down(state)
        regs = list(bank)
        self._temperatures(regs, state)
        regs[10:14] = f64_registers(self._time_left("on"))
        regs[14:18] = f64_registers(self._time_left("off"))
        if self.float_values():
            regs[0:4] = f32_registers(state.set_value) + [0, 0]
            regs[4:8] = f32_registers(state.process_value) + [0, 0]
        status = with_bits(bank[18], self.RUN_BIT, state.running)
        status = with_bits(status, self.HOLD_BIT, self.hold and state.running)
        for which, mask in self.WAIT_BITS.items():
            status = with_bits(status, mask, self.wait_left[which] is not None)
        regs[18] = status
        return regs


class ShakerFamily(Family):
    name = "shaker"
    count = 29
    # 5503 and 5517 are the panel's RUN and shaking-run keys; 44 is the
    # program's generic run command for shakers.
    run_registers = {5503: RUN, 44: RUN, 5517: SPEED_RUN}
    value_register = 5999
    speed_register = 6025
    RUN_BIT = 0x0001    # register 18 low byte bit 0
    SHAKE_BIT = 0x0100  # register 19 high byte bit 0

    def __init__(self, model, start):
        super().__init__(model, start)
        self.setup = ShakerSetup()

    def block(self, state, bank):
        self.setup.remaining(state)  # a timer run out stops the shaking first
        regs = list(bank)
        self._temperatures(regs, state)
        regs[10:14] = f64_registers(float(state.running_seconds()))
        regs[18] = with_bits(bank[18], self.RUN_BIT, state.running)
        regs[19] = with_bits(bank[19], self.SHAKE_BIT, state.speed_running)
        regs[20] = state.speed_set_value
        regs[21] = state.speed()
        self.setup.fill(regs, state)
        return regs

    def on_write(self, state, address, value):
        super().on_write(state, address, value)
        self.setup.on_write(state, address, value)

    def on_write_block(self, state, start, values):
        super().on_write_block(state, start, values)
        self.setup.on_write_block(state, start, values)


class ShakerSetup:
    """The shaker's set-up items as the panel writes them.

    6027 (function 16, a 64-bit integer of seconds) sets the shaking timer,
    5507 switches it on (1) or off (0); while on it counts down in r22-23 (a
    32-bit counter) with r19 bit 0x1000 set, and at 0 it switches off and
    stops the shaking. 6035 / 6037 / 6039 (function 6) set items 6 / 7 / 8
    (r26-28), 5509 / 5511 / 5513 switch them (r19 bits 0x2000 / 0x4000 /
    0x8000); 5515 keeps item 9. Each part keeps its own state, so several
    can be on at once.
    """

    TIMER_BIT = 0x1000
    ITEMS = {6035: 0, 6037: 1, 6039: 2}
    ITEM_FLAGS = {5509: 0, 5511: 1, 5513: 2}
    ITEM_BITS = (0x2000, 0x4000, 0x8000)

    def __init__(self):
        self.timer = 0           # seconds set by 6027
        self.timer_started = None
        self.timer_left = 0      # what was left when last started or stopped
        self.items = [60, 60, 60]
        self.item_on = [False, False, False]
        self.item9 = 0

    def remaining(self, state):
        if self.timer_started is None:
            return self.timer_left
        left = self.timer_left - int(state.now() - self.timer_started)
        if left <= 0:
            self.timer_started = None
            self.timer_left = 0
            state.speed_running = False
            return 0
        return left

    def fill(self, regs, state):
        left = self.remaining(state)
        regs[19] = with_bits(regs[19], self.TIMER_BIT, self.timer_started is not None)
        for i, bit in enumerate(self.ITEM_BITS):
            regs[19] = with_bits(regs[19], bit, self.item_on[i])
        regs[22:24] = i32_registers(left)
        regs[26:29] = [word(v) for v in self.items]

    def on_write(self, state, address, value):
        if address == 5507:
            if value and self.timer_started is None and self.timer > 0:
                # On again: on from what was left, or anew once run out.
                self.timer_left = self.timer_left or self.timer
                self.timer_started = state.now()
            elif not value:
                # Switched off, the timer keeps what was left of it.
                self.timer_left = self.remaining(state)
                self.timer_started = None
        elif address in self.ITEMS:
            self.items[self.ITEMS[address]] = value
        elif address in self.ITEM_FLAGS:
            self.item_on[self.ITEM_FLAGS[address]] = value != 0
        elif address == 5515:
            self.item9 = value

    def on_write_block(self, state, start, values):
        if start == 6027 and len(values) == 4:
            seconds = struct.unpack("<q", struct.pack(">4H", *values))[0]
            self.timer = max(0, min(0x7FFFFFFF, seconds))
            self.timer_left = self.timer
            if self.timer_started is not None:
                self.timer_started = state.now()


class PtFamily(Family):
    """The PT controllers (groups A 0x11xx, B 0x13xx and the 0x21xx-0x23xx series).

    Registers (A / the others): set value 990 / 980 (function 16, a double),
    run 1002 / 992, fixed-value mode 1001 / 991 (1 = program mode: the block
    takes its program form), general setting 3, wait times 994, 996 / 984,
    986 (two registers each, seconds as a little-endian u32, read by
    function 4), wait switches 998, 999 / 988, 989, the range pair at
    1040 / 1030 (upper 200.0, lower -30.0 as doubles), the PID sets from
    1048 (72 registers each; the factory set is preset). 1047 := 1 is a
    command: it clears the notice bits and is not stored, so group A's
    range (1040-1047) stays intact.

    Normal form of the block (r = register of the block): r0-3 SV, r4-7 PV
    as doubles, r8 output, r10-11 and r12-13 time values 1 and 2 (i32, from
    the bank), r14 and r15 status, r16 mode, r17 general setting (r24 for
    the 0x2x series). Groups A and B: r15 0x0400 run, 0x0004 / 0x0008 the
    wait switches, 0x0080 / 0x0020 the notices; the 0x2x series: r14
    0x0100 run, 0x0400 / 0x0800 the switches, 0x0002 / 0x0004 the notices.
    A notice is raised by writing its bit into the status register (the
    bank keeps it until 1047 := 1). Program form (groups A and B while the
    mode register holds 1): r0 program number 1, r4-7 SV, r8-11 program
    temperature, r12-15 PV as doubles, r16 output, r21 status bytes 56-57,
    r22 status bytes 58-59 with 0x8000, r23 mode, r24 general setting.
    """

    name = "PT"
    count = 25
    RANGE = (200.0, -30.0)
    NOTICE_ACK = 1047
    PID_FIRST = 1048
    FACTORY_PID = tuple(1.5 + i for i in range(18))

    def __init__(self, model, start):
        super().__init__(model, start)
        group_a = in_ranges(model, PT_GROUP_A_CODES)
        self.groups = group_a or in_ranges(model, PT_GROUP_B_CODES)
        # The PT dialog runs group A at 1002 and the others at 992; the
        # program's generic run command uses 1002 for every PT code.
        self.run_registers = {1002: RUN} if group_a else {992: RUN, 1002: RUN}
        self.value_register = 990 if group_a else 980
        self.mode_register = 1001 if group_a else 991
        self.switch_registers = (998, 999) if group_a else (988, 989)
        # Groups A and B report running in register 15 (record byte 58 bit 2),
        # the 0x21xx-0x23xx series in register 14 (record byte 56 bit 0).
        if self.groups:
            self.status_at, self.run_bit, self.switch_bits = 15, 0x0400, (0x0004, 0x0008)
            self.notice_bits = 0x0080 | 0x0020
        else:
            self.status_at, self.run_bit, self.switch_bits = 14, 0x0100, (0x0400, 0x0800)
            self.notice_bits = 0x0002 | 0x0004
        self.general_at = 17 if self.groups else 24
        self.switches = [False, False]
        self.general = 0
        defaults = {}
        range_start = 1040 if group_a else 1030
        for i, value in enumerate(f64_registers(self.RANGE[0]) + f64_registers(self.RANGE[1])):
            defaults[range_start + i] = value
        for i, value in enumerate(self.FACTORY_PID):
            for j, reg in enumerate(f64_registers(value)):
                defaults[self.PID_FIRST + 4 * i + j] = reg
        self.bank_defaults = defaults
        # Groups A and B store ten programs, four time events and the run
        # information; a program runs while the block has its program form.
        self.programs = pt_programs.Programs(group_a) if self.groups else None
        self.program_run = pt_programs.ProgramRun(self.programs) if self.programs else None
        self.device_bank = {}
        if self.programs:
            self.bank_defaults.update(self.programs.defaults())

    def command(self, device, address, value):
        if address != self.NOTICE_ACK or value != 1:
            return False
        at = self.start + self.status_at
        device.registers[at] = device.registers.get(at, 0) & ~self.notice_bits & 0xFFFF
        return True

    def on_write(self, state, address, value):
        super().on_write(state, address, value)
        if address in self.switch_registers:
            self.switches[self.switch_registers.index(address)] = value != 0
        elif address == 3:
            self.general = value
        if self.program_run and address in self.run_registers:
            if value:
                self.program_run.start(self.device_bank)
            else:
                self.program_run.stop()
        elif self.program_run and address == self.programs.advance_register and value == 1:
            self.program_run.advance()

    def program_form(self, device_bank):
        self.device_bank = device_bank
        return self.groups and device_bank.get(self.mode_register, 0) == 1

    def _status(self, bank_value, state):
        word_ = with_bits(bank_value, self.run_bit, state.running)
        for bit, on in zip(self.switch_bits, self.switches):
            word_ = with_bits(word_, bit, on)
        return word_

    def block(self, state, bank, program=False):
        regs = list(bank)
        if program:
            regs[0:4] = [1, 0, 0, 0]
            regs[4:8] = f64_registers(state.set_value)
            regs[8:12] = f64_registers(state.set_value)
            regs[12:16] = f64_registers(state.process_value)
            regs[16] = state.heating()
            regs[21] = bank[14]
            regs[22] = self._status(bank[15], state) | 0x8000
            regs[23] = bank[16]
            regs[24] = self.general
            if self.program_run:
                self.program_run.form(self.device_bank, regs)
            return regs
        self._temperatures(regs, state)
        regs[self.status_at] = self._status(bank[self.status_at], state)
        regs[self.general_at] = self.general
        return regs


class UmFamily(Family):
    name = "UM"
    count = 18
    # Register 61 (status byte 43) bit 3: the device accepts settings from the
    # computer; register 62 high byte: settings enabled.
    bank_defaults = {61: 0x0008, 62: 0x0100}
    TEMPERATURE_RUN_BIT = 0x0200  # register 14 high byte bit 1
    SPEED_RUN_BIT = 0x0400        # register 14 high byte bit 2

    # The settings registers the dialog reads (see um_settings_bank).
    NOTICE_ACK = 64
    # Notice bits: register 60 low byte bits 1-4, register 61 high byte bits
    # 2-4 and low byte bits 0 and 5, register 60 high byte bit 5 (speed-only
    # models); an acknowledgement (64 := 1) clears them all.
    NOTICE_BITS = {60: 0x001E, 61: 0x1C21}
    SPEED_ONLY_NOTICE_BITS = {60: 0x201E, 61: 0x1C21}

    def __init__(self, model, start):
        super().__init__(model, start)
        self.speed_only = in_ranges(model, UM_SPEED_CODES)
        self.bank_defaults = dict(self.bank_defaults)
        self.bank_defaults.update(um_settings_bank(self.speed_only))
        self.device = None  # the bank, set by the controller for writes that change other registers
        if self.speed_only:
            # No temperature part: the set and process value are the speed's.
            self.run_registers = {45: RUN}
            self.word_value_register = 40
        else:
            # 44 and 45 are the key pad's start keys; 5503 the program's
            # generic run command for these models.
            self.run_registers = {44: RUN, 5503: RUN, 45: SPEED_RUN}
            self.value_register = 36
            self.speed_register = 40

    def on_write(self, state, address, value):
        super().on_write(state, address, value)
        if address == self.NOTICE_ACK and value == 1 and self.device is not None:
            bits = self.SPEED_ONLY_NOTICE_BITS if self.speed_only else self.NOTICE_BITS
            for register, mask in bits.items():
                self.device.registers[register] = self.device.registers.get(register, 0) & ~mask & 0xFFFF

    def block(self, state, bank):
        regs = list(bank)
        if self.speed_only:
            regs[8] = word(state.set_value)
            regs[9] = word(state.process_value)
            regs[14] = with_bits(bank[14], self.SPEED_RUN_BIT, state.running)
        else:
            regs[0:4] = f64_registers(state.set_value)
            regs[4:8] = f64_registers(state.process_value)
            regs[8] = state.speed_set_value
            regs[9] = state.speed()
            run_bits = with_bits(bank[14], self.TEMPERATURE_RUN_BIT, state.running)
            regs[14] = with_bits(run_bits, self.SPEED_RUN_BIT, state.speed_running)
        regs[10:12] = i32_registers(state.running_seconds())
        return regs


def um_settings_bank(speed_only):
    """What a UM device holds besides its status block, as bank presets.

    3..     range data: 0x27 series two words (speed maximum 3000, minimum 30);
            0x16 series four doubles (temperature maximum 80.0, minimum 4.0,
            deviation-limit maximum 10.0, minimum 0.5), then the speed
            maximum 300 and minimum 30 and the register-33 maximum 99 and
            minimum 1
    24, 27  general settings B and A (0)
    28-31   deviation limit, a double (2.0)
    32-34   the deviation page's whole numbers (100, 5, 10)
    35      external start/stop key setting (0)
    """
    if speed_only:
        return {3: 3000, 4: 30, 24: 0, 27: 0, 35: 0}
    regs = f64_registers(80.0) + f64_registers(4.0) + f64_registers(10.0) + f64_registers(0.5) + [300, 30, 99, 1]
    bank = {3 + i: v for i, v in enumerate(regs)}
    bank.update({24: 0, 27: 0, 32: 100, 33: 5, 34: 10, 35: 0})
    bank.update({28 + i: v for i, v in enumerate(f64_registers(2.0))})
    return bank


class TbxFamily(Family):
    """0xA120 / 0xA220. Besides the run flag (14) and the set value (15):

    8-11   the range data the dialog reads (bank defaults: 50, 1500, 600, 0)
    5      := 0 clears the event bits and a timer's end
    12     the timer set time in minutes; 13 := 1 starts the timer, which
           counts down while the controller runs and at 0 stops it, clears
           13 and sets state bit 2 (timer end); 13 := 0 switches it off.
           A write of 12 while the timer runs restarts its count from the
           new time (a test writes 0 to end it at once).
    16     torque zero: the torque read from then on counts from the present one
    18, 19 torque x 10 (signed) and temperature, settable by writes
    24     a write of 24 sets the event bits (its high byte), as the device
           raises them on its own
    """

    name = "TBX"
    count = 13
    run_registers = {14: RUN}
    word_value_register = 15
    bank_defaults = {8: 50, 9: 1500, 10: 600, 11: 0}
    RUN_BIT = 0x0001        # register 24 low byte bit 0
    TIMER_END_BIT = 0x0004  # register 24 low byte bit 2

    def __init__(self, model, start):
        super().__init__(model, start)
        self.minutes = 0
        self.timer_on = False
        self.timer_left = 0.0
        self.timer_end = False
        self.events = 0
        # Event bits preset in the bank (--reg) stand until an alarm reset.
        self.preset_events_cleared = False
        self.torque = 0
        self.torque_zero = 0
        self._tick = None

    def on_write(self, state, address, value):
        if address == 14 and value != 0:
            self.timer_end = False
        super().on_write(state, address, value)
        if address == 5 and value == 0:
            self.events = 0
            self.preset_events_cleared = True
            self.timer_end = False
        elif address == 12:
            self.minutes = value
            if self.timer_on:
                self.timer_left = value * 60.0
        elif address == 13:
            self.timer_on = value != 0
            self.timer_left = self.minutes * 60.0
        elif address == 16:
            self.torque_zero = self.torque
        elif address == 18:
            self.torque = value - 0x10000 if value & 0x8000 else value
        elif address == 24:
            self.events = (value >> 8) & 0xFF

    def _count_down(self, state):
        now = state._last
        elapsed = 0.0 if self._tick is None else max(0.0, now - self._tick)
        self._tick = now
        if not (self.timer_on and state.running):
            return
        self.timer_left -= elapsed
        if self.timer_left <= 0:
            self.timer_on = False
            self.timer_left = 0.0
            self.timer_end = True
            state.set_running(False)

    def block(self, state, bank):
        self._count_down(state)
        regs = list(bank)
        seconds = state.running_seconds()
        regs[0] = self.minutes if self.model == 0xA120 else bank[0]
        regs[1] = 1 if self.timer_on else 0
        regs[2] = 1 if state.running else 0
        regs[3] = word(state.set_value)
        regs[5] = word(state.process_value)
        regs[6] = (self.torque - self.torque_zero) & 0xFFFF
        regs[8] = min(0xFFFF, seconds // 3600)
        regs[9] = (seconds // 60 % 60) << 8 | seconds % 60
        low = with_bits(bank[12] & 0xFF, self.RUN_BIT, state.running)
        low = with_bits(low, self.TIMER_END_BIT, self.timer_end)
        high = self.events | (0 if self.preset_events_cleared else bank[12] >> 8)
        regs[12] = (high << 8) | (low & 0xFF)
        return regs


def family_of(model):
    """The Family of a model code, or None for a code outside every family (never polled)."""
    if in_ranges(model, LED_CODES):
        return LedFamily(model, 4999)
    if in_ranges(model, SHAKER_CODES):
        return ShakerFamily(model, 4999)
    if in_ranges(model, PT_GROUP_A_CODES):
        return PtFamily(model, 1003)
    if in_ranges(model, PT_GROUP_B_CODES) or in_ranges(model, PT_SERIES_CODES):
        return PtFamily(model, 993)
    if in_ranges(model, UM_TEMPERATURE_CODES) or in_ranges(model, UM_SPEED_CODES):
        return UmFamily(model, 46)
    if in_ranges(model, TBX_CODES):
        return TbxFamily(model, 12)
    return None
