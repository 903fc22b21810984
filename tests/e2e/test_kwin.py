"""The program on KWin, as KWin and a Plasma task manager see it: which desktop entry a window
belongs to, where it lies, whether the task bar lists it, what it dims and minimises. The
scenarios of the GNOME Shell suite, told in KWin's words, plus what the task bar shows; the
buttons are pressed over AT-SPI and KWin does what its task manager asks of it.

Runs only on the KWin desktop: run_e2e.py --desktop kwin (make test-kwin)."""

import unittest

from kwin import KWin
from session import APP_ID
from test_gnome import GnomeScenarios


class KWinScenarios(GnomeScenarios):
    desktop_class, desktop_option = KWin, "kwin"

    def assertFiledUnderApp(self, window):
        # KWin matches a window to its entry by the application id (the X11 window class
        # through XWayland), as its task manager shows the entry's name and icon for it.
        self.assertEqual(window["desktop_file"], APP_ID)

    def assertListed(self, window, listed):
        """Whether the task bar lists the window: a Plasma task manager leaves out the windows
        KWin marks skip-taskbar, and those KWin tells it are another window's transient
        children (and shows their parent for them)."""
        self.assertEqual(not window["skip_taskbar"] and window["transient_for"] is None, listed,
                         "in the task bar" if listed else "out of the task bar")

    def scenario_wayland_about_out_of_task_bar(self):
        """QT_QPA_PLATFORM=wayland: About, the main window's transient child, stays out of the
        task bar, as it does on X11."""
        about = self.scenario_wayland_app_and_about()
        self.assertListed(about, False)


# The table: a row per way the program is started (QT_QPA_PLATFORM), with the scenarios that
# apply to it.


class KWinNoPlatformChosen(KWinScenarios, unittest.TestCase):
    platform = None
    scenarios = ["xwayland_placement_and_app", "about_over_dimmed_main", "minimise_with_about",
                 "exit_cleanly"]


class KWinNativeWayland(KWinScenarios, unittest.TestCase):
    # KWin has no opacity for a whole Wayland window: it draws the main window opaque, the
    # program paints the dim into it.
    platform = "wayland"
    scenarios = ["wayland_about_out_of_task_bar", "about_dims_main_on_screen",
                 "minimise_with_about", "exit_cleanly"]
