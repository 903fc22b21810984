"""The program on GNOME Shell, as the shell sees it: which app a window belongs to, where it
lies, what it dims and minimises. A table of scenarios per way the program is started; the
buttons are pressed over AT-SPI and the shell does what its dash and Alt+Tab do.

Runs only on the GNOME desktop: run_e2e.py --desktop gnome (make test-gnome)."""

import os
import re
import unittest

import a11y
import base
import drive
from gnome import GnomeShell
from scenarios import ABOUT_SIZE, MAIN_SIZE, ScenarioRows, centred, pixel
from session import APP_ID
from util import still_true, wait_for

MONITOR = (0, 0, 1920, 1080)
DIMMED = 160  # the main window's opacity, of 255, while About shows
WHITE = (255, 255, 255)  # the About window's page


def rect(window):
    return tuple(window["rect"])


class GnomeScenarios(ScenarioRows):
    """The scenarios; each row of the table below picks those that apply to its start."""

    platform = None  # QT_QPA_PLATFORM, None for the program's own choice
    desktop_class, desktop_option = GnomeShell, "gnome"  # the desktop these run on

    def setUp(self):
        if not isinstance(base.DESKTOP, self.desktop_class):
            self.skipTest("runs on its own desktop: run_e2e.py --desktop %s"
                          % self.desktop_option)
        self.desk = base.DESKTOP

    # -- helpers --

    def shot(self, label):
        scenario = self._testMethodName[len("test_"):]
        name = re.sub(r"[^\w.-]+", "_", "%s-%s-%s" % (type(self).__name__, scenario, label))
        return self.desk.screenshot(os.path.join(self.desk.artifacts, "screenshots",
                                                 name + ".png"))

    def start(self):
        """The program, its main window as the shell has it, and its accessible tree."""
        program = drive.Program(self.desk, base.BINARY)
        self.addCleanup(program.kill)
        program.start(platform=self.platform)
        main = wait_for(lambda: [w for w in self.desk.windows(program.pid)
                                 if rect(w)[2:] == MAIN_SIZE and w["shown"]],
                        timeout=30, what="the main window to show in the shell")[0]
        app = a11y.application(program.pid)
        return program, main, app

    def window(self, program, window_id):
        found = [w for w in self.desk.windows(program.pid) if w["id"] == window_id]
        return found[0] if found else None

    def press(self, app, caption):
        form = a11y.find(app, None, "Bankolt", depth=1)
        a11y.press(a11y.find(form, "push button", caption))

    def about(self, program):
        """The About window the shell shows, or None."""
        shown = [w for w in self.desk.windows(program.pid)
                 if w["shown"] and rect(w)[2:] == ABOUT_SIZE]
        self.assertLessEqual(len(shown), 1, "one About window: %r" % shown)
        return shown[0] if shown else None

    def open_about(self, program, app):
        """Presses "О Программе"; the About window once the screen shows its white page."""
        self.press(app, "О Программе")
        about = wait_for(lambda: self.about(program), what="the About window to show")
        x, y, _w, _h = rect(about)
        wait_for(lambda: pixel(self.shot("about"), x + 20, y + 20) == WHITE,
                 what="the screen to show the About window")
        return about

    def main_on_screen(self, main):
        """A spot of the main window and one of the desktop beside it, with their colours,
        once the screen shows the window: (spot, its colour, the desktop's colour)."""
        x, y, _w, _h = rect(main)
        spot, behind = (x + 20, y + 200), (x - 15, y + 200)  # banknote, clear of About

        def drawn():
            # Two pictures in a row agree and show the window apart from the desktop.
            first, second = self.shot("before-about"), self.shot("before-about")
            seen = [(pixel(p, *spot), pixel(p, *behind)) for p in (first, second)]
            return seen[0] if seen[0] == seen[1] and seen[0][0] != seen[0][1] else None
        opaque, ground = wait_for(drawn, what="the screen to show the main window")
        return spot, opaque, ground

    # What the desktop says of the program's windows, in its own words.

    def assertFiledUnderApp(self, window):
        """The desktop files the window under the program's installed desktop entry."""
        self.assertEqual(window["wm_class"], APP_ID)
        self.assertEqual(window["app"], APP_ID + ".desktop")

    def assertListed(self, window, listed):
        """Whether the desktop lists the window among those to switch to: Alt+Tab's list."""
        self.assertEqual(window["in_switcher"], listed,
                         "in the window switcher" if listed else "out of the window switcher")

    # -- scenarios --

    def scenario_xwayland_placement_and_app(self):
        """Given no platform, the program runs on X11 through XWayland, centred on the
        monitor, and the shell files it under its installed desktop entry."""
        program, main, _app = self.start()
        self.assertTrue(main["x11"], "an X11 window through XWayland")
        self.assertEqual(rect(main), centred(MONITOR, MAIN_SIZE) + MAIN_SIZE)
        self.assertFiledUnderApp(main)
        self.assertListed(main, True)
        self.shot("placement")

    def scenario_about_over_dimmed_main(self):
        """About shows centred over the main window, which the shell draws at 160/255 over the
        desktop until About is clicked away."""
        program, main, app = self.start()
        on_screen = self.main_on_screen(main)
        about = self.open_about(program, app)
        self.assertEqual(rect(about), centred(MONITOR, ABOUT_SIZE) + ABOUT_SIZE)
        self.assertFiledUnderApp(about)
        self.assertListed(about, False)
        # Within one of 255: KWin keeps a window's opacity in hundredths (0.63).
        wait_for(lambda: abs(self.window(program, main["id"])["opacity"] - DIMMED) <= 1,
                 what="the shell to draw the main window dimmed")
        self.wait_dimmed_on_screen(*on_screen)
        # XWayland passes X11's test input on to its own clients.
        drive.click(self.desk, about["rect"][0] + 175, about["rect"][1] + 100)
        wait_for(lambda: self.about(program) is None, what="the About window to close")
        wait_for(lambda: self.window(program, main["id"])["opacity"] == 255,
                 what="the main window to be opaque again")

    def scenario_minimise_with_about(self):
        """"Свернуть" with About showing takes both off the screen; the shell bringing the
        main window back (as its dash or Alt+Tab does) brings About back with it."""
        program, main, app = self.start()
        on_screen = self.main_on_screen(main)
        self.open_about(program, app)
        # A click on the button would first give the main window the focus that About took.
        self.desk.activate(main["id"])
        wait_for(lambda: self.window(program, main["id"])["focused"],
                 what="the main window to take the focus")
        self.press(app, "Свернуть")
        wait_for(lambda: self.window(program, main["id"])["minimized"],
                 what="the main window to be minimised")
        gone = lambda: not any(w["shown"] for w in self.desk.windows(program.pid))  # noqa: E731
        wait_for(gone, what="the About window to leave the screen")
        self.assertTrue(still_true(gone, duration=1.5), "both stay off the screen")
        self.shot("minimised")
        self.desk.activate(main["id"])
        wait_for(lambda: self.window(program, main["id"])["shown"],
                 what="the main window to come back")
        # The program takes About off the screen itself and shows it anew: a new window for
        # the shell.
        about = wait_for(lambda: self.about(program), what="the About window to come back")
        self.wait_dimmed_on_screen(*on_screen)  # still, while About shows
        # Over the main window, as before: its white page shows.
        x, y, _w, _h = rect(about)
        wait_for(lambda: pixel(self.shot("restored"), x + 20, y + 20) == WHITE,
                 what="the screen to show the About window over the main window")

    def scenario_exit_cleanly(self):
        """The exit button ends the program, deletes the working file, and Qt warned about
        nothing on the way."""
        program, _main, app = self.start()
        self.press(app, "Выход")
        self.assertEndsCleanly(program)

    def scenario_about_dims_main_on_screen(self):
        """While About shows, the screen shows the main window at 160/255 over the desktop,
        also where the platform has no opacity for a window."""
        program, main, app = self.start()
        on_screen = self.main_on_screen(main)
        self.open_about(program, app)
        self.wait_dimmed_on_screen(*on_screen)

    def scenario_wayland_app_and_about(self):
        """QT_QPA_PLATFORM=wayland: a Wayland client the shell files under its desktop entry
        by its application id; About is the main window's transient child."""
        program, main, app = self.start()
        self.assertFalse(main["x11"], "a native Wayland window")
        self.assertFiledUnderApp(main)
        self.assertListed(main, True)
        about = self.open_about(program, app)
        self.assertEqual(about["transient_for"], main["id"])
        self.assertFiledUnderApp(about)
        return about


# The table: a row per way the program is started (QT_QPA_PLATFORM), with the scenarios that
# apply to it.


class GnomeNoPlatformChosen(GnomeScenarios, unittest.TestCase):
    platform = None
    scenarios = ["xwayland_placement_and_app", "about_over_dimmed_main", "minimise_with_about",
                 "exit_cleanly"]


class GnomeNativeWayland(GnomeScenarios, unittest.TestCase):
    # Native Wayland has no opacity for a whole window: the shell draws the main window
    # opaque, the program paints the dim into it.
    platform = "wayland"
    scenarios = ["wayland_app_and_about", "about_dims_main_on_screen", "minimise_with_about",
                 "exit_cleanly"]
