#!/usr/bin/python3
"""A fake data server for Lumovant's data-server link, on 127.0.0.1 only.

It speaks the server frame (0x02, command or result, four zero bytes, device
number, value, payload length, payload, 0x03; big-endian fields) and the
keep-alive byte 0x05, answers the version check and the account requests
(deciphering account blocks with pycryptodome's two-key triple DES), keeps
master and slave accounts in memory, and answers presence and status reports.
On request it sends '@' and '&' commands to a device number (one, or a
flood of long ones), falls silent, stops reading what the program sends
(while its keep-alives go on), refuses new connections for a while, splits
what it sends into single bytes, or sends garbage and frames with an
oversized length field. Every frame it receives is logged with its time.

Its loops are bounded: it serves at most max_connections connections and
stops by itself after max_seconds.

    /usr/bin/python3 tools/fake_dataserver.py --port 15278 --host-port 15000 --refuse-first
"""

import argparse
import socket
import struct
import threading
import time

from Cryptodome.Cipher import DES3

ACCOUNT_KEY = b"QLMVTRAE"
SERVER_KEY = b"ZBKOWHPD"

STX, ETX, KEEP_ALIVE = 0x02, 0x03, 0x05


def frame(command, device=0, value=0, payload=b""):
    return bytes([STX, command, 0, 0, 0, 0]) + struct.pack(">HIH", device, value, len(payload)) + payload + bytes([ETX])


def reply(result, device=0, detail=0, more=b""):
    return frame(result, device, 0, bytes([detail]) + more)


def _unpad(data):
    n = data[-1] if data else 0
    if not 1 <= n <= 8 or data[-n:] != bytes([n]) * n:
        raise ValueError("bad padding")
    return data[:-n]


def _decipher(key1, key2, data):
    if len(data) < 16 or len(data) % 8:
        raise ValueError("bad length")
    cipher = DES3.new(key1 + key2, DES3.MODE_CBC, iv=data[:8])
    return _unpad(cipher.decrypt(data[8:]))


def open_account_block(payload, account_key=ACCOUNT_KEY, server_key=SERVER_KEY):
    """(id, password) of a doubly enciphered account block."""
    outer = _decipher(account_key, server_key, payload)
    letters, inner = outer[:8], outer[8:]
    body = _decipher(account_key, letters, inner)
    i = body[0]
    ident = body[1:1 + i]
    p = body[1 + i]
    password = body[2 + i:2 + i + p]
    if len(ident) != i or len(password) != p:
        raise ValueError("short block")
    return ident.decode("latin-1"), password.decode("latin-1")


class Assembler:
    """Frames out of a byte stream, by the same rules the program's peer uses."""

    def __init__(self):
        self.buf = bytearray()

    def feed(self, data):
        self.buf += data
        out = []
        while True:
            while self.buf and self.buf[0] != STX:
                out.append(("byte", self.buf.pop(0)))
            if len(self.buf) < 14:
                return out
            n = struct.unpack(">H", self.buf[12:14])[0] + 15
            if len(self.buf) < n:
                return out
            out.append(("frame", bytes(self.buf[:n])))
            del self.buf[:n]


class FakeDataServer:
    def __init__(self, port, host_port, refuse_first=False, keep_alive_s=20.0, max_seconds=600,
                 max_connections=20, receive_buffer=None):
        self.ports = [p for p in ((None if refuse_first else port), host_port) if p]
        # SO_RCVBUF of the accepted sockets: a small one fills soon once the
        # server stops reading.
        self.receive_buffer = receive_buffer
        self.keep_alive_s = keep_alive_s
        self.max_seconds = max_seconds
        self.max_connections = max_connections
        self.accounts = {}  # id -> {"password", "master", "slaves": {id: (control, show)}}
        self.log = []  # {"t", "dir", "command", "device", "payload", ...}
        self.lock = threading.Lock()
        self._send_lock = threading.Lock()  # whole pieces: a keep-alive never lands inside a frame
        self.silent = False
        self.stop_reading = False  # for one connection, as silent
        self.split = False
        self.reject_version = False
        # The answer to the next account request, in place of the real one
        # (a malformed or unexpected reply); None for the real answer.
        self.next_account_answer = None
        self.conn = None
        self.flood_sent = 0  # frames of the last flood sent so far
        self.connections = 0
        self._stop = threading.Event()
        self._threads = []
        self._listeners = []

    # ---- control ---------------------------------------------------------
    def add_account(self, ident, password, master=True):
        self.accounts[ident] = {"password": password, "master": master, "slaves": {}}

    def start(self):
        self.accept_connections()
        self._spawn(self._keep_alive_loop)
        return self

    def accept_connections(self):
        """Listens on the served ports (again)."""
        for p in self.ports:
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            if self.receive_buffer:
                s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, self.receive_buffer)
            s.bind(("127.0.0.1", p))
            s.listen(4)
            s.settimeout(0.2)
            self._listeners.append(s)
            self._spawn(self._accept_loop, s)

    def refuse_connections(self):
        """Stops listening: new connections are refused; the open one stays."""
        listeners, self._listeners = self._listeners, []
        for s in listeners:
            s.close()

    def stop(self):
        self._stop.set()
        for t in self._threads:
            t.join(5)
        for s in self._listeners:
            s.close()
        if self.conn:
            self.conn.close()

    def frames(self, direction="rx", command=None):
        with self.lock:
            return [r for r in self.log if r["dir"] == direction and (command is None or r["command"] == command)]

    def send(self, data):
        """Bytes to the program (one by one when split is on); nothing while silent.
        Waits for as long as the program takes to make room, while the
        connection lasts."""
        conn = self.conn
        if conn is None or self.silent:
            return False
        try:
            with self._send_lock:
                if self.split:
                    for b in data:
                        if not self._send_all(conn, bytes([b])):
                            return False
                        time.sleep(0.002)
                    return True
                return self._send_all(conn, data)
        except OSError:
            return False

    def _send_all(self, conn, data):
        # The socket's time-out is the reading loop's; it bounds each wait for
        # room, not the send. A program that reads slowly, or not at all for a
        # while, gets every byte; only a closed or replaced connection (the
        # program's watchdog), or the server's end, stops a send.
        view = memoryview(data)
        while view:
            try:
                view = view[conn.send(view):]
            except socket.timeout:
                if self.conn is not conn or self._stop.is_set():
                    return False
        return True

    def send_command(self, device, command, argument, model=0, kind=0x40):
        """An '@' (or '&') device command to device."""
        return self.send(frame(kind, device, model, bytes([command, argument])))

    def drop_connection(self):
        """The server goes away: the connection is closed under the program."""
        conn, self.conn = self.conn, None
        if conn:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.close()

    def flood_commands(self, device, count, size=1000, model=0, command=9):
        """count '@' frames of size payload bytes to device, as fast as the
        program takes them, on a thread of their own; stops when a send
        fails or the connection changes. command 9 writes nothing on any
        controller: each is only echoed."""
        conn = self.conn
        payload = bytes([command, 0]) + bytes(range(256)) * (size // 256) + bytes(size % 256)
        data = frame(0x40, device, model, payload[:size])

        def run():
            sent = self.flood_sent = 0
            while sent < count and self.conn is conn and not self._stop.is_set() and self.send(data):
                sent = self.flood_sent = sent + 1
            self._record("ctl", event="flooded", frames=sent)
        self._spawn(run)

    def send_garbage(self):
        oversized = bytes([STX, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xF0])
        return self.send(bytes([0x11, 0x99, 0xFE]) + oversized + b"\x00" * 40)

    # ---- loops -----------------------------------------------------------
    def _spawn(self, target, *args):
        t = threading.Thread(target=target, args=args, daemon=True)
        t.start()
        self._threads.append(t)

    def _alive(self, started):
        return not self._stop.is_set() and time.monotonic() - started < self.max_seconds

    def _accept_loop(self, listener):
        started = time.monotonic()
        while self._alive(started) and self.connections < self.max_connections:
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            self.connections += 1
            self.silent = False  # silence lasts for one connection
            self.stop_reading = False
            if self.conn:
                self.conn.close()
            self.conn = conn
            self._record("ctl", event="connected", port=listener.getsockname()[1])
            self._spawn(self._serve, conn)

    def _keep_alive_loop(self):
        started = time.monotonic()
        last = time.monotonic()
        while self._alive(started):
            time.sleep(0.1)
            if time.monotonic() - last >= self.keep_alive_s:
                last = time.monotonic()
                self.send(bytes([KEEP_ALIVE]))

    def _serve(self, conn):
        started = time.monotonic()
        conn.settimeout(0.2)
        asm = Assembler()
        while self._alive(started) and self.conn is conn:
            if self.stop_reading:
                time.sleep(0.05)
                continue
            try:
                data = conn.recv(4096)
            except socket.timeout:
                continue
            except OSError:
                break
            if not data:
                break
            for kind, item in asm.feed(data):
                if kind == "byte":
                    self._record("rx", command=None, byte=item)
                else:
                    self._on_frame(item)
        self._record("ctl", event="closed")

    def _record(self, direction, **fields):
        with self.lock:
            self.log.append(dict(t=time.monotonic(), dir=direction, **fields))

    # ---- the protocol ----------------------------------------------------
    def _on_frame(self, f):
        command = f[1]
        device, value, n = struct.unpack(">HIH", f[6:14])
        payload = f[14:14 + n]
        record = {"command": command, "device": device, "value": value, "payload": payload.hex()}
        answer = None
        if command in (0x10, 0x11, 0x13, 0x17):
            try:
                ident, password = open_account_block(payload[:-2] if command in (0x11, 0x17) else payload)
            except (ValueError, IndexError):
                record["error"] = "undecipherable"
                ident = password = None
            record["id"] = ident  # never the password
            answer = self._account(command, ident, password, payload)
        elif command == 0x12:
            ident = payload.decode("latin-1")
            record["id"] = ident
            # Detail 3 tells the program the login is still a master's.
            answer = reply(1, 0, 3) if ident in self._slaves() else reply(0, 0, 5)
            self._slaves().pop(ident, None)
            if answer[1] == 1:
                self.accounts.pop(ident, None)
        elif command == 0x16:
            self.login = None
            answer = reply(1)
        elif command == 0x18:
            listed = self._slaves()
            me = self.accounts.get(self.login) if self.login else None
            if me and not me["master"]:
                # A slave hears of its own permissions.
                listed = {i: f for a in self.accounts.values() for i, f in a["slaves"].items() if i == self.login}
            entries = ["%s%s%s" % ("T" if c else "F", "T" if s else "F", i) for i, (c, s) in listed.items()]
            answer = reply(1, 0, 0) if not entries else frame(1, 0, 0, ":".join(entries).encode("latin-1"))
        elif command == 0x19:
            record["version"] = payload.decode("latin-1")
            answer = reply(0) if self.reject_version else reply(1)
        elif command == 0x50:
            ident = payload[1:].decode("latin-1")
            record["id"] = ident
            account = self.accounts.get(ident)
            answer = reply(1, 0, 0x10 if account["master"] else 0x11) if account else reply(0, 0, 5)
            if account:
                self.login = ident
        elif command == 0x25:
            record["opened"] = payload[0] if n == 1 else None
            if device == 0 and n >= 1:
                record["list"] = [struct.unpack(">HI", payload[1 + 6 * k:7 + 6 * k]) for k in range((n - 1) // 6)]
            answer = reply(1, device, 1)
        elif command == 0x20:
            answer = reply(1, device, 1)
        if command in (0x10, 0x11, 0x12, 0x13, 0x17) and self.next_account_answer is not None:
            answer, self.next_account_answer = self.next_account_answer, None
        self._record("rx", **record)
        if answer is not None:
            self.send(answer)

    login = None

    def _slaves(self):
        account = self.accounts.get(self.login) if self.login else None
        return account["slaves"] if account else {}

    def _account(self, command, ident, password, payload):
        if ident is None:
            return reply(0, 0, 6)
        if command == 0x13:
            account = self.accounts.get(ident)
            if not account:
                return reply(0, 0, 5)
            if account["password"] != password:
                return reply(0, 0, 3)
            self.login = ident
            return reply(1, 0, 1 if account["master"] else 2)
        if command == 0x10:
            if ident in self.accounts:
                return reply(0)
            self.add_account(ident, password, True)
            return reply(1, 0, 0x10)
        master = self.accounts.get(self.login) if self.login else None
        flags = (payload[-2] == 1, payload[-1] == 1)
        if command == 0x11:
            if ident in self.accounts:
                return reply(0, 0, 1)
            if not master or not master["master"] or len(master["slaves"]) >= 20:
                return reply(0, 0, 2)
            self.add_account(ident, password, False)
            master["slaves"][ident] = flags
            return reply(1)
        if command == 0x17:
            # A master changes its own password or one of its slaves; a
            # slave itself. An empty password keeps the old one.
            own = ident == self.login
            if ident not in self.accounts or not master or not (own or ident in master["slaves"]):
                return reply(0, 0, 5)
            if password:
                self.accounts[ident]["password"] = password
            for account in self.accounts.values():
                if ident in account["slaves"] and not (own and account is master):
                    account["slaves"][ident] = flags
            return reply(1)
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=5278)
    ap.add_argument("--host-port", type=int, default=5000)
    ap.add_argument("--refuse-first", action="store_true")
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--account", action="append", default=[], help="id:password (master)")
    a = ap.parse_args()
    server = FakeDataServer(a.port, a.host_port, a.refuse_first, max_seconds=a.seconds)
    for entry in a.account:
        ident, _, password = entry.partition(":")
        server.add_account(ident, password)
    server.start()
    try:
        time.sleep(a.seconds)
    finally:
        server.stop()
        for r in server.frames():
            print("%.3f %s" % (r["t"], {k: v for k, v in r.items() if k != "t"}))


if __name__ == "__main__":
    main()
