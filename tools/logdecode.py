#!/usr/bin/python3
"""Decipher a data-log file and print its header and records as JSON.

Written apart from the program's own code, from the file format alone, so
that the end-to-end tests and the native tests can check the program's files
against an independent reader:

  key    = SHA-1 of the first N bytes of the password's UTF-16LE text
           (N = its number of characters), first 16 bytes
  header = 12 bytes: u32 device number, u32 model code or old model index,
           u32 record count (little-endian)
  record = 44 bytes each; the header and every record are XOR-ed with the
           first bytes of the same RC4 key stream.

Only whole records that the file holds are read, however many the header
claims. Output (compact, keys sorted):
  {"header": {"device_number", "model", "record_count"},
   "records": [{"aux", "byte5", "heating", "present_value", "set_value",
                "status" (hex of bytes 16-35), "tail" (hex of bytes 42-43),
                "time" [yy, mm, dd, hh, mi, ss], "timer1", "timer2"}]}

Usage: logdecode.py --password PASSWORD FILE
Exit status 0, or 1 when the file is shorter than a header.

encode() writes the same format, for tests that need a log to open:
records are dicts of the keys above (missing keys are 0 / zero bytes).
"""

import argparse
import hashlib
import json
import struct
import sys

HEADER_SIZE = 12
RECORD_SIZE = 44


def key_of(password):
    text = password.encode("utf-16-le")
    units = len(text) // 2
    return hashlib.sha1(text[:units]).digest()[:16]


def rc4_stream(key, length):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 0xFF
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for _ in range(length):
        i = (i + 1) & 0xFF
        j = (j + s[i]) & 0xFF
        s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) & 0xFF])
    return bytes(out)


def xor(block, stream):
    return bytes(a ^ b for a, b in zip(block, stream))


def decode(data, password):
    stream = rc4_stream(key_of(password), RECORD_SIZE)
    if len(data) < HEADER_SIZE:
        return None
    device, model, count = struct.unpack("<III", xor(data[:HEADER_SIZE], stream))
    whole = (len(data) - HEADER_SIZE) // RECORD_SIZE
    records = []
    for n in range(min(count, whole)):
        start = HEADER_SIZE + n * RECORD_SIZE
        plain = xor(data[start:start + RECORD_SIZE], stream)
        sv, pv, heating, byte5, aux, t1, t2 = struct.unpack("<hhBBHii", plain[:16])
        records.append({
            "set_value": sv,
            "present_value": pv,
            "heating": heating,
            "byte5": byte5,
            "aux": aux,
            "timer1": t1,
            "timer2": t2,
            "status": plain[16:36].hex(),
            "time": list(plain[36:42]),
            "tail": plain[42:44].hex(),
        })
    return {
        "header": {"device_number": device, "model": model, "record_count": count},
        "records": records,
    }


def encode(device_number, model, records, password):
    """The bytes of a data-log file holding records (dicts as decode() gives)."""
    stream = rc4_stream(key_of(password), RECORD_SIZE)
    out = bytearray(xor(struct.pack("<III", device_number, model, len(records)), stream))
    for r in records:
        plain = struct.pack("<hhBBHii", r.get("set_value", 0), r.get("present_value", 0), r.get("heating", 0),
                            r.get("byte5", 0), r.get("aux", 0), r.get("timer1", 0), r.get("timer2", 0))
        plain += bytes.fromhex(r.get("status", "00" * 20))
        plain += bytes(r.get("time", [0] * 6))
        plain += bytes.fromhex(r.get("tail", "0000"))
        if len(plain) != RECORD_SIZE:
            raise ValueError("record of %d bytes" % len(plain))
        out += xor(plain, stream)
    return bytes(out)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Decipher a data-log file.")
    parser.add_argument("--password", required=True)
    parser.add_argument("file")
    args = parser.parse_args(argv)
    with open(args.file, "rb") as f:
        data = f.read()
    result = decode(data, args.password)
    if result is None:
        print("file shorter than a header", file=sys.stderr)
        return 1
    print(json.dumps(result, sort_keys=True, separators=(",", ":")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
