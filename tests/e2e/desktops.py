"""The other desktops people run the program on, each a variant of the private desktop of
desktop.py: two monitors side by side, a desktop whose tray starts late, XFCE (xfwm4 with its
compositor and xfce4-panel with its tasks and tray). Each starts and stops everything it needs,
like the desktop it is made from.

Also what a tray host sees of the program on the session bus (its StatusNotifierItem)."""

import json
import os
import pwd
import select
import shutil
import subprocess
import sys
import tempfile

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from desktop import SCREEN_H, SCREEN_W, Desktop, selection_owned  # noqa: E402
from util import wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


class OpenboxTwoMonitors(Desktop):
    """One X screen split into two 1920 x 1080 monitors, left and right, as RandR reports
    two monitors side by side; openbox, xcompmgr and trayer as usual."""

    screen_size = (2 * SCREEN_W, SCREEN_H)
    monitors = [(0, 0, SCREEN_W, SCREEN_H), (SCREEN_W, 0, SCREEN_W, SCREEN_H)]

    def start(self):
        self._start_xvfb()
        self._split_monitors()
        self._start_session_bus()
        self._install_cyrillic_keymap()
        self._start_window_manager()
        self._start_compositor()
        self.start_tray()
        self._install_opener()
        return self

    def _split_monitors(self):
        # 1920 pixels at 96 per inch are 508 mm; the sizes only matter for the density. The
        # first monitor takes Xvfb's one output, which otherwise stays a monitor of its own.
        for n, (x, y, w, h) in enumerate(self.monitors):
            self.run(["xrandr", "--setmonitor", "monitor%d" % n,
                      "%d/%dx%d/%d+%d+%d" % (w, w * 254 // 960, h, h * 254 // 960, x, y),
                      "screen" if n == 0 else "none"])
        wait_for(lambda: self.run(["xrandr", "--listmonitors"]).stdout.startswith(
            "Monitors: %d" % len(self.monitors)), what="RandR to list the monitors")


class OpenboxWithoutTray(Desktop):
    """openbox and xcompmgr, and no tray host until a test starts one."""

    def start(self):
        self._start_xvfb()
        self._start_session_bus()
        self._install_cyrillic_keymap()
        self._start_window_manager()
        self._start_compositor()
        self._install_opener()
        return self

    def start_status_watcher(self):
        """A StatusNotifierWatcher with its host, as a panel that starts after the program."""
        proc = self.spawn("sni-watcher", [sys.executable, os.path.join(HERE, "sni_watcher.py"),
                                          self.bus_address])
        wait_for(lambda: bus_name_owner(self, "org.kde.StatusNotifierWatcher"),
                 what=self.told("the StatusNotifierWatcher to own its name", "sni-watcher"))
        return proc


class Xfce(Desktop):
    """XFCE's window manager with its compositor on, and its panel with a task list and a
    notification area (which is both an XEmbed tray and a StatusNotifierItem host)."""

    def start(self):
        self._start_xvfb()
        self._start_session_bus()
        self._install_cyrillic_keymap()
        self._write_panel_settings()
        self.spawn("xfconfd", ["/usr/lib/x86_64-linux-gnu/xfce4/xfconf/xfconfd"])
        wait_for(lambda: bus_name_owner(self, "org.xfce.Xfconf"), timeout=30,
                 what=self.told("xfconfd to own its name", "xfconfd"))
        self.spawn("xfwm4", ["xfwm4", "--compositor=on", "--sm-client-disable"])
        wait_for(lambda: selection_owned(self.display, "_NET_WM_CM_S0"), timeout=30,
                 what=self.told("xfwm4 to manage and composite the screen", "xfwm4"))
        self.start_panel()
        self._install_opener()
        return self

    def start_panel(self):
        proc = self.spawn("xfce4-panel", ["xfce4-panel", "--sm-client-disable"])
        wait_for(lambda: selection_owned(self.display, "_NET_SYSTEM_TRAY_S0")
                 and bus_name_owner(self, "org.kde.StatusNotifierWatcher"), timeout=60,
                 what=self.told("the panel's notification area to take the tray",
                                "xfce4-panel"))
        return proc

    def _write_panel_settings(self):
        # One panel along the bottom: the task list, then the notification area. Without
        # settings the panel would ask on its first start which layout to take.
        folder = os.path.join(self.base_env["XDG_CONFIG_HOME"], "xfce4", "xfconf",
                              "xfce-perchannel-xml")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "xfce4-panel.xml"), "w") as f:
            f.write("""<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=10;x=%d;y=%d"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
        <value type="int" value="2"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="tasklist"/>
    <property name="plugin-2" type="string" value="systray"/>
  </property>
</channel>
""" % (SCREEN_W // 2, SCREEN_H - 16))


# ---------------------------------------------------------------------------------------------
# The session bus, as a tray host reads it


def _bus(desktop):
    if getattr(desktop, "_gio_bus", None) is None:
        desktop._gio_bus = Gio.DBusConnection.new_for_address_sync(
            desktop.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    return desktop._gio_bus


def _call(desktop, name, path, interface, method, args=None, reply="(v)"):
    return _bus(desktop).call_sync(name, path, interface, method, args,
                                   GLib.VariantType(reply), Gio.DBusCallFlags.NONE, 5000,
                                   None).unpack()


def bus_name_owner(desktop, name):
    try:
        return _call(desktop, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                     "org.freedesktop.DBus", "GetNameOwner", GLib.Variant("(s)", (name,)),
                     "(s)")[0]
    except GLib.Error:
        return None


def status_items(desktop, pid):
    """The StatusNotifierItems that process `pid` has registered with the watcher, each as a
    dict of the properties a host shows: Id, Title, Status, ToolTip (its title), IconPixmap
    sizes."""
    try:
        listed = _call(desktop, "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                       "org.freedesktop.DBus.Properties", "Get",
                       GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher",
                                             "RegisteredStatusNotifierItems")))[0]
    except GLib.Error:
        return []
    items = []
    for entry in listed:
        service, _, path = entry.partition("/")
        try:
            owner_pid = _call(desktop, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                              GLib.Variant("(s)", (service,)), "(u)")[0]
            if owner_pid != pid:
                continue
            props = _call(desktop, service, "/" + path, "org.freedesktop.DBus.Properties",
                          "GetAll", GLib.Variant("(s)", ("org.kde.StatusNotifierItem",)),
                          "(a{sv})")[0]
        except GLib.Error:
            continue
        tooltip = props.get("ToolTip")
        items.append({
            "Id": props.get("Id"),
            "Title": props.get("Title"),
            "Status": props.get("Status"),
            "ToolTip": tooltip[2] if tooltip else None,
            "IconPixmap": [(w, h) for w, h, _data in props.get("IconPixmap", [])],
        })
    return items


# ---------------------------------------------------------------------------------------------
# sway


class TestUserDesktop(Desktop):
    """A Wayland compositor's desktop, run with the program as an unprivileged user made for
    the tests (sway refuses root, and no desktop needs it); this runner, as root, drives it
    from outside: the accessibility bus for the buttons (press_button.py), the compositor's own
    tools for what it shows. A compositor's desktop says how it starts and what it shows.

    The test user can open nothing of the checkout, which may well lie in a folder only its
    owner enters (a home folder): what it runs, the program and the helper scripts, is copied
    into the desktop's own folder first. The user lives as long as the desktop when this run
    made it."""

    USER = "bankolt-e2e"
    # What the test user runs of this folder, with what those import.
    HELPERS = ("press_button.py", "virtual_pointer.py", "a11y.py", "util.py")
    # The compositor's log, whose tail tells why a helper or the compositor failed.
    compositor_log = None

    def __init__(self, artifacts):
        super().__init__(artifacts)
        self.wayland_display = None
        self.made_user = False
        self.helpers = os.path.join(self.root, "helpers")
        self.programs = {}  # a built program -> its copy the test user runs

    @classmethod
    def available(cls):
        if os.geteuid() != 0:
            return "needs root, to run the desktop as a user made for the tests"
        return super().available()

    def _ensure_user(self):
        try:
            entry = pwd.getpwnam(self.USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", "/nonexistent",
                            "--shell", "/usr/sbin/nologin", self.USER], check=True,
                           capture_output=True)
            self.made_user = True
            entry = pwd.getpwnam(self.USER)
        self.uid, self.gid = entry.pw_uid, entry.pw_gid

    def _remove_user(self):
        if self.made_user:
            # Its processes are gone by now, and nothing of it lies outside the desktop's folder.
            subprocess.run(["userdel", self.USER], check=True, capture_output=True)
            self.made_user = False

    def give(self, path):
        """Hands a folder made here to the test user, who runs everything on this desktop."""
        os.chown(path, self.uid, self.gid)

    def _give_root(self):
        self._ensure_user()
        os.makedirs(self.helpers)
        for name in self.HELPERS:
            shutil.copy(os.path.join(HERE, name), self.helpers)
        for folder, _dirs, files in os.walk(self.root):
            self.give(folder)
            for name in files:
                self.give(os.path.join(folder, name))

    def runnable(self, binary):
        """A copy of the built program, with its help page beside it, that the test user may
        run, whatever the folders above the build allow."""
        if binary not in self.programs:
            folder = tempfile.mkdtemp(prefix="program-", dir=self.root)
            copy = shutil.copy(binary, folder)
            help_page = os.path.join(os.path.dirname(binary), "help.htm")
            if os.path.exists(help_page):
                shutil.copy(help_page, folder)
            os.chmod(folder, 0o755)
            self.programs[binary] = copy
        return self.programs[binary]

    def stop(self):
        try:
            super().stop()
        finally:
            self._remove_user()

    def spawn(self, name, argv, env=None, cwd=None, pass_fds=(), stdin=subprocess.DEVNULL):
        return super().spawn(name, self.as_user(argv), env, cwd, pass_fds, stdin)

    def _start_accessibility_bus(self):
        # In a Wayland session the launcher announces the bus on the session bus only.
        self.spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"])
        wait_for(lambda: "true" in self.run([
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
            "string:org.a11y.Bus"], check=False).stdout, timeout=30,
            what=lambda: "the accessibility bus to announce itself\n" + self.log_tails(
                "at-spi-bus-launcher", "dbus-session"))

    def _install_opener(self):
        super()._install_opener()
        for name in os.listdir(self.bin_dir):
            self.give(os.path.join(self.bin_dir, name))

    def as_user(self, argv):
        # setpriv keeps the environment as given, the run marker included.
        return ["setpriv", "--reuid=%d" % self.uid, "--regid=%d" % self.gid, "--clear-groups",
                "--"] + argv

    def run(self, argv, check=True, input=None, timeout=30):
        # The X tools too: XWayland answers its own user's clients.
        return super().run(self.as_user(argv), check, input, timeout)

    def run_helper(self, argv, timeout=60):
        """Runs one of the helper scripts as the test user; when it fails, the failure carries
        what it wrote to its error stream and the tail of the compositor's log."""
        try:
            return self.run([sys.executable, os.path.join(self.helpers, argv[0])] + argv[1:],
                            timeout=timeout)
        except subprocess.CalledProcessError as error:
            raise AssertionError("%s ended with status %d\n%s" % (
                " ".join(argv), error.returncode,
                self.failure_detail(error.stderr))) from None
        except subprocess.TimeoutExpired as error:
            raise AssertionError("%s did not end within %d s\n%s" % (
                " ".join(argv), timeout, self.failure_detail(error.stderr))) from None

    def failure_detail(self, stderr):
        if isinstance(stderr, bytes):
            stderr = stderr.decode(errors="replace")
        stderr = (stderr or "").rstrip() or "(nothing)"
        return "--- its error stream:\n%s\n%s" % (stderr, self.log_tails(self.compositor_log))

    def press_button(self, pid, name):
        """Presses the button `name` of process `pid` through AT-SPI, as a screen reader's user
        does; run as the desktop's user, who alone may use its buses."""
        self.run_helper(["press_button.py", str(pid), name], timeout=60)


class Sway(TestUserDesktop):
    """sway on wlroots' headless backend with one 1920 x 1080 output and XWayland, as a
    Wayland session runs it, with the accessibility bus and a pointer (virtual_pointer.py: the
    headless backend has no input devices). The runner reads the session through sway's IPC
    (swaymsg), clicks with that pointer and takes screenshots with grim."""

    tools = ("sway", "swaymsg", "grim", "Xwayland")
    compositor_log = "sway"

    def __init__(self, artifacts):
        super().__init__(artifacts)
        self.swaysock = None

    def start(self):
        self._give_root()
        runtime = self.base_env["XDG_RUNTIME_DIR"]
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 mode 1920x1080 position 0 0\n"
                    "xwayland enable\n"
                    "exec sh -c 'echo \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display\"'\n")
        env = self.env(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                       WLR_RENDERER="pixman", XDG_SESSION_TYPE="wayland")
        self._start_session_bus()
        self.spawn("sway", ["sway", "-c", config], env=env)

        def ready():
            sockets = [n for n in os.listdir(runtime) if n.startswith("sway-ipc.")]
            displays = [n for n in os.listdir(runtime)
                        if n.startswith("wayland-") and not n.endswith(".lock")]
            shown = os.path.join(runtime, "x-display")
            if not (sockets and displays and os.path.exists(shown)):
                return False
            with open(shown) as f:
                x_display = f.read().strip()
            if not x_display:
                return False
            self.swaysock = os.path.join(runtime, sockets[0])
            self.wayland_display = displays[0]
            self.display = x_display
            return True
        wait_for(ready, timeout=60, what=lambda: "sway to offer its Wayland and X displays\n"
                 + self.log_tail("sway"))
        self.base_env.update(WAYLAND_DISPLAY=self.wayland_display, XDG_SESSION_TYPE="wayland",
                             SWAYSOCK=self.swaysock)
        self._start_accessibility_bus()
        self._start_pointer()
        self._install_opener()
        return self

    def _start_pointer(self):
        # Before the program starts, so it finds a pointer on the seat as it would a mouse.
        rfd, wfd = os.pipe()
        try:
            self.pointer = self.spawn("virtual-pointer", [
                sys.executable, os.path.join(self.helpers, "virtual_pointer.py"), str(wfd)],
                pass_fds=(wfd,), stdin=subprocess.PIPE)
        finally:
            os.close(wfd)
        self.pointer_answers = os.fdopen(rfd, "r")
        self._pointer_answer("ready")

    def _pointer_answer(self, expected, timeout=60):
        ready, _, _ = select.select([self.pointer_answers], [], [], timeout)
        answer = self.pointer_answers.readline().strip() if ready else None
        if answer != expected:
            told = "nothing within %d s" % timeout if answer is None else "%r" % answer
            raise RuntimeError("the virtual pointer answered %s, not %r\n%s" % (
                told, expected, self.log_tails("virtual-pointer", self.compositor_log)))

    def stop(self):
        if getattr(self, "pointer_answers", None) is not None:
            self.pointer_answers.close()
            self.pointer_answers = None
        super().stop()

    def swaymsg(self, *args):
        return self.run(["swaymsg"] + list(args), check=False).stdout

    def views(self, pid):
        """sway's views of process `pid`: dicts with shell ("xwayland" or "xdg_shell"), rect
        (x, y, width, height), app_id, class (X11's), floating."""
        found = []

        def walk(node, floating):
            if node.get("pid") == pid:
                r = node["rect"]
                found.append({"shell": node.get("shell"), "app_id": node.get("app_id"),
                              "class": (node.get("window_properties") or {}).get("class"),
                              "rect": (r["x"], r["y"], r["width"], r["height"]),
                              "floating": floating, "visible": node.get("visible")})
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(json.loads(self.swaymsg("-t", "get_tree")), False)
        return found

    def click(self, x, y):
        """A left click at x,y of the output with the desktop's pointer, for Wayland clients."""
        self.pointer.stdin.write(b"click %d %d\n" % (x, y))
        self.pointer.stdin.flush()
        self._pointer_answer("done")

    def screenshot(self, path):
        shot = os.path.join(self.base_env["XDG_RUNTIME_DIR"], "shot.png")
        self.run(["grim", shot], check=False, timeout=60)
        if os.path.exists(shot):
            shutil.move(shot, path)
        return path
