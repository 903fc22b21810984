"""What the tables of scenarios on other desktops share (test_desktops.py, test_weston.py,
test_gnome.py, test_kwin.py): the windows' sizes, reading the screen's pixels, the checks of a
clean end, and the mixin that turns a row of a table into its tests."""

import os
import re
import subprocess

import base
import drive
from util import wait_for

MAIN_SIZE, ABOUT_SIZE = (509, 228), (349, 198)
# Lines Qt writes when something of the platform is missing or misused.
QT_WARNING = re.compile(r"^(qt\.|QWidget|QWindow|QObject|QPainter|QSystemTrayIcon|This plugin "
                        r"does not support|Warning:)", re.M)


def centred(area, size):
    x, y, w, h = area
    return (x + (w - size[0]) // 2, y + (h - size[1]) // 2)


def pixel(path, x, y):
    out = subprocess.run(["convert", path, "-crop", "1x1+%d+%d" % (x, y), "-depth", "8",
                          "txt:-"], capture_output=True, text=True, check=True).stdout
    found = re.search(r"\((\d+),(\d+),(\d+)", out.splitlines()[-1])
    return tuple(int(v) for v in found.groups())


def shows_dimmed(seen, opaque, ground):
    """Whether a pixel looks like the opaque one drawn at 160/255 over the ground."""
    expected = [(c * 160 + g * 95) / 255 for c, g in zip(opaque, ground)]
    return all(abs(s - e) <= 8 for s, e in zip(seen, expected))


def transient_parents(trace):
    """From a Wayland client's protocol trace (WAYLAND_DEBUG=client), which of its xdg
    toplevels names which as its parent: {child: parent}, each told as "main" (titled as the
    main window) or "About" (any other)."""
    titles, parents = {}, {}
    for toplevel, title in re.findall(r'-> xdg_toplevel@(\d+)\.set_title\("(.*)"\)', trace):
        titles[toplevel] = title
    for child, parent in re.findall(r"-> xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)",
                                    trace):
        parents[child] = parent

    def role(toplevel):
        return "main" if re.match(drive.MAIN_WINDOW_NAME, titles.get(toplevel, "")) else "About"
    return {role(child): role(parent) for child, parent in parents.items()}


def _scenario_test(scenarios, name):
    scenario = getattr(scenarios, "scenario_" + name)  # a misspelt row fails at import

    def test(self):
        try:
            getattr(self, "scenario_" + name)()
        except BaseException:
            # run_e2e.py photographs its own desktop on a failure; a desktop started for these
            # rows alone is photographed here, before the class stops it.
            if self.desk is not base.DESKTOP:
                self.shot("FAILED-" + name)
            raise
    test.__name__ = test.__qualname__ = "test_" + name
    test.__doc__ = scenario.__doc__
    return test


class ScenarioRows:
    """A class of scenarios (methods scenario_<name>) of which each subclass that lists names
    in `scenarios` is a row of a table: it gets the test test_<name> for each, which runs the
    scenario on the row's desktop (`desk`) and photographs it there (`shot`)."""

    scenarios = ()

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name in cls.__dict__.get("scenarios", ()):
            setattr(cls, "test_" + name, _scenario_test(cls, name))

    def wait_dimmed_on_screen(self, spot, opaque, ground):
        wait_for(lambda: shows_dimmed(pixel(self.shot("about-dimmed"), *spot), opaque, ground),
                 timeout=20, what="the screen to show the main window at 160/255 "
                 "over the desktop (opaque %s, desktop %s)" % (opaque, ground))

    def assertNoQtWarnings(self, program):
        self.assertIsNone(QT_WARNING.search(program.log()),
                          "no warnings of Qt on the error stream:\n%s" % program.log())

    def assertEndsCleanly(self, program):
        """Exit code 0, the working file deleted, and Qt warned about nothing on the way."""
        self.assertEqual(program.wait_exit(), 0)
        wait_for(lambda: not os.path.exists(program.working_file), what="the working file to go")
        self.assertNoQtWarnings(program)
