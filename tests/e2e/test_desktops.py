"""The same program on the other desktops people run: a table of desktops, each with the
scenarios that apply to it. Each desktop is started for its own rows and stopped after them;
the program is started as a user starts it, with no platform chosen for it."""

import os
import re
import unittest

import base
import drive
import desktops
from base import SIDE_BUTTONS
from drive import APP_TITLE, OPAQUE
from scenarios import ABOUT_SIZE, MAIN_SIZE, ScenarioRows, centred, pixel, transient_parents
from util import still_true, wait_for

DIMMED = 0xA0A0A0A0  # 160 of 255 in _NET_WM_WINDOW_OPACITY


class DesktopScenarios(ScenarioRows):
    """The scenarios; each row of the table below picks those that apply to its desktop."""

    desktop_class = None
    pointer_at_start = None  # where the pointer rests when the program starts
    monitor = (0, 0, 1920, 1080)  # the monitor the main window belongs on

    @classmethod
    def setUpClass(cls):
        why = cls.desktop_class.available()
        if why is not None:
            raise unittest.SkipTest(why)
        artifacts = os.path.join(base.DESKTOP.artifacts if base.DESKTOP else os.getcwd(),
                                 "desktops", cls.__name__)
        cls.desk = cls.desktop_class(artifacts)
        try:
            cls.desk.start()
        except BaseException:
            cls.desk.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.desk.stop()

    def setUp(self):
        if base.DESKTOP is None:
            self.skipTest("run through run_e2e.py")

    # -- helpers --

    def shot(self, label):
        name = "%s-%s" % (type(self).__name__, label)
        if hasattr(self.desk, "screenshot"):  # a Wayland desktop takes its own
            folder = os.path.join(self.desk.artifacts, "screenshots")
            os.makedirs(folder, exist_ok=True)
            return self.desk.screenshot(os.path.join(folder, re.sub(r"[^\w.-]+", "_", name) + ".png"))
        return drive.screenshot(self.desk, name)

    def start(self):
        if self.pointer_at_start is not None:
            drive.move_pointer(self.desk, *self.pointer_at_start)
        program = drive.Program(self.desk, base.BINARY)
        self.addCleanup(program.kill)
        program.start(platform=None, accessibility=False)
        window = program.main_window()
        wait_for(lambda: window.geometry()[2:] == MAIN_SIZE and window.is_viewable(),
                 what="the main window to show")
        return program, window

    def click(self, window, xy):
        drive.click(self.desk, *window.point(*xy))

    def open_about(self, program, window):
        self.click(window, SIDE_BUTTONS["О Программе"])
        about = wait_for(lambda: [w for w in program.windows()
                                  if w != window and drive.is_top_level(w)],
                         what="the About window to show")
        self.assertEqual(len(about), 1, "one About window")
        return about[0]

    def assertWithin(self, geometry, area):
        x, y, w, h = geometry
        ax, ay, aw, ah = area
        self.assertTrue(ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah,
                        "%s lies wholly on the monitor %s" % (geometry, area))

    # -- scenarios --

    def scenario_placement(self):
        """Centred on its monitor, About centred over it, both wholly on that monitor."""
        program, window = self.start()
        self.assertEqual(window.geometry(), centred(self.monitor, MAIN_SIZE) + MAIN_SIZE)
        self.assertWithin(window.geometry(), self.monitor)
        about = self.open_about(program, window)
        self.assertEqual(about.geometry(), centred(self.monitor, ABOUT_SIZE) + ABOUT_SIZE)
        self.shot("placement")

    def colours_before_about(self, spot, behind):
        """The screen's colour at `spot` on the main window and at `behind` on the desktop,
        before About dims the window; they differ, or no dim could show between them."""
        before = self.shot("before-about")
        opaque, ground = pixel(before, *spot), pixel(before, *behind)
        self.assertGreater(max(abs(c - g) for c, g in zip(opaque, ground)), 40,
                           "the window (%s) stands out from the desktop (%s)" % (opaque, ground))
        return opaque, ground

    def wait_opaque_on_screen(self, spot, opaque):
        wait_for(lambda: pixel(self.shot("after-about"), *spot) == opaque,
                 what="the screen to show the main window opaque again")

    def scenario_about_dims_on_screen(self):
        """The main window is drawn at 160/255 over what lies behind it while About shows,
        as the screen shows it, and fully again once About is clicked away."""
        program, window = self.start()
        x, y, w, h = window.geometry()
        spot = (x + 20, y + 200)          # banknote, clear of the About window
        behind = (x - 15, y + 200)        # the desktop just left of the window
        opaque, ground = self.colours_before_about(spot, behind)
        about = self.open_about(program, window)
        wait_for(lambda: window.opacity() == DIMMED, what="the main window to dim")
        self.wait_dimmed_on_screen(spot, opaque, ground)
        self.click(about, (175, 100))
        wait_for(lambda: not about.is_viewable(), what="the About window to close")
        wait_for(lambda: window.opacity() == OPAQUE, what="the main window to be opaque again")
        self.wait_opaque_on_screen(spot, opaque)

    def scenario_task_list_title(self):
        program, window = self.start()
        entries = drive.task_list(self.desk, program.pid)
        self.assertEqual([name for _, name in entries], [APP_TITLE])
        # How the panel and the desktop's menus match the window to the installed entry.
        self.assertEqual(window.prop("WM_CLASS"), '"bankolt", "org.example.Bankolt"')
        self.assertEqual(window.prop("_KDE_NET_WM_DESKTOP_FILE"), '"org.example.Bankolt"')
        self.open_about(program, window)
        entries = drive.task_list(self.desk, program.pid)
        self.assertEqual([name for _, name in entries], [APP_TITLE],
                         "the About window stays out of the task list")

    def scenario_minimise_and_restore(self):
        program, window = self.start()
        about = self.open_about(program, window)
        window.activate()
        window.wait_active()
        self.click(window, SIDE_BUTTONS["Свернуть"])
        wait_for(window.is_minimised, what="the main window to be minimised")
        wait_for(lambda: not about.is_viewable(), what="the About window to leave the screen")
        self.assertTrue(still_true(lambda: not about.is_viewable() and window.is_minimised(),
                                   duration=1.5), "both stay off the screen")
        self.shot("minimised")
        window.activate()  # what the task list does on a click on the program's entry
        wait_for(window.is_viewable, what="the main window to come back")
        wait_for(about.is_viewable, what="the About window to come back")
        self.assertEqual(window.opacity(), DIMMED, "still dimmed while About shows")
        # Over the main window, as before: its white page shows on screen.
        ax, ay, _, _ = about.geometry()
        wait_for(lambda: pixel(self.shot("restored"), ax + 20, ay + 20) == (255, 255, 255),
                 what="the About window to show over the main window")

    def scenario_check_and_exit(self):
        """A check gives its box; the exit button ends the program, deletes the working file,
        and nothing was warned about on the way."""
        program, window = self.start()
        # Some window managers keep the focus where it was when a window maps (xfwm4's
        # focus-stealing prevention); the user clicks the window first there.
        window.activate()
        window.wait_active()
        drive.type_text(self.desk, "аб")
        drive.type_text(self.desk, "5329119")
        drive.keys(self.desk, "Return")
        caption = r"^Результат\.\.\.\.$"
        program.wait_window(caption)
        self.shot("check-box")
        drive.wait_active(self.desk, caption)
        # Keys go where the X input focus is, which some window managers move a moment after
        # they mark the window active.
        focus = lambda: self.desk.run(["xdotool", "getwindowfocus", "getwindowname"],  # noqa: E731
                                      check=False).stdout.strip()
        wait_for(lambda: re.search(caption, focus()),
                 what=lambda: "the box to take the keyboard (%r has it)" % focus())
        drive.keys(self.desk, "Return")
        wait_for(window.is_active, what="the box to close and give the main window back")
        self.click(window, SIDE_BUTTONS["Выход"])
        self.assertEqual(program.wait_exit(), 0)
        wait_for(lambda: not os.path.exists(program.working_file), what="the working file to go")
        self.assertNoQtWarnings(program)

    def assertOneTooltip(self, program, icon):
        """Hovers the icon in an X11 tray: one tooltip shows, and only one."""
        x, y, w, h = icon.geometry()
        drive.move_pointer(self.desk, x + w // 2, y + h // 2)
        drive.move_pointer(self.desk, x + w // 2 + 1, y + h // 2 + 1)
        wait_for(program.popups, what="the tray icon's tooltip to show")
        self.shot("tray-tooltip")
        # Our hints and Qt's tool tips come after different pauses; watch past both.
        self.assertTrue(still_true(lambda: len(program.popups()) <= 1, duration=3.0),
                        "one tooltip over the tray icon, not %r" % program.popups())

    def assertStatusItem(self, program):
        items = wait_for(lambda: desktops.status_items(self.desk, program.pid),
                         what="the program's StatusNotifierItem to register")
        self.assertEqual(len(items), 1, items)
        item = items[0]
        self.assertEqual((item["Id"], item["Title"], item["ToolTip"]),
                         ("Bankolt", APP_TITLE, APP_TITLE))
        self.assertEqual(item["Status"], "Active")
        self.assertIn((48, 48), item["IconPixmap"])

    def scenario_status_item_in_the_panel(self):
        """The panel's tray shows the program's StatusNotifierItem, named properly."""
        program, _window = self.start()
        self.assertStatusItem(program)
        embedded = [w for w in program.windows()
                    if not drive.is_top_level(w) and not w.is_override_redirect()]
        self.assertEqual(embedded, [], "no X11 tray icon beside the item")
        self.shot("panel-tray")

    def scenario_xembed_tray_starts_later(self):
        """No tray at start; an X11 tray host that starts later gets the icon, with one
        tooltip."""
        program, _window = self.start()
        self.assertIsNone(drive.tray_icon(self.desk, program.pid))
        tray = self.desk.start_tray()
        self.addCleanup(self.desk.end, tray)
        icon = wait_for(lambda: drive.tray_icon(self.desk, program.pid),
                        what="the icon to enter the tray that started later")
        self.assertOneTooltip(program, icon)

    def scenario_status_host_starts_later(self):
        """No tray at start; a StatusNotifierItem host that starts later gets the item."""
        program, _window = self.start()
        self.assertEqual(desktops.status_items(self.desk, program.pid), [])
        watcher = self.desk.start_status_watcher()
        self.addCleanup(self.desk.end, watcher)
        self.assertStatusItem(program)
        # A host that restarts gets it again.
        self.desk.end(watcher)
        watcher = self.desk.start_status_watcher()
        self.addCleanup(self.desk.end, watcher)
        self.assertStatusItem(program)

    # -- on sway, read through its IPC --

    def start_on_sway(self, platform, accessibility=False, **env):
        program = drive.Program(self.desk, base.BINARY)
        self.desk.give(os.path.dirname(program.cwd))
        self.desk.give(program.cwd)
        self.addCleanup(program.kill)
        program.start(platform=platform, accessibility=accessibility, **env)
        view = wait_for(lambda: [v for v in self.desk.views(program.pid)
                                 if v["rect"][2:] == MAIN_SIZE],
                        what="the main window in sway's tree")[0]
        return program, view

    def sway_views(self, program, size):
        """The program's windows of that size that sway shows."""
        return [v for v in self.desk.views(program.pid) if v["rect"][2:] == size]

    def scenario_xwayland_unless_asked_otherwise(self):
        """A Wayland session with XWayland: the program, given no platform, runs on X11, and
        places itself at the centre; its exit button ends it."""
        program, main = self.start_on_sway(platform=None)
        self.assertEqual(main["shell"], "xwayland")
        self.assertEqual(main["class"], "org.example.Bankolt")
        self.assertEqual(main["rect"], centred(self.monitor, MAIN_SIZE) + MAIN_SIZE)
        self.shot("xwayland")
        # XWayland takes X11's test input, as any X server does.
        x, y = main["rect"][:2]
        drive.click(self.desk, x + SIDE_BUTTONS["Выход"][0], y + SIDE_BUTTONS["Выход"][1])
        self.assertEndsCleanly(program)

    def scenario_xwayland_about_dims_on_screen(self):
        """Through XWayland too, whose windows sway draws with no regard to X11's opacity
        property, the main window shows at 160/255 over the desktop while About shows, and
        opaque again once About is clicked away."""
        program, main = self.start_on_sway(platform=None)
        x, y, _, _ = main["rect"]
        spot = (x + 20, y + 200)
        opaque, ground = self.colours_before_about(spot, (x - 15, y + 200))
        drive.click(self.desk, x + SIDE_BUTTONS["О Программе"][0], y + SIDE_BUTTONS["О Программе"][1])
        about = wait_for(lambda: self.sway_views(program, ABOUT_SIZE),
                         what="the About window to show")[0]
        self.assertEqual(about["shell"], "xwayland")
        self.wait_dimmed_on_screen(spot, opaque, ground)
        drive.click(self.desk, about["rect"][0] + 175, about["rect"][1] + 100)
        wait_for(lambda: not self.sway_views(program, ABOUT_SIZE),
                 what="the About window to close")
        self.wait_opaque_on_screen(spot, opaque)
        program.terminate()
        self.assertEndsCleanly(program)

    def scenario_native_wayland_when_asked(self):
        """QT_QPA_PLATFORM=wayland: a Wayland client named by its application id, with no
        warning about what Wayland lacks; the end of the session ends it cleanly."""
        program, main = self.start_on_sway(platform="wayland")
        self.assertEqual(main["shell"], "xdg_shell")
        self.assertEqual(main["app_id"], "org.example.Bankolt")
        self.assertTrue(main["floating"], "a window of fixed size floats")
        self.shot("native")
        self.assertTrue(still_true(program.running, duration=1.0))
        program.terminate()
        self.assertEndsCleanly(program)

    def scenario_native_about_over_the_dimmed_window(self):
        """QT_QPA_PLATFORM=wayland: About, opened as a screen reader's user opens it, is the
        main window's child, floating over it; the main window draws itself at 160/255 over the
        desktop until About is clicked away; the exit button ends the program with no Qt
        warning."""
        # The protocol trace shows which window the program names as About's parent.
        program, main = self.start_on_sway("wayland", accessibility=True, WAYLAND_DEBUG="client")
        x, y, _, _ = main["rect"]
        spot, behind = (x + 20, y + 200), (x - 15, y + 200)
        opaque, ground = self.colours_before_about(spot, behind)
        self.desk.press_button(program.pid, "О Программе")

        about_views = lambda: self.sway_views(program, ABOUT_SIZE)  # noqa: E731
        about = wait_for(about_views, what="the About window in sway's tree")
        self.assertEqual(len(about), 1, "one About window")
        about = about[0]
        self.assertEqual(about["shell"], "xdg_shell")
        self.assertTrue(about["floating"], "About floats, not tiled beside the main window")
        self.assertWithin(about["rect"], main["rect"])
        self.assertEqual(transient_parents(program.log()), {"About": "main"})
        self.wait_dimmed_on_screen(spot, opaque, ground)
        # Its picture's white ground, drawn over the main window, which shows no such white
        # while it is dimmed over this dark desktop.
        ax, ay, _, _ = about["rect"]
        wait_for(lambda: min(pixel(self.shot("about-shown"), ax + 20, ay + 20)) >= 240,
                 what="the About window to show its picture over the main window")
        self.desk.click(ax + 175, ay + 100)
        wait_for(lambda: not about_views(), what="the About window to close")
        self.wait_opaque_on_screen(spot, opaque)
        self.desk.click(x + SIDE_BUTTONS["Выход"][0], y + SIDE_BUTTONS["Выход"][1])
        self.assertEndsCleanly(program)

    def scenario_native_minimise_waits_for_the_return(self):
        """QT_QPA_PLATFORM=wayland: "Свернуть" with About shown takes About off the screen, and
        it stays off although the platform reports the main window back to normal at once
        (sway, like xdg-shell, knows no minimised windows); once the main window has lost the
        activation and is activated again (the user went to another workspace and came back),
        About is back over the still dimmed main window."""
        program, main = self.start_on_sway("wayland")
        x, y, _, _ = main["rect"]
        spot = (x + 20, y + 200)
        opaque, ground = self.colours_before_about(spot, (x - 15, y + 200))
        self.desk.click(x + SIDE_BUTTONS["О Программе"][0], y + SIDE_BUTTONS["О Программе"][1])
        wait_for(lambda: self.sway_views(program, ABOUT_SIZE), what="the About window to show")
        self.desk.click(x + SIDE_BUTTONS["Свернуть"][0], y + SIDE_BUTTONS["Свернуть"][1])
        wait_for(lambda: not self.sway_views(program, ABOUT_SIZE),
                 what="the About window to leave the screen")
        self.assertTrue(still_true(lambda: not self.sway_views(program, ABOUT_SIZE),
                                   duration=1.5), "About stays off the screen")
        self.shot("native-minimised")
        self.desk.swaymsg("workspace", "elsewhere")
        wait_for(lambda: not any(v["visible"] for v in self.desk.views(program.pid)),
                 what="the main window to leave the screen with its workspace")
        self.desk.swaymsg("workspace", "1")
        wait_for(lambda: self.sway_views(program, ABOUT_SIZE),
                 what="the About window to come back with the main window")
        self.wait_dimmed_on_screen(spot, opaque, ground)
        self.shot("native-restored")
        program.terminate()
        self.assertEndsCleanly(program)


# The table: a row per desktop, with where the pointer rests when the program starts, the
# monitor its windows belong on, and the scenarios that apply there.


class TwoMonitorsPointerRight(DesktopScenarios, unittest.TestCase):
    desktop_class = desktops.OpenboxTwoMonitors
    pointer_at_start, monitor = (2880, 540), (1920, 0, 1920, 1080)
    scenarios = ["placement"]


class TwoMonitorsPointerLeft(DesktopScenarios, unittest.TestCase):
    desktop_class = desktops.OpenboxTwoMonitors
    pointer_at_start, monitor = (960, 540), (0, 0, 1920, 1080)
    scenarios = ["placement", "about_dims_on_screen"]


class XfceDesktop(DesktopScenarios, unittest.TestCase):
    desktop_class = desktops.Xfce
    scenarios = ["placement", "about_dims_on_screen", "task_list_title", "minimise_and_restore",
                 "status_item_in_the_panel", "check_and_exit"]


class OpenboxTrayLater(DesktopScenarios, unittest.TestCase):
    desktop_class = desktops.OpenboxWithoutTray
    scenarios = ["xembed_tray_starts_later", "status_host_starts_later"]


class SwayHeadless(DesktopScenarios, unittest.TestCase):
    desktop_class = desktops.Sway
    scenarios = ["xwayland_unless_asked_otherwise", "xwayland_about_dims_on_screen",
                 "native_wayland_when_asked", "native_about_over_the_dimmed_window",
                 "native_minimise_waits_for_the_return"]
