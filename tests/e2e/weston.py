"""Weston, the reference Wayland compositor, on its headless backend: one 1920 x 1080 output
drawn by pixman, its desktop shell and XWayland with its own window manager ("Weston WM").

The headless backend has no input devices, and weston 10 offers no way to add any (no seat
option, and its test module that injects input is not packaged). So nothing here clicks or
types: the buttons are pressed through AT-SPI, and an X11 test click is out of the question
too, since XWayland stops with a segmentation fault on the first one when the compositor has
no seat. What weston shows is read from its scene graph and its screenshots, both offered
by the debugging protocol it runs with here (--debug)."""

import os
import re
import shutil
import tempfile

from desktop import SCREEN_H, SCREEN_W
from desktops import TestUserDesktop
from util import wait_for

_VIEW = re.compile(r"^\s*View \d+ \(role (?P<role>[^,]*), PID (?P<pid>\d+), surface ID \d+, "
                   r"(?P<label>.*), 0x[0-9a-f]+\):\s*\n\s*position: \((?P<x>-?\d+), (?P<y>-?\d+)\) "
                   r"-> \((?P<x2>-?\d+), (?P<y2>-?\d+)\)", re.M)
_TOP_LEVEL = re.compile(r"^top-level window '(?P<title>.*)'(?: of (?P<app_id>\S+))?$")
# The margin (its shadow) of the frame weston's window manager puts around an X11 window
# without decorations: the window lies at +32,+32 in its frame.
FRAME = 32
# The desktop's colour: dark, so that a window and its dim stand out.
GROUND = (0x20, 0x40, 0x60)


class Weston(TestUserDesktop):
    """weston --backend=headless-backend.so with XWayland, its desktop shell without a panel,
    run with the program as the test user."""

    tools = ("weston", "weston-screenshooter", "weston-debug", "Xwayland")
    SOCKET = "wayland-bankolt"
    compositor_log = "weston"

    def start(self):
        self._give_root()
        config = os.path.join(self.root, "weston.ini")
        with open(config, "w") as f:
            # No panel: nothing but the program's windows lies over the output.
            f.write("[shell]\nbackground-color=0xff%02x%02x%02x\npanel-position=none\n"
                    "animation=none\nclose-animation=none\nstartup-animation=none\n" % GROUND)
        self._start_session_bus()
        log = os.path.join(self.logs, "weston.log")
        # The log of an earlier run of the same artifacts folder stays in front.
        start = os.path.getsize(log) if os.path.exists(log) else 0
        self.weston = self.spawn(
            "weston", ["weston", "--backend=headless-backend.so", "--use-pixman",
                       "--width=%d" % SCREEN_W, "--height=%d" % SCREEN_H, "--xwayland", "--debug",
                       "--config=" + config, "--socket=" + self.SOCKET],
            env=self.env(XDG_SESSION_TYPE="wayland"))
        runtime = self.base_env["XDG_RUNTIME_DIR"]

        def ready():
            # XWayland starts when its first client connects; weston says at once where.
            if not os.path.exists(os.path.join(runtime, self.SOCKET)):
                return None
            with open(log, "rb") as f:
                f.seek(start)
                found = re.findall(r"xserver listening on display (:\d+)",
                                   f.read().decode(errors="replace"))
            return found[-1] if found else None
        self.display = wait_for(ready, timeout=60,
                                what=lambda: "weston to offer its Wayland and X displays\n"
                                + self.log_tail("weston"))
        self.wayland_display = self.SOCKET
        self.base_env.update(WAYLAND_DISPLAY=self.SOCKET, XDG_SESSION_TYPE="wayland")
        self._start_accessibility_bus()
        self._install_opener()
        return self

    def views(self):
        """What weston shows, from its scene graph: dicts with label (as the shell names the
        view), pid (of the client: weston's own for XWayland's windows and its shell's), rect
        (x, y, width, height on the output)."""
        out = self.run(["weston-debug", "scene-graph"], check=False).stdout
        return [{"label": m.group("label"), "pid": int(m.group("pid")),
                 "rect": (int(m.group("x")), int(m.group("y")),
                          int(m.group("x2")) - int(m.group("x")),
                          int(m.group("y2")) - int(m.group("y")))}
                for m in _VIEW.finditer(out)]

    def windows(self, pid):
        """The top-level windows weston shows of process `pid`, and every XWayland window
        (the only X11 client here is the program): dicts with title, app_id (None on X11), x11,
        rect (the window's own area on the output)."""
        found = []
        for view in self.views():
            m = _TOP_LEVEL.match(view["label"])
            x11 = view["pid"] == self.weston.pid
            if not m or not (x11 or view["pid"] == pid):
                continue
            x, y, w, h = view["rect"]
            if x11:  # the frame weston's window manager puts around it
                x, y, w, h = x + FRAME, y + FRAME, w - 2 * FRAME, h - 2 * FRAME
            found.append({"title": m.group("title"), "app_id": m.group("app_id"), "x11": x11,
                          "rect": (x, y, w, h)})
        return found

    def screenshot(self, path):
        """The output as weston composes it (weston-screenshooter writes into its current
        folder, under a name of its own)."""
        folder = tempfile.mkdtemp(dir=self.base_env["XDG_RUNTIME_DIR"])
        self.give(folder)
        try:
            self.run(["sh", "-c", 'cd "$1" && exec weston-screenshooter', "sh", folder],
                     check=False, timeout=60)
            shots = [n for n in os.listdir(folder) if n.endswith(".png")]
            if shots:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                shutil.move(os.path.join(folder, shots[0]), path)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        return path
