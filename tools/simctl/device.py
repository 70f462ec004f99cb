"""Register model and Modbus function handlers.

A device keeps one bank of 16-bit registers (missing ones read as 0) that
reads (functions 3 and 4) return and writes (6 and 16) change. A subclass
overrides read_registers() / write_register() / write_registers() where its
registers mean more than stored values.
"""

import struct
import time

from . import families, pt_config

ILLEGAL_FUNCTION = 1
ILLEGAL_DATA_ADDRESS = 2
ILLEGAL_DATA_VALUE = 3

MAX_READ_COUNT = 125
MAX_WRITE_COUNT = 123
REGISTER_SPACE = 0x10000


def exception_pdu(function, code):
    return bytes((function | 0x80, code))


class ModbusDevice:
    """A slave that answers register reads and writes from its bank."""

    def __init__(self, registers=None):
        # Presets only fill the bank: they are not writes the device acts on.
        self.registers = {address & 0xFFFF: value & 0xFFFF for address, value in (registers or {}).items()}

    def read_registers(self, function, start, count):
        """Values of count registers from start; function is 3 or 4."""
        return [self.registers.get(start + i, 0) for i in range(count)]

    def write_register(self, address, value):
        """A function-6 write."""
        self.registers[address & 0xFFFF] = value & 0xFFFF

    def write_registers(self, start, values):
        """A function-16 write of values from start."""
        for i, value in enumerate(values):
            self.registers[(start + i) & 0xFFFF] = value & 0xFFFF

    def describe_write(self, pdu):
        """A write request as the log shows it, or None for any other request:
        {"reg": R, "value": V} for function 6, {"reg": R, "values": [...]} for 16."""
        if len(pdu) >= 5 and pdu[0] == 6:
            address, value = struct.unpack(">HH", pdu[1:5])
            return {"reg": address, "value": value}
        if len(pdu) >= 6 and pdu[0] == 16:
            start, count = struct.unpack(">HH", pdu[1:5])
            if pdu[5] == 2 * count and len(pdu) == 6 + 2 * count:
                return {"reg": start, "values": list(struct.unpack(">%dH" % count, pdu[6:]))}
        return None

    def handle(self, pdu):
        """Reply PDU (function code and data, no address or CRC) for a request PDU."""
        function = pdu[0]
        if function in (3, 4):
            start, count = struct.unpack(">HH", pdu[1:5])
            if not 1 <= count <= MAX_READ_COUNT:
                return exception_pdu(function, ILLEGAL_DATA_VALUE)
            if start + count > REGISTER_SPACE:
                return exception_pdu(function, ILLEGAL_DATA_ADDRESS)
            values = self.read_registers(function, start, count)
            return bytes((function, 2 * count)) + struct.pack(">%dH" % count, *values)
        if function == 6:
            address, value = struct.unpack(">HH", pdu[1:5])
            self.write_register(address, value)
            return bytes(pdu[:5])
        if function == 16:
            start, count = struct.unpack(">HH", pdu[1:5])
            byte_count = pdu[5]
            if not 1 <= count <= MAX_WRITE_COUNT or byte_count != 2 * count or len(pdu) != 6 + byte_count:
                return exception_pdu(function, ILLEGAL_DATA_VALUE)
            if start + count > REGISTER_SPACE:
                return exception_pdu(function, ILLEGAL_DATA_ADDRESS)
            self.write_registers(start, struct.unpack(">%dH" % count, pdu[6:6 + byte_count]))
            return bytes(pdu[:5])
        return exception_pdu(function, ILLEGAL_FUNCTION)


class CurrentController(ModbusDevice):
    """A current-generation controller: tells its model code and serves its family's status poll.

    The programs ask for the model with a one-register input read at 0x0F9F,
    or at 0x0001 as a fallback. Input reads (function 4) that cover the
    family's status block get it from the live state (see simctl.families);
    every other read comes from the bank. A model code of no family serves
    the bank alone.
    """

    MODEL_REGISTERS = (0x0F9F, 0x0001)

    def __init__(self, model, registers=None, set_value=families.DEFAULT_SET_VALUE,
                 process_value=families.DEFAULT_PROCESS_VALUE, rate=families.DEFAULT_RATE, running=True,
                 clock=time.monotonic):
        self.model = model & 0xFFFF
        self.family = families.family_of(self.model)
        self.state = families.LiveState(set_value, process_value, rate, running, clock=clock)
        bank = dict(self.family.bank_defaults) if self.family else {}
        # The PT configuration registers (simctl.pt_config).
        bank.update(pt_config.presets(self.model))
        bank.update(registers or {})
        super().__init__(bank)
        if hasattr(self.family, "device"):
            self.family.device = self

    def read_registers(self, function, start, count):
        if function == 4 and count == 1 and start in self.MODEL_REGISTERS:
            return [self.model]
        values = super().read_registers(function, start, count)
        family = self.family
        if function == 4 and family is not None and start < family.start + family.count \
                and family.start < start + count:
            self.state.advance()
            bank = super().read_registers(4, family.start, family.count)
            if family.program_form(self.registers):
                block = family.block(self.state, bank, program=True)
            else:
                block = family.block(self.state, bank)
            for i in range(count):
                if family.contains(start + i):
                    values[i] = block[start + i - family.start]
        return values

    def describe_write(self, pdu):
        """As ModbusDevice.describe_write, with what the family reads from a block write
        ("set_value", or "seconds" for the LED wait times)."""
        record = super().describe_write(pdu)
        if record and "values" in record and self.family is not None:
            record.update(self.family.describe_block(record["reg"], record["values"]) or {})
        return record

    def write_register(self, address, value):
        if self.family is not None and self.family.command(self, address & 0xFFFF, value & 0xFFFF):
            return
        super().write_register(address, value)
        if self.family is not None:
            self.family.on_write(self.state, address & 0xFFFF, value & 0xFFFF)

    def write_registers(self, start, values):
        super().write_registers(start, values)
        if self.family is not None:
            self.family.on_write_block(self.state, start, list(values))
        pt_config.after_block_write(self.model, self.registers, start, list(values))
