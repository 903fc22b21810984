"""What a person sees right after starting the program."""

import os
import stat

import a11y
import drive
from base import APP_TITLE_BOX, CAPTION_RESULT, NUMBER_LIST, E2ETest
from drive import APP_TITLE, WORKING_FILE
from util import still_true, wait_for


class StartUp(E2ETest):
    def test_main_window_is_centred_frameless_and_waits_for_the_series(self):
        run = self.launch()
        self.shot("main-window")
        # 1920 x 1080 screen: ((1920 - 509) / 2, (1080 - 228) / 2)
        self.assertEqual(run.window.geometry(), (705, 426, 509, 228))
        self.assertEqual(run.window.prop("_NET_FRAME_EXTENTS"), "0, 0, 0, 0",
                         "the window manager must draw no title bar and no frame")
        run.wait_knows_its_place()
        self.assertTrue(a11y.has_state(run.series, "focused"))
        self.assertEqual(a11y.text(run.series), "")
        self.assertFalse(a11y.has_state(run.digits, "enabled"))
        self.assertFalse(a11y.has_state(run.ok, "enabled"))
        self.assertTrue(a11y.has_state(run.clear, "enabled"))
        self.assertEqual(run.label_text(), "Введите номер:  ")
        with self.subTest("gauge"):
            self.pending("gauge-value")
            self.assertEqual(run.gauge_value(), 0)

    def test_only_the_main_window_shows_and_the_task_list_reads_the_title(self):
        run = self.launch()
        entries = drive.task_list(self.desktop, run.program.pid)
        self.assertEqual([name for _, name in entries], [APP_TITLE])
        shown = [w.name() for w in run.program.windows() if drive.is_top_level(w)]
        self.assertEqual(shown, [run.window.name()], "the About window starts hidden")

    def test_start_up_maps_only_what_the_window_needs(self):
        run = self.launch()
        with open("/proc/%d/maps" % run.program.pid) as f:
            files = {line.split()[-1] for line in f if "/" in line}
        # The pictures, icons and pointer are read by the program's own readers: finding a Qt
        # image plugin scans the plugin folder and loads every plugin that might read the data.
        self.assertEqual(sorted(p for p in files if "/imageformats/" in p), [])
        # libjpeg is in memory only while a picture is decoded.
        self.assertEqual(sorted(p for p in files if "/libjpeg" in p), [])
        # The window's two faces and no other font: the desktop's own waits for a box or a menu.
        fonts = sorted(os.path.basename(p) for p in files if p.endswith((".ttf", ".otf")))
        self.assertEqual(fonts, ["LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf"])

    def test_working_file_is_the_list_marked_read_only_hidden_system(self):
        run = self.launch()
        path = os.path.join(run.program.cwd, WORKING_FILE)
        with open(path, "rb") as f, open(NUMBER_LIST, "rb") as expected:
            self.assertEqual(f.read(), expected.read())
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o444)
        self.assertEqual(drive.dos_attributes(self.desktop, path), "0x7")

    def test_tray_icon_is_embedded_and_shows_the_title_as_tooltip(self):
        run = self.launch()
        icon = wait_for(lambda: drive.tray_icon(self.desktop, run.program.pid),
                        what="the program's icon in the tray")
        x, y, w, h = icon.geometry()
        self.assertGreater(w * h, 1, "the tray icon has a visible size")
        # A tooltip needs the pointer to move twice inside the icon.
        drive.move_pointer(self.desktop, x + w // 2, y + h // 2)
        drive.move_pointer(self.desktop, x + w // 2 + 1, y + h // 2 + 1)
        tip = wait_for(run.program.popups, what="the tray icon's tooltip to show")[0]
        tx, ty, tw, th = tip.geometry()
        self.assertLess(abs(tx + tw // 2 - (x + w // 2)) + abs(ty + th // 2 - (y + h // 2)), 200,
                        "the tooltip shows next to the icon")
        self.shot("tray-tooltip")
        # One tooltip, not the program's own hint beside the tray's: our hints and Qt's tool
        # tips come after different pauses, so watch past both.
        self.assertTrue(still_true(lambda: len(run.program.popups()) == 1, duration=3.0),
                        "one tooltip over the tray icon, not %r" % run.program.popups())
        # A screen reader reads it too: the tooltip is there with the title as its text.
        wait_for(lambda: a11y.find_all(run.app, "tool tip", APP_TITLE, showing=True),
                 what="the tooltip to read %r over AT-SPI" % APP_TITLE)

    def test_tray_icon_comes_back_when_the_tray_host_restarts(self):
        run = self.launch()
        wait_for(lambda: drive.tray_icon(self.desktop, run.program.pid),
                 what="the program's icon in the tray")
        host = [proc for name, proc in self.desktop.procs if name == "trayer" and proc.poll() is None]
        self.assertEqual(len(host), 1)
        self.desktop.end(host[0])
        wait_for(lambda: drive.tray_icon(self.desktop, run.program.pid) is None,
                 what="the icon to leave with its tray")
        self.desktop.start_tray()
        wait_for(lambda: drive.tray_icon(self.desktop, run.program.pid),
                 what="the program's icon back in the new tray")


class StartUpOverLeftovers(E2ETest):
    """A working file that is already there and marked is never replaced: the error box says
    so before the main window shows, and the program then runs on that file."""

    def assert_error_box_first(self, program):
        box_window = program.wait_window("^%s$" % APP_TITLE_BOX)
        self.assertIn("_NET_WM_WINDOW_TYPE_DIALOG", box_window.window_types())
        self.assertEqual([w for w in program.windows() if drive.is_top_level(w)], [box_window],
                         "the error box comes before the main window")
        app = a11y.application(program.pid)
        box = a11y.wait_box(app)
        self.assertEqual(box.caption, APP_TITLE)
        self.assertTrue(box.text.startswith('Cannot create file "%s' % program.cwd), box.text)
        self.assertIn(WORKING_FILE, box.text)
        self.assertTrue(box.text.endswith("."), box.text)
        self.assertEqual(sorted(box.buttons), ["OK"])
        self.shot("error-box")
        box_window.wait_active()
        box.press("OK")
        wait_for(lambda: not box_window.is_viewable(), what="the error box to close")
        return self.attach(program)

    def test_leftover_marked_file_gives_error_box_then_runs_and_is_deleted_at_exit(self):
        program = self.program()
        leftover = os.path.join(program.cwd, WORKING_FILE)
        with open(NUMBER_LIST, "rb") as src, open(leftover, "wb") as dst:
            dst.write(src.read())
        os.chmod(leftover, 0o444)
        drive.set_dos_attributes(self.desktop, leftover, "0x7")
        run = self.assert_error_box_first(program.start())
        # The leftover is the list, so checks give their usual answers.
        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        box = run.wait_box(CAPTION_RESULT)
        self.assertIn("ФАЛЬШИВКА", box.text)
        box.press("OK")
        run.no_box_left()
        run.click_side_button("Выход")
        self.wait_exit(program)
        self.assertFileGone(leftover)

    def test_second_copy_in_the_same_directory_reports_and_shares_the_file(self):
        first = self.launch()
        second = self.assert_error_box_first(self.program(first.program.cwd).start())
        self.assertTrue(first.program.running())
        # The first copy's exit deletes the shared file: the second one's checks now fail.
        # Both windows sit centred on the same spot; bring the first to the front.
        first.window.activate()
        first.window.wait_active()
        first.click_side_button("Выход")
        self.wait_exit(first.program)
        self.assertFileGone(first.program.working_file)
        second.window.activate()
        second.window.wait_active()
        second.type_number("ав", "476")
        drive.keys(self.desktop, "Return")
        box = second.wait_box()
        self.assertIn("сбой", box.text)
        box.press("Да")
        second.no_box_left()
        self.assertTrue(second.program.running())
