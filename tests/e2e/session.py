"""What a headless Wayland session needs around its compositor, whichever compositor it is:
a session bus of its own, the accessibility bus announced on it, the program's desktop entry
and icons where a desktop finds them, and D-Bus calls to the compositor's own interfaces."""

import os
import shutil

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from desktop import Desktop  # noqa: E402
from util import wait_for  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
APP_ID = "org.example.Bankolt"


class WaylandSession(Desktop):
    """The parts a compositor's desktop shares; start() of the subclass puts them together."""

    def __init__(self, artifacts, program):
        super().__init__(artifacts)
        self.program = program
        self.wayland_display = None
        self._gio_bus = None

    def _start_accessibility_bus(self):
        # The launcher owns org.a11y.Bus on the session bus, where the compositor, the program
        # and this runner find it (there is no X root window to announce it on yet).
        self.spawn("at-spi-bus-launcher", ["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"])
        wait_for(lambda: self._name_owned("org.a11y.Bus"), timeout=30,
                 what="the accessibility bus to own its name")

    def _install_desktop_entry(self):
        # Where a desktop's app system reads entries and icons, as a package puts them.
        data = self.base_env["XDG_DATA_HOME"]
        apps = os.path.join(data, "applications")
        os.makedirs(apps, exist_ok=True)
        shutil.copy(os.path.join(REPO, "assets", "linux", APP_ID + ".desktop"), apps)
        shutil.copytree(os.path.join(REPO, "assets", "icons"), os.path.join(data, "icons"),
                        dirs_exist_ok=True)
        # The entry starts "bankolt" from the PATH; one that names no program is left out.
        os.symlink(self.program, os.path.join(self.bin_dir, "bankolt"))

    def _forget_wayland_sockets(self):
        runtime = self.base_env["XDG_RUNTIME_DIR"]
        for name in os.listdir(runtime):
            if name.startswith("wayland-"):
                os.unlink(os.path.join(runtime, name))

    def stop(self):
        self._gio_bus = None
        super().stop()

    # -- D-Bus ----------------------------------------------------------------------------

    def _bus(self):
        if self._gio_bus is None:
            self._gio_bus = Gio.DBusConnection.new_for_address_sync(
                self.bus_address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        return self._gio_bus

    def _call(self, name, path, interface, method, args, reply, timeout_ms=10000):
        return self._bus().call_sync(name, path, interface, method, args,
                                     GLib.VariantType(reply) if reply else None,
                                     Gio.DBusCallFlags.NONE, timeout_ms, None).unpack()

    def _name_owned(self, name):
        return self._call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]
