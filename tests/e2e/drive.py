"""Driving the real program from outside: start it, find its windows, send real input, and
read back what a person would see (X properties, the clipboard, screenshots, AT-SPI)."""

import os
import re
import signal
import subprocess
import tempfile

from util import wait_for

WORKING_FILE = "1000.bas"
APP_TITLE = "Bankolt v2.0.0"
# The main window's own caption is "Bankolt"; the task list may show the title instead.
MAIN_WINDOW_NAME = r"^Bankolt( v2\.0\.0)?$"
OPAQUE = 0xFFFFFFFF  # _NET_WM_WINDOW_OPACITY of a fully opaque window


# ---------------------------------------------------------------------------------------------
# X windows


class Window:
    def __init__(self, desktop, wid):
        self.desktop = desktop
        self.id = str(wid)

    def __repr__(self):
        return "Window(%s)" % self.id

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return hash(self.id)

    def info(self):
        """xwininfo's fields, e.g. 'Absolute upper-left X', 'Width', 'Map State'; empty when
        the window no longer exists."""
        out = self.desktop.run(["xwininfo", "-id", self.id], check=False).stdout
        fields = {}
        for line in out.splitlines():
            key, sep, value = line.strip().partition(": ")
            if sep:
                fields[key] = value.strip()
        return fields

    def geometry(self):
        """(x, y, width, height) of the window's own area on the screen."""
        f = self.info()
        return (int(f["Absolute upper-left X"]), int(f["Absolute upper-left Y"]),
                int(f["Width"]), int(f["Height"]))

    def position(self):
        return self.geometry()[:2]

    def is_viewable(self):
        return self.info().get("Map State") == "IsViewable"

    def prop(self, name):
        """The raw value of one property as xprop prints it after '=', or None when unset."""
        out = self.desktop.run(["xprop", "-id", self.id, name], check=False).stdout.strip()
        if "=" not in out:
            return None
        return out.split("=", 1)[1].strip()

    def name(self):
        return self.desktop.run(["xdotool", "getwindowname", self.id]).stdout.rstrip("\n")

    def opacity(self):
        """_NET_WM_WINDOW_OPACITY as an integer; a window without it is fully opaque."""
        value = self.prop("_NET_WM_WINDOW_OPACITY")
        return OPAQUE if value is None else int(value.split(",")[0])

    def is_override_redirect(self):
        return self.info().get("Override Redirect State") == "yes"

    def net_states(self):
        value = self.prop("_NET_WM_STATE") or ""
        return {s.strip() for s in value.split(",") if s.strip()}

    def window_types(self):
        """_NET_WM_WINDOW_TYPE as a set (Qt lists a KDE-only type before the standard one)."""
        value = self.prop("_NET_WM_WINDOW_TYPE")
        return {t.strip() for t in value.split(",")} if value else {"_NET_WM_WINDOW_TYPE_NORMAL"}

    def is_active(self):
        out = self.desktop.run(["xdotool", "getactivewindow"], check=False).stdout.strip()
        return out == self.id

    def wait_active(self, timeout=20):
        """Keys go to the active window only; wait until that is this one."""
        wait_for(self.is_active, timeout=timeout,
                 what=lambda: "%s to be the active window (now %r)"
                 % (self, active_window_name(self.desktop)))

    def is_minimised(self):
        # AT-SPI keeps reporting "showing" for a minimised window; X knows better.
        return "_NET_WM_STATE_HIDDEN" in self.net_states() and not self.is_viewable()

    def point(self, x, y):
        """Screen coordinates of a point given relative to the window's top-left corner."""
        wx, wy, _, _ = self.geometry()
        return wx + x, wy + y

    def activate(self):
        self.desktop.run(["xdotool", "windowactivate", self.id], check=False)


def active_window_name(desktop):
    return desktop.run(["xdotool", "getactivewindow", "getwindowname"],
                       check=False).stdout.rstrip("\n")


def wait_active(desktop, pattern, timeout=20):
    """Waits until the active window's name matches; keys sent to a new box before it is
    active are lost."""
    regex = re.compile(pattern)
    return wait_for(lambda: regex.search(active_window_name(desktop)), timeout=timeout,
                    what="the active window to be %r (now %r)" % (pattern,
                                                                  active_window_name(desktop)))


# ---------------------------------------------------------------------------------------------
# Input


def keys(desktop, *names):
    """Presses keys by keysym name, one after the other: keys(d, "Return"), keys(d, "ctrl+v")."""
    for name in names:
        desktop.run(["xdotool", "key", "--delay", "40", name])


def type_text(desktop, text):
    """Types text key by key into whatever has the keyboard focus."""
    desktop.run(["xdotool", "type", "--delay", "60", text])


def pointer(desktop):
    out = desktop.run(["xdotool", "getmouselocation", "--shell"]).stdout
    fields = dict(line.split("=", 1) for line in out.split())
    return int(fields["X"]), int(fields["Y"])


def move_pointer(desktop, x, y):
    # Not "mousemove --sync": that waits forever when the pointer is already there.
    desktop.run(["xdotool", "mousemove", str(x), str(y)])
    wait_for(lambda: pointer(desktop) == (x, y), what="the pointer to reach %d,%d" % (x, y))


def click(desktop, x, y, button=1):
    move_pointer(desktop, x, y)
    desktop.run(["xdotool", "click", str(button)])


def drag(desktop, start, end, steps=12):
    """Presses the left button at start, moves to end in small steps, releases. The window
    manager needs a breath between steps, or it can stay stuck in move mode."""
    (x0, y0), (x1, y1) = start, end
    move_pointer(desktop, x0, y0)
    desktop.run(["xdotool", "mousedown", "1"])
    try:
        for i in range(1, steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            desktop.run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.05"])
    finally:
        desktop.run(["xdotool", "mouseup", "1", "sleep", "0.05"])


# ---------------------------------------------------------------------------------------------
# Clipboard


def clipboard(desktop):
    """The clipboard's text, or None when nobody offers one. Read it while the program runs:
    without a clipboard manager it empties when the program ends."""
    out = desktop.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                      check=False, timeout=10)
    return out.stdout if out.returncode == 0 else None


class ClipboardOffer:
    """Offers a text on the clipboard from a separate process for as long as it is open.
    xclip keeps its output open while it serves, so it writes to /dev/null and is ended by id."""

    def __init__(self, desktop, text):
        self.desktop = desktop
        path = os.path.join(desktop.root, "offer.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        # -quiet keeps xclip in the foreground, so the id we hold is the one serving.
        self.proc = desktop.spawn("xclip-offer", ["xclip", "-i", "-quiet", "-selection",
                                                  "clipboard", path])
        wait_for(lambda: clipboard(desktop) == text, what="the clipboard to offer %r" % text)

    def close(self):
        self.desktop.end(self.proc)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---------------------------------------------------------------------------------------------
# Screenshots


def screen_pixel(desktop, x, y):
    """The colour on screen at (x, y), as an (r, g, b) tuple."""
    out = desktop.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                       "txt:-"]).stdout
    # "0,0: (200,237,255)  #C8EDFF  srgb(200,237,255)"
    values = out.splitlines()[-1].split("(", 1)[1].split(")", 1)[0].split(",")
    return tuple(int(float(v)) for v in values[:3])


def near(a, b, tolerance=6):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def screenshot(desktop, name):
    shots = os.path.join(desktop.artifacts, "screenshots")
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, re.sub(r"[^\w.-]+", "_", name) + ".png")
    desktop.run(["import", "-window", "root", path], check=False, timeout=60)
    return path


# ---------------------------------------------------------------------------------------------
# The program


class Program:
    """One run of bankolt in a scratch current directory of its own (or a given one)."""

    def __init__(self, desktop, binary, cwd=None):
        self.desktop = desktop
        self.binary = desktop.runnable(binary) if binary else binary
        if cwd is None:
            scratch = os.path.join(desktop.root, "scratch")
            os.makedirs(scratch, exist_ok=True)
            cwd = tempfile.mkdtemp(dir=scratch)
        self.cwd = cwd
        self.proc = None
        self.prefix = []  # a command that execs the program, e.g. to set a resource limit

    @property
    def pid(self):
        return self.proc.pid

    @property
    def working_file(self):
        return os.path.join(self.cwd, WORKING_FILE)

    def start(self, platform="xcb", accessibility=True, **extra_env):
        """Starts the program; `platform` None leaves the choice of platform to the program,
        as a user who sets nothing does."""
        env = self.desktop.env(**extra_env)
        if accessibility:
            env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        if platform is not None:
            env["QT_QPA_PLATFORM"] = platform
        # Every run of the desktop appends to one log; this run's part starts here.
        path = os.path.join(self.desktop.logs, "bankolt.log")
        self._log_start = os.path.getsize(path) if os.path.exists(path) else 0
        self.proc = self.desktop.spawn("bankolt", self.prefix + [self.binary], env=env, cwd=self.cwd)
        return self

    def log(self):
        """What this run of the program has written to its output and error streams so far."""
        with open(os.path.join(self.desktop.logs, "bankolt.log"), "rb") as f:
            f.seek(self._log_start)
            return f.read().decode("utf-8", errors="replace")

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout=20):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end within %d s" % timeout) from None

    def terminate(self):
        """SIGTERM to the program alone, as a desktop session ending sends it."""
        os.kill(self.proc.pid, signal.SIGTERM)

    def kill(self):
        if self.proc is not None:
            self.desktop.end(self.proc)

    # -- windows --

    def windows(self, name=None, visible=True):
        argv = ["xdotool", "search"]
        if visible:
            argv.append("--onlyvisible")
        argv += ["--pid", str(self.pid)]
        argv += ["--name", name] if name else ["--name", "."]
        out = self.desktop.run(argv, check=False).stdout.split()
        # xdotool also reports windows that merely hold one of ours (the tray's panel).
        return [w for w in (Window(self.desktop, i) for i in out) if window_pid(w) == self.pid]

    def wait_window(self, name, timeout=20):
        """The program's one mapped top-level window whose name matches `name`."""
        found = wait_for(lambda: [w for w in self.windows(name) if is_top_level(w)],
                         timeout=timeout, what="a visible window named %r of the program" % name)
        return found[0]

    def popups(self):
        """The program's unmanaged windows on screen: pop-up menus and hint windows."""
        icon = tray_icon(self.desktop, self.pid)
        return [w for w in self.windows() if w != icon and w.is_override_redirect()
                and w.is_viewable()]

    def main_window(self, timeout=20):
        """The main window: an ordinary top-level window (not a dialog) named by the program."""
        def probe():
            return [w for w in self.windows(MAIN_WINDOW_NAME)
                    if is_top_level(w) and "_NET_WM_WINDOW_TYPE_NORMAL" in w.window_types()]
        return wait_for(probe, timeout=timeout, what="the main window")[0]


# ---------------------------------------------------------------------------------------------
# The desktop's view of the program


def _ids(xprop_output):
    """Window ids of a window-list property: "NAME(WINDOW): window id # 0x1, 0x2"."""
    if "#" not in xprop_output:
        return []
    return [v.strip() for v in xprop_output.split("#", 1)[1].split(",") if v.strip()]


def _client_list(desktop):
    return [int(w, 16) for w in
            _ids(desktop.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False).stdout)]


def window_pid(window):
    value = window.prop("_NET_WM_PID")
    return int(value) if value and value.isdigit() else None


def is_top_level(window):
    """A window the window manager manages (not the tray icon, which lives inside the tray)."""
    return int(window.id) in _client_list(window.desktop)


def task_list(desktop, pid):
    """(window, name) of the program's entries in the task list: the managed windows that do
    not ask to be left out of it."""
    entries = []
    for wid in _client_list(desktop):
        w = Window(desktop, wid)
        if window_pid(w) != pid or "_NET_WM_STATE_SKIP_TASKBAR" in w.net_states():
            continue
        entries.append((w, w.name()))
    return entries


def tray_icon(desktop, pid):
    """The window of the given process embedded in the tray host (trayer), if mapped."""
    hosts = desktop.run(["xdotool", "search", "--class", "trayer"], check=False).stdout.split()
    for host in hosts:
        tree = desktop.run(["xwininfo", "-tree", "-id", host], check=False).stdout
        for line in tree.splitlines():
            token = line.strip().split(" ", 1)[0]
            if not token.startswith("0x") or int(token, 16) == int(host):
                continue
            w = Window(desktop, int(token, 16))
            if window_pid(w) == pid and w.is_viewable():
                return w
    return None


def dos_attributes(desktop, path):
    """The Windows attribute marks the program keeps in user.DOSATTRIB, e.g. "0x7"."""
    out = desktop.run(["getfattr", "--only-values", "-n", "user.DOSATTRIB", path], check=False)
    return out.stdout.strip().strip("\0") if out.returncode == 0 else None


def set_dos_attributes(desktop, path, value):
    desktop.run(["setfattr", "-n", "user.DOSATTRIB", "-v", '"%s"' % value, path])
