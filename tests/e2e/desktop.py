"""A private X desktop for driving the real program: display, buses, window manager,
compositor, tray and a recording URL opener.

Everything started here runs in a process group of its own and carries a run marker in its
environment, so that stop() can end exactly what this desktop started and nothing else,
also the helpers that the buses launch on their own.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time
import uuid

from util import wait_for

SCREEN_W, SCREEN_H = 1920, 1080
MARKER = "BANKOLT_E2E_RUN"

# Keysym names of the 33 letters of the Russian alphabet, lowercase; uppercase is the same
# name with the part after "Cyrillic_" in capitals.
CYRILLIC = ["a", "be", "ve", "ghe", "de", "ie", "io", "zhe", "ze", "i", "shorti", "ka", "el",
            "em", "en", "o", "pe", "er", "es", "te", "u", "ef", "ha", "tse", "che", "sha",
            "shcha", "hardsign", "yeru", "softsign", "e", "yu", "ya"]

_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    # If the test runner itself is killed (a CTest timeout), the desktop goes with it.
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def selection_owned(display, selection):
    """True when some client owns the X selection (how tray hosts and compositors announce
    themselves)."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        return False
    try:
        atom = x11.XInternAtom(dpy, selection.encode(), 0)
        return x11.XGetSelectionOwner(dpy, atom) != 0
    finally:
        x11.XCloseDisplay(dpy)


class Desktop:
    # The X screen's size; a desktop of several monitors makes it wider.
    screen_size = (SCREEN_W, SCREEN_H)
    tools = ()  # the programs a desktop of this kind runs beyond the test list's
    packages = "test"  # the list of scripts/install-deps.sh that installs them

    @classmethod
    def available(cls):
        """Why this desktop cannot run here, or None when it can."""
        for tool in cls.tools:
            if not shutil.which(tool):
                return "%s is not installed (scripts/install-deps.sh %s)" % (tool, cls.packages)
        return None

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.logs = os.path.join(artifacts, "logs")
        os.makedirs(self.logs, exist_ok=True)
        self.root = tempfile.mkdtemp(prefix="bankolt-e2e-")
        self.token = uuid.uuid4().hex
        self.procs = []  # (name, Popen), in start order
        self.display = None
        self.bus_address = None
        self.opener_log = os.path.join(self.root, "opened.txt")
        self.bin_dir = os.path.join(self.root, "bin")
        home = os.path.join(self.root, "home")
        runtime = os.path.join(self.root, "runtime")
        for d in (self.bin_dir, home, runtime):
            os.makedirs(d, mode=0o700)
        self.base_env = {
            "PATH": self.bin_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            MARKER: self.token,
        }

    # -- process bookkeeping -------------------------------------------------------------

    def env(self, **extra):
        env = dict(self.base_env)
        if self.display:
            env["DISPLAY"] = self.display
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        env.update(extra)
        return env

    def spawn(self, name, argv, env=None, cwd=None, pass_fds=(), stdin=subprocess.DEVNULL):
        log = open(os.path.join(self.logs, name + ".log"), "ab")
        proc = subprocess.Popen(argv, env=env or self.env(), cwd=cwd or self.root,
                                stdin=stdin, stdout=log, stderr=log,
                                pass_fds=pass_fds, start_new_session=True,
                                preexec_fn=_die_with_parent)
        log.close()
        self.procs.append((name, proc))
        return proc

    def end(self, proc, grace=5.0):
        """Ends one process started here, with its whole group: SIGTERM, then SIGKILL."""
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        # Whatever is left of the group, the leader included.
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            pass
        self.procs = [(n, p) for n, p in self.procs if p is not proc]

    def runnable(self, binary):
        """The program as this desktop's user runs it: here the built one itself."""
        return binary

    def log_tail(self, name, lines=30):
        """The last lines of what process `name` of this desktop wrote, for a failure message."""
        try:
            with open(os.path.join(self.logs, name + ".log"), "rb") as f:
                f.seek(0, os.SEEK_END)
                f.seek(max(0, f.tell() - 16384))
                text = f.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return "--- %s wrote no log" % name
        tail = text.splitlines()[-lines:]
        return "--- the end of %s's log:\n%s" % (name, "\n".join(tail) or "(empty)")

    def log_tails(self, *names):
        return "\n".join(self.log_tail(n) for n in names if n)

    def told(self, what, *names):
        """A waiting's `what` that, when the wait fails, tells the end of the given processes'
        logs too: why a desktop's part did not start is in its own log."""
        return lambda: "%s\n%s" % (what, self.log_tails(*names))

    def marked_pids(self):
        """Processes that carry this desktop's run marker (started by it, or by a bus for it)."""
        needle = ("%s=%s" % (MARKER, self.token)).encode()
        pids = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if needle in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                continue
        return pids

    # -- start and stop -------------------------------------------------------------------

    def start(self):
        self._start_xvfb()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._install_cyrillic_keymap()
        self._start_window_manager()
        self._start_compositor()
        self.start_tray()
        self._install_opener()
        return self

    def stop(self):
        for _name, proc in reversed(list(self.procs)):
            self.end(proc, grace=3.0)
        for pid in self.marked_pids():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_for(lambda: not self.marked_pids(), timeout=10,
                 what="every process of the desktop to end")
        shutil.rmtree(self.root, ignore_errors=True)

    def _start_xvfb(self):
        number = self._spawn_reporting("Xvfb", lambda fd: [
            "Xvfb", "-displayfd", str(fd), "-screen", "0", "%dx%dx24" % self.screen_size,
            "-noreset", "-nolisten", "tcp"], "Xvfb", "its display")
        self.display = ":" + number
        wait_for(lambda: self.run(["xdpyinfo"], check=False).returncode == 0, timeout=30,
                 what="the X display to accept clients")

    def _spawn_reporting(self, name, argv_for_fd, who, what):
        """Starts a server that writes one line (its display or address) to the descriptor it is
        given, and returns that line."""
        rfd, wfd = os.pipe()
        try:
            self.spawn(name, argv_for_fd(wfd), pass_fds=(wfd,))
            os.close(wfd)
            wfd = None
            line = b""
            deadline = time.monotonic() + 30
            while not line.endswith(b"\n"):
                ready, _, _ = select.select([rfd], [], [], max(0.0, deadline - time.monotonic()))
                if not ready:
                    raise RuntimeError("%s did not report %s\n%s" % (who, what, self.log_tail(name)))
                chunk = os.read(rfd, 512)
                if not chunk:
                    raise RuntimeError("%s ended before reporting %s\n%s"
                                       % (who, what, self.log_tail(name)))
                line += chunk
        finally:
            os.close(rfd)
            if wfd is not None:
                os.close(wfd)
        return line.decode().strip()

    def _start_session_bus(self):
        self.bus_address = self._start_bus("dbus-session", "session")

    def _start_bus(self, name, kind):
        """A bus of the given type ("session", "system") for this desktop alone; its address."""
        config = os.path.join(self.root, name + ".conf")
        with open(config, "w") as f:
            # No service directories: nothing starts on the bus behind our back.
            f.write("""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>%s</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""" % (kind, self.root))
        return self._spawn_reporting(name, lambda fd: [
            "dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=%d" % fd],
            "the %s bus" % kind, "its address")

    def _start_accessibility_bus(self):
        self.spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"])
        wait_for(lambda: "unix:" in self.run(["xprop", "-root", "AT_SPI_BUS"], check=False).stdout,
                 timeout=30, what=self.told("the accessibility bus to announce itself",
                                            "at-spi-bus-launcher"))

    def _install_cyrillic_keymap(self):
        # Without keysyms of their own, xdotool remaps one key per character on the fly and
        # the program loses or garbles letters; so every letter gets a spare keycode.
        # Spare are the empty keycodes and those of multimedia and launcher keys (XF86...),
        # above the main block of the keyboard.
        free = []
        for line in self.run(["xmodmap", "-pke"]).stdout.splitlines():
            left, _, syms = line.partition("=")
            code = int(left.split()[1])
            if code >= 120 and (not syms.strip() or syms.split()[0].startswith("XF86")):
                free.append(code)
        if len(free) < len(CYRILLIC):
            raise RuntimeError("not enough spare keycodes for the Cyrillic letters")
        lines = ["keycode %d = Cyrillic_%s Cyrillic_%s" % (code, low, low.upper())
                 for code, low in zip(free, CYRILLIC)]
        self.run(["xmodmap", "-"], input="\n".join(lines) + "\n")

    def _start_window_manager(self):
        self.spawn("openbox", ["openbox", "--sm-disable"])
        wait_for(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                 check=False).stdout,
                 timeout=30, what=self.told("openbox to manage the screen", "openbox"))

    def _start_compositor(self):
        self.spawn("xcompmgr", ["xcompmgr"])
        wait_for(lambda: selection_owned(self.display, "_NET_WM_CM_S0"), timeout=30,
                 what=self.told("the compositor to take the screen", "xcompmgr"))

    def start_tray(self):
        proc = self.spawn("trayer", ["trayer", "--edge", "bottom", "--align", "right",
                                     "--widthtype", "request", "--height", "32", "--SetDockType", "true",
                                     "--transparent", "false", "--tint", "0x808080"])
        wait_for(lambda: selection_owned(self.display, "_NET_SYSTEM_TRAY_S0"), timeout=30,
                 what=self.told("the tray host to own the notification area", "trayer"))
        return proc

    def _install_opener(self):
        # The program opens web addresses and pages through xdg-open; this one only records.
        path = os.path.join(self.bin_dir, "xdg-open")
        with open(path, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$*\" >> '%s'\n" % self.opener_log)
        os.chmod(path, 0o755)

    def opened(self):
        """Everything handed to the URL opener so far, one call a line."""
        try:
            with open(self.opener_log, encoding="utf-8") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    # -- short-lived X tools ---------------------------------------------------------------

    def run(self, argv, check=True, input=None, timeout=30):
        return subprocess.run(argv, env=self.env(), input=input, capture_output=True, text=True,
                              check=check, timeout=timeout, cwd=self.root)
