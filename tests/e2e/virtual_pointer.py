"""A pointer for a Wayland desktop that has no input devices (sway on wlroots' headless backend):
a client of the compositor's virtual-pointer protocol (zwlr_virtual_pointer_v1), which makes the
seat offer a pointer like a plugged-in mouse, so the program gets real pointer events from the
compositor. Written straight on the Wayland wire protocol; Debian packages no such tool.

Runs for as long as its standard input is open, reading one command a line:

    click X Y     move to X,Y (output pixels) and press and release the left button

and answers each on the descriptor given as its one argument with "done" once the compositor has
taken it (a round trip), or "error ..."."""

import os
import socket
import struct
import sys
import time

BTN_LEFT = 0x110
DISPLAY_ID = 1
# Requests by opcode.
GET_REGISTRY, SYNC, BIND, CREATE_VIRTUAL_POINTER = 1, 0, 0, 0
MOTION_ABSOLUTE, BUTTON, FRAME = 1, 2, 4
# The layout the absolute positions are given in: the headless output.
EXTENT = (1920, 1080)


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class Connection:
    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ["WAYLAND_DISPLAY"])
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(path)
        self.buffer = b""
        self.last_id = DISPLAY_ID

    def new_id(self):
        # The compositor takes a client's new objects only in the order of their ids.
        self.last_id += 1
        return self.last_id

    def send(self, obj, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", obj, (8 + len(payload)) << 16 | opcode) + payload)

    def events(self):
        """Reads whole events as (object, opcode, payload)."""
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield obj, word & 0xFFFF, payload
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the compositor closed the connection")
            self.buffer += chunk

    def roundtrip(self, on_event=lambda obj, opcode, payload: None):
        callback = self.new_id()
        self.send(DISPLAY_ID, SYNC, struct.pack("<I", callback))
        for obj, opcode, payload in self.events():
            if obj == DISPLAY_ID and opcode == 0:  # wl_display.error
                _, code, length = struct.unpack("<III", payload[:12])
                raise RuntimeError("protocol error %d: %s" % (code, payload[12:12 + length - 1]))
            if obj == callback:
                return
            on_event(obj, opcode, payload)


def main():
    answers = os.fdopen(int(sys.argv[1]), "w", buffering=1)
    wl = Connection()
    registry = wl.new_id()
    wl.send(DISPLAY_ID, GET_REGISTRY, struct.pack("<I", registry))
    globals_ = {}

    def note_global(obj, opcode, payload):
        if obj == registry and opcode == 0:
            name, length = struct.unpack("<II", payload[:8])
            interface = payload[8:8 + length - 1].decode()
            globals_[interface] = name
    wl.roundtrip(note_global)
    name = globals_.get("zwlr_virtual_pointer_manager_v1")
    if name is None:
        answers.write("error: the compositor offers no virtual pointer\n")
        return 1
    manager = wl.new_id()
    wl.send(registry, BIND, struct.pack("<I", name) + _string("zwlr_virtual_pointer_manager_v1")
            + struct.pack("<II", 1, manager))
    # No seat named: the compositor's default one.
    pointer = wl.new_id()
    wl.send(manager, CREATE_VIRTUAL_POINTER, struct.pack("<II", 0, pointer))
    wl.roundtrip()
    answers.write("ready\n")

    def stamp():
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    for line in sys.stdin:
        words = line.split()
        if words[:1] == ["click"]:
            x, y = int(words[1]), int(words[2])
            wl.send(pointer, MOTION_ABSOLUTE, struct.pack("<IIIII", stamp(), x, y, *EXTENT))
            wl.send(pointer, FRAME)
            for state in (1, 0):
                wl.send(pointer, BUTTON, struct.pack("<III", stamp(), BTN_LEFT, state))
                wl.send(pointer, FRAME)
            wl.roundtrip()
            answers.write("done\n")
        else:
            answers.write("error: unknown command %r\n" % line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
