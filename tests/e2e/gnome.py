"""GNOME Shell as a Wayland session runs it, headless: one virtual 1920 x 1080 monitor,
XWayland started when the first X client connects, software rendering.

The shell runs in unsafe mode, the mode GNOME's own tests use, so that its D-Bus interfaces
answer us: what the shell knows of the program's windows is read with org.gnome.Shell.Eval,
and the screen with org.gnome.Shell.Screenshot. The program itself is driven over AT-SPI, as a
screen reader drives it, since headless mutter has no input device of its own."""

import json
import os
import shutil
import signal
import subprocess
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import GLib  # noqa: E402

from session import WaylandSession  # noqa: E402
from util import WaitTimeout, wait_for  # noqa: E402

# What the shell tells of one window: the fields the scenarios compare.
_WINDOWS_JS = """
(() => {
    const { Meta, Shell } = imports.gi;
    const tracker = Shell.WindowTracker.get_default();
    // What Alt+Tab and the window switcher list (dialogs attached to a window stand for it).
    const switcher = imports.ui.altTab.getWindows(null);
    return global.get_window_actors().map(actor => {
        const w = actor.meta_window;
        const r = w.get_frame_rect();
        const app = tracker.get_window_app(w);
        const parent = w.get_transient_for();
        // A window's own opacity is applied to its surface, inside the window's actor.
        const surface = actor.get_first_child();
        return {
            id: w.get_id(), pid: w.get_pid(), title: w.get_title(),
            // On Wayland this is the application id the client gave.
            wm_class: w.get_wm_class(),
            x11: w.get_client_type() === Meta.WindowClientType.X11,
            rect: [r.x, r.y, r.width, r.height], minimized: w.minimized,
            skip_taskbar: w.skip_taskbar, in_switcher: switcher.includes(w),
            transient_for: parent ? parent.get_id() : null,
            opacity: Math.round(actor.opacity * (surface ? surface.opacity : 255) / 255),
            shown: actor.visible && !w.minimized, focused: w.has_focus(),
            app: app ? app.get_id() : null,
        };
    });
})()
"""


class GnomeShell(WaylandSession):
    """gnome-shell --headless --wayland on buses of its own.

    The shell runs as root here: unlike sway it does not refuse to. It looks for logind on the
    system bus; a private, empty system bus lets it start (it then runs without a seat, as in
    a container)."""

    def __init__(self, artifacts, program):
        super().__init__(artifacts, program)
        self.system_bus_address = None

    tools, packages = ("gnome-shell", "Xwayland", "dbus-daemon"), "gnome"

    def start(self):
        self._install_desktop_entry()
        self._start_session_bus()
        self.system_bus_address = self._start_bus("dbus-system", "system")
        self._start_accessibility_bus()
        env = self.env(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="GNOME",
                       DBUS_SYSTEM_BUS_ADDRESS=self.system_bus_address,
                       LIBGL_ALWAYS_SOFTWARE="1", GSETTINGS_BACKEND="memory")
        env.pop("DISPLAY", None)
        argv = ["gnome-shell", "--headless", "--wayland", "--unsafe-mode", "--sm-disable",
                "--virtual-monitor", "1920x1080"]
        # About one start in thirty hangs here, the shell neither ready nor gone (its last word
        # "Failed to get PolKit permission"); the shell is what hangs, not the program under
        # test, so it gets one more start.
        for attempt in (1, 2):
            shell = self.spawn("gnome-shell", argv, env=env)
            try:
                # Asked a few times a second: every question runs JavaScript in the starting
                # shell.
                wait_for(self._shell_started, timeout=60, interval=0.25,
                         what=self.told("GNOME Shell to start", "gnome-shell"))
                break
            except WaitTimeout:
                if attempt == 2:
                    raise
                shell.send_signal(signal.SIGTERM)
                try:
                    shell.wait(15)
                except subprocess.TimeoutExpired:
                    pass
                self.end(shell)
                self._forget_wayland_sockets()
        # The shell tells its clients where XWayland will be; it starts on the first client.
        self.display = self.eval("imports.gi.GLib.getenv('DISPLAY')")
        self.base_env.update(XAUTHORITY=self.eval("imports.gi.GLib.getenv('XAUTHORITY')") or "",
                             WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland",
                             XDG_CURRENT_DESKTOP="GNOME")
        # Windows then take their place at once instead of zooming in; what the tests look at
        # is where they end up.
        self.eval("new imports.gi.Gio.Settings({schema_id: 'org.gnome.desktop.interface'})"
                  ".set_boolean('enable-animations', false)")
        # A session starts in the overview; a user who starts a program leaves it.
        self.eval("Main.overview.hide(), true")
        wait_for(lambda: self.eval("Main.overview.visible || Main.overview.animationInProgress")
                 is False, what="the overview to close")
        self._install_opener()
        return self

    def _shell_started(self):
        runtime = self.base_env["XDG_RUNTIME_DIR"]
        displays = [n for n in os.listdir(runtime)
                    if n.startswith("wayland-") and not n.endswith(".lock")]
        if not displays or not self._name_owned("org.gnome.Shell"):
            return False
        self.wayland_display = displays[0]
        try:
            return self.eval("Main.layoutManager._startingUp === false")
        except GLib.Error:
            return False

    # -- the shell's D-Bus interfaces -------------------------------------------------------

    def eval(self, code):
        """The value of a JavaScript expression inside the shell, through JSON."""
        ok, result = self._call("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                                GLib.Variant("(s)", (code,)), "(bs)")
        if not ok:
            raise RuntimeError("the shell could not evaluate %r: %s" % (code, result))
        return json.loads(result) if result else None

    def windows(self, pid):
        """The shell's windows of process `pid`, as dicts (see _WINDOWS_JS)."""
        return [w for w in self.eval(_WINDOWS_JS) if w["pid"] == pid]

    def activate(self, window_id):
        """What the dash, the overview and Alt+Tab do with a window chosen there."""
        self.eval("""(() => {
            const w = global.get_window_actors().map(a => a.meta_window)
                .find(w => w.get_id() === %d);
            imports.ui.main.activateWindow(w);
            return true;
        })()""" % window_id)

    def stop(self):
        # The shell alone first: it shuts XWayland down and removes its X display's lock files
        # and sockets. Killed together with XWayland, it only notes the lost connection and
        # leaves them behind in /tmp.
        for name, proc in self.procs:
            if name == "gnome-shell" and proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
                try:
                    proc.wait(15)
                except subprocess.TimeoutExpired:
                    pass
        super().stop()

    def screenshot(self, path):
        """The whole screen as the shell composes it."""
        shot = os.path.join(self.root, "shot-%d.png" % int(time.monotonic() * 1000))
        try:
            ok, written = self._call("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                                     "org.gnome.Shell.Screenshot", "Screenshot",
                                     GLib.Variant("(bbs)", (False, False, shot)), "(bs)", 30000)
        except GLib.Error:
            return path
        if ok and os.path.exists(written):
            os.makedirs(os.path.dirname(path), exist_ok=True)
            shutil.move(written, path)
        return path
