"""The program on weston, headless, as weston shows it: a table of scenarios per way the program
is started (given no platform it runs on XWayland, under weston's X11 window manager; or
natively). weston's headless backend has no input devices, so the buttons are pressed over
AT-SPI, as a screen reader's user presses them, and nothing is clicked: the About window, which
only a click on it closes, stays until the program ends."""

import os
import unittest

import base
import drive
from scenarios import ABOUT_SIZE, MAIN_SIZE, centred, pixel, transient_parents
from test_desktops import DesktopScenarios
from util import still_true, wait_for
from weston import GROUND, Weston

WHITE = (255, 255, 255)  # the About window's page


def inside(point, rect):
    x, y, w, h = rect
    return x <= point[0] < x + w and y <= point[1] < y + h


class WestonScenarios(DesktopScenarios):
    """The scenarios; each row of the table below picks those that apply to its start."""

    desktop_class = Weston
    platform = None  # QT_QPA_PLATFORM, None for the program's own choice

    # -- helpers --

    def start_program(self, **env):
        """The program, once weston shows its main window; and that window."""
        program = drive.Program(self.desk, base.BINARY)
        self.desk.give(os.path.dirname(program.cwd))
        self.desk.give(program.cwd)
        self.addCleanup(program.kill)
        program.start(platform=self.platform, accessibility=True, **env)
        main = wait_for(lambda: self.shown(program, MAIN_SIZE), timeout=30,
                        what="the main window in weston's scene graph")
        return program, main[0]

    def shown(self, program, size):
        """The program's windows of that size that weston shows."""
        return [w for w in self.desk.windows(program.pid) if w["rect"][2:] == size]

    def drawn(self, main):
        """A screenshot once the screen shows the main window, which weston may list a moment
        before it has drawn it."""
        x, y, _w, _h = main["rect"]

        def probe():
            shot = self.shot("before-about")
            return shot if pixel(shot, x + 20, y + 200) != GROUND else None
        return wait_for(probe, what="the screen to show the main window")

    def open_about(self, program):
        """Presses "О Программе"; the About window once the screen shows its white page."""
        self.desk.press_button(program.pid, "О Программе")
        about = wait_for(lambda: self.shown(program, ABOUT_SIZE),
                         what="the About window in weston's scene graph")
        self.assertEqual(len(about), 1, "one About window: %r" % about)
        ax, ay, _w, _h = about[0]["rect"]
        wait_for(lambda: pixel(self.shot("about"), ax + 20, ay + 20) == WHITE,
                 what="the screen to show the About window")
        return about[0]

    # -- scenarios --

    def scenario_starts_on_xwayland(self):
        """Given no platform, the program runs on X11 through XWayland, under weston's window
        manager, centred on the output."""
        program, main = self.start_program()
        self.assertTrue(main["x11"], "an X11 window: %r" % main)
        self.assertEqual(main["title"], drive.APP_TITLE)
        self.assertEqual(main["rect"], centred(self.monitor, MAIN_SIZE) + MAIN_SIZE)
        self.drawn(main)
        window = wait_for(lambda: program.windows(drive.MAIN_WINDOW_NAME),
                          what="the main window on the X side")[0]
        self.assertEqual(window.prop("WM_CLASS"), '"bankolt", "org.example.Bankolt"')

    def scenario_starts_natively(self):
        """QT_QPA_PLATFORM=wayland: a Wayland client named by its application id, wholly on
        the output (weston's shell places it where it likes)."""
        program, main = self.start_program()
        self.assertFalse(main["x11"], "a native Wayland window: %r" % main)
        self.assertEqual(main["app_id"], "org.example.Bankolt")
        self.assertEqual(main["title"], drive.APP_TITLE)
        self.assertWithin(main["rect"], self.monitor)
        self.drawn(main)

    def scenario_about_dims_on_screen(self):
        """About shows while the main window is drawn at 160/255 over the desktop, as the
        screen shows it (weston draws no X11 opacity property: the window draws the dim
        itself); natively About is the main window's child. The end of the session ends the
        program cleanly."""
        # The protocol trace shows which window the program names as About's parent.
        program, main = self.start_program(WAYLAND_DEBUG="client")
        before = self.drawn(main)
        about = self.open_about(program)
        if main["x11"]:
            self.assertEqual(about["rect"], centred(self.monitor, ABOUT_SIZE) + ABOUT_SIZE)
        else:
            self.assertEqual(transient_parents(program.log()), {"About": "main"})
        # A spot of the banknote and one of the desktop beside the window, both clear of
        # About, wherever weston has put the windows.
        x, y, w, h = main["rect"]
        spot = [p for p in ((x + 20, y + 200), (x + 250, y + 200), (x + 480, y + 200))
                if not inside(p, about["rect"])][0]
        behind = [p for p in ((x - 15, spot[1]), (x + w + 15, spot[1]), (spot[0], y - 15),
                              (spot[0], y + h + 15))
                  if inside(p, self.monitor) and not inside(p, about["rect"])][0]
        self.wait_dimmed_on_screen(spot, pixel(before, *spot), pixel(before, *behind))
        self.assertEqual(pixel(before, *behind), GROUND)
        program.terminate()
        self.assertEndsCleanly(program)

    def scenario_minimise_with_about(self):
        """"Свернуть" with About shown takes both windows off the screen, and they stay off.
        (Nothing in weston's shell brings a minimised window back: its panel lists no windows,
        and its window switcher needs a keyboard, which the headless backend has not.)"""
        program, main = self.start_program()
        before = self.drawn(main)
        x, y, _w, _h = main["rect"]
        spot = (x + 20, y + 200)
        opaque = pixel(before, *spot)
        self.open_about(program)
        self.desk.press_button(program.pid, "Свернуть")
        gone = lambda: not self.desk.windows(program.pid)  # noqa: E731
        wait_for(gone, what="both windows to leave the screen")
        self.assertTrue(still_true(gone, duration=1.5), "both stay off the screen")
        wait_for(lambda: pixel(self.shot("minimised"), *spot) == GROUND,
                 what="the screen to show the desktop where the main window was (it showed %s)"
                 % (opaque,))
        program.terminate()
        self.assertEndsCleanly(program)

    def scenario_exit_cleanly(self):
        """The exit button ends the program, deletes the working file, and Qt warned about
        nothing on the way."""
        program, main = self.start_program()
        self.drawn(main)
        self.desk.press_button(program.pid, "Выход")
        self.assertEndsCleanly(program)


# The table: a row per way the program is started (QT_QPA_PLATFORM), with the scenarios that
# apply to it.


class WestonNoPlatformChosen(WestonScenarios, unittest.TestCase):
    # weston's window manager does not minimise X11 windows: no minimise on XWayland.
    platform = None
    scenarios = ["starts_on_xwayland", "about_dims_on_screen", "exit_cleanly"]


class WestonNativeWayland(WestonScenarios, unittest.TestCase):
    platform = "wayland"
    scenarios = ["starts_natively", "about_dims_on_screen", "minimise_with_about", "exit_cleanly"]
