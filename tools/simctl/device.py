"""Register model and Modbus function handlers.

A device keeps one bank of 16-bit registers (missing ones read as 0) that
reads (functions 3 and 4) return and writes (6 and 16) change. A family is a
subclass that overrides read_registers() / write_register() where its
registers mean more than stored values.
"""

import struct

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
        self.registers = {}
        for address, value in (registers or {}).items():
            self.write_register(address, value)

    def read_registers(self, function, start, count):
        """Values of count registers from start; function is 3 or 4."""
        return [self.registers.get(start + i, 0) for i in range(count)]

    def write_register(self, address, value):
        self.registers[address & 0xFFFF] = value & 0xFFFF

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
            values = struct.unpack(">%dH" % count, pdu[6:6 + byte_count])
            for i, value in enumerate(values):
                self.write_register(start + i, value)
            return bytes(pdu[:5])
        return exception_pdu(function, ILLEGAL_FUNCTION)


class CurrentController(ModbusDevice):
    """A current-generation controller: tells its model code when asked.

    The programs ask for the model with a one-register input read at 0x0F9F,
    or at 0x0001 as a fallback; every other read comes from the bank.
    """

    MODEL_REGISTERS = (0x0F9F, 0x0001)

    def __init__(self, model, registers=None):
        super().__init__(registers)
        self.model = model & 0xFFFF

    def read_registers(self, function, start, count):
        if function == 4 and count == 1 and start in self.MODEL_REGISTERS:
            return [self.model]
        return super().read_registers(function, start, count)
