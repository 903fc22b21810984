"""KWin as a Plasma Wayland session runs it, headless: one virtual 1920 x 1080 output,
XWayland for X11 clients, OpenGL in software (llvmpipe).

What KWin knows of the program's windows is read with KWin scripts (org.kde.KWin /Scripting):
each script sends its answer back over the session bus to a small object this runner owns.
The screen is taken with org.kde.KWin.ScreenShot2. The program is driven over AT-SPI, as a
screen reader drives it, since the virtual backend has no input device of its own; what the
task manager does with a window (activate, unminimise) a script does the same way."""

import itertools
import json
import os
import shutil
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from session import WaylandSession  # noqa: E402
from util import wait_for  # noqa: E402

# The runner's own name on the session bus, where KWin scripts send their answers.
PROBE_NAME = "org.example.BankoltTests.KWinProbe"
_PROBE_XML = """
<node>
  <interface name="%s">
    <method name="Report">
      <arg type="s" name="tag" direction="in"/>
      <arg type="s" name="json" direction="in"/>
    </method>
  </interface>
</node>
""" % PROBE_NAME

# What KWin tells of one window: the fields the scenarios compare.
_WINDOWS_JS = """
workspace.clientList().map(w => {
    const g = w.frameGeometry;
    return {
        id: String(w.internalId), pid: w.pid, title: w.caption,
        wm_class: String(w.resourceClass), desktop_file: w.desktopFileName,
        // Only an X11 window has an X window id.
        x11: w.windowId !== undefined,
        rect: [g.x, g.y, g.width, g.height], minimized: w.minimized,
        skip_taskbar: w.skipTaskbar, transient: w.transient,
        transient_for: w.transientFor ? String(w.transientFor.internalId) : null,
        opacity: Math.round(w.opacity * 255), stacking: w.stackingOrder,
        shown: !w.minimized, focused: workspace.activeClient === w,
    };
})
"""

# QImage::Format_ARGB32 and Format_ARGB32_Premultiplied: B, G, R, A bytes in memory.
_ARGB32_FORMATS = (5, 6)


def _runs(entry):
    """The executable a desktop entry starts (its Exec's first word, links resolved), or None."""
    try:
        with open(entry, encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("Exec="):
                    words = line[len("Exec="):].split()
                    found = shutil.which(words[0]) if words else None
                    return os.path.realpath(found) if found else None
    except OSError:
        pass
    return None


class KWin(WaylandSession):
    """kwin_wayland --virtual --xwayland on a session bus of its own.

    KWin runs as root here, as the GNOME Shell does: it does not refuse to. The Debian binary
    carries the file capability cap_sys_resource, which a container's bounding set may lack,
    and then the kernel refuses to run it at all ("Operation not permitted"); a copy, which
    has no capability, runs."""

    tools, packages = ("kwin_wayland", "Xwayland", "dbus-daemon", "convert"), "kwin"

    def __init__(self, artifacts, program):
        super().__init__(artifacts, program)
        self._tags = itertools.count()
        self._reports = {}

    def start(self):
        self._install_desktop_entry()
        self._allow_screenshots()
        self._write_settings()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._own_probe_name()
        runtime = self.base_env["XDG_RUNTIME_DIR"]
        announced = os.path.join(runtime, "x-display")
        # KWin starts these once its Wayland and X displays take clients, with them in the
        # environment; this one tells the runner where they are.
        announce = os.path.join(self.root, "announce-displays")
        with open(announce, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n%%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > '%s.new'\n"
                    "mv '%s.new' '%s'\n" % (announced, announced, announced))
        os.chmod(announce, 0o755)
        kwin = os.path.join(self.root, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)  # copies no capability
        # OpenGL (through Mesa's llvmpipe): the screenshot effect does not load on KWin's
        # QPainter compositing. No DISPLAY: KWin would take it for a host X server.
        env = self.env(XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="KDE",
                       KWIN_COMPOSE="O2", LIBGL_ALWAYS_SOFTWARE="1")
        env.pop("DISPLAY", None)
        self.wayland_display = "wayland-0"  # in the desktop's own runtime folder
        self.spawn("kwin_wayland", [
            kwin, "--virtual", "--xwayland", "--width", "1920", "--height", "1080",
            "--socket", self.wayland_display, "--no-lockscreen", "--no-global-shortcuts",
            "--no-kactivities", announce], env=env)
        wait_for(lambda: os.path.exists(announced) and self._name_owned("org.kde.KWin")
                 and self._name_owned("org.kde.KWin.ScreenShot2"), timeout=60,
                 what=self.told("KWin to offer its displays and its screenshots",
                                "kwin_wayland"))
        with open(announced) as f:
            self.display, xauthority = (f.read().split("\n") + [""])[:2]
        self.base_env.update(WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland",
                             XDG_CURRENT_DESKTOP="KDE")
        if xauthority:
            self.base_env["XAUTHORITY"] = xauthority
        self._install_opener()
        return self

    def _write_settings(self):
        # Windows take their place at once instead of fading and gliding; what the tests
        # look at is where they end up.
        config = self.base_env["XDG_CONFIG_HOME"]
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "kdeglobals"), "w") as f:
            f.write("[KDE]\nAnimationDurationFactor=0\n")

    def _allow_screenshots(self):
        # KWin hands the screen only to a program whose desktop entry lists ScreenShot2
        # among its restricted interfaces, found by the caller's executable: here this
        # runner's Python, for this desktop alone. KWin takes the first entry it finds for an
        # executable, in no fixed order, so an entry the system has for the same interpreter
        # (Debian's python3.11.desktop) would win in about half the runs: the user's folder
        # gets one of the same name, which stands for the system's, saying the same.
        python = os.path.realpath(sys.executable)
        names = {"org.example.BankoltTests.desktop"}
        for folder in ("/usr/local/share/applications", "/usr/share/applications"):
            for name in os.listdir(folder) if os.path.isdir(folder) else []:
                if name.endswith(".desktop") and _runs(os.path.join(folder, name)) == python:
                    names.add(name)
        apps = os.path.join(self.base_env["XDG_DATA_HOME"], "applications")
        os.makedirs(apps, exist_ok=True)
        for name in names:
            with open(os.path.join(apps, name), "w") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Bankolt tests\nExec=%s\n"
                        "NoDisplay=true\n"
                        "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n" % python)

    # -- KWin scripts ---------------------------------------------------------------------

    def _own_probe_name(self):
        node = Gio.DBusNodeInfo.new_for_xml(_PROBE_XML)

        def report(_conn, _sender, _path, _iface, _method, params, invocation):
            tag, answer = params.unpack()
            self._reports[tag] = answer
            invocation.return_value(None)
        self._bus().register_object("/", node.interfaces[0], report)
        self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "RequestName", GLib.Variant("(su)", (PROBE_NAME, 4)), "(u)")

    def script(self, expression, timeout=10):
        """The value of a JavaScript expression in a KWin script, through JSON."""
        tag = "q%d" % next(self._tags)
        path = os.path.join(self.root, "%s.js" % tag)
        with open(path, "w") as f:
            f.write("""
let answer;
try {
    answer = JSON.stringify({value: (%s)});
} catch (e) {
    answer = JSON.stringify({error: String(e)});
}
callDBus("%s", "/", "%s", "Report", "%s", answer);
""" % (expression, PROBE_NAME, PROBE_NAME, tag))
        number = self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                            GLib.Variant("(ss)", (path, tag)), "(i)")[0]
        try:
            self._call("org.kde.KWin", "/%d" % number, "org.kde.kwin.Script", "run", None, None)
            context = GLib.MainContext.default()
            deadline = time.monotonic() + timeout
            while tag not in self._reports:
                if time.monotonic() > deadline:
                    raise RuntimeError("KWin's script %s did not answer" % path)
                context.iteration(False)
                time.sleep(0.01)
        finally:
            self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                       GLib.Variant("(s)", (tag,)), "(b)")
            os.unlink(path)
        answer = json.loads(self._reports.pop(tag))
        if "error" in answer:
            raise RuntimeError("KWin's script failed on %r: %s" % (expression, answer["error"]))
        return answer.get("value")

    def windows(self, pid):
        """KWin's windows of process `pid`, as dicts (see _WINDOWS_JS)."""
        return [w for w in self.script(_WINDOWS_JS) if w["pid"] == pid]

    def activate(self, window_id):
        """What the task manager does with a window clicked there: KWin unminimises it,
        raises it and gives it the focus."""
        self.script("""(() => {
            const w = workspace.clientList().find(w => String(w.internalId) === %s);
            workspace.activeClient = w;
            return true;
        })()""" % json.dumps(window_id))

    # -- the screen -----------------------------------------------------------------------

    def screenshot(self, path):
        """The whole screen as KWin composes it, as PNG."""
        rfd, wfd = os.pipe()
        fds = Gio.UnixFDList.new()
        fds.append(wfd)
        os.close(wfd)
        try:
            reply, _ = self._bus().call_with_unix_fd_list_sync(
                "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                "CaptureArea", GLib.Variant("(iiuua{sv}h)", (0, 0, 1920, 1080, {}, 0)),
                GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 30000, fds, None)
            del fds  # closes our copy of the pipe's write end
            shape = reply.unpack()[0]
            if shape.get("format") not in _ARGB32_FORMATS:
                raise RuntimeError("KWin's screenshot came in an unknown format: %r" % shape)
            size = shape["stride"] * shape["height"]
            data = bytearray()
            while len(data) < size:
                chunk = os.read(rfd, size - len(data))
                if not chunk:
                    raise RuntimeError("KWin's screenshot ended after %d of %d bytes"
                                       % (len(data), size))
                data += chunk
        finally:
            os.close(rfd)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["convert", "-size", "%dx%d" % (shape["stride"] // 4, shape["height"]),
                        "-depth", "8", "bgra:-", "-crop",
                        "%dx%d+0+0" % (shape["width"], shape["height"]), "-alpha", "off", path],
                       input=bytes(data), check=True, timeout=60)
        return path
