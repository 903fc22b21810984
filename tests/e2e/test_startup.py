"""What a person sees right after starting the program."""

import os
import shutil
import signal
import stat
import subprocess

import a11y
import base
import drive
from base import APP_TITLE_BOX, CAPTION_RESULT, NUMBER_LIST, E2ETest, leave_users_read_only_file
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
        # The window's two faces; the desktop's own font comes too, as in any Qt program (the
        # fields are built in it).
        fonts = {os.path.basename(p) for p in files if p.endswith((".ttf", ".otf"))}
        self.assertLessEqual({"LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf"}, fonts)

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


SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def copies_running(binary):
    """The process ids of every running copy of `binary`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink("/proc/%s/exe" % pid) == os.path.realpath(binary):
                found.append(int(pid))
        except OSError:
            pass
    return found


def check_number(test, run, letters, digits):
    """Checks a number with the keyboard and returns the box's text, the box closed."""
    run.type_number(letters, digits)
    drive.keys(test.desktop, "Return")
    box = run.wait_box()
    text = box.text
    box.press("OK" if box.caption == CAPTION_RESULT else "Да")
    run.no_box_left()
    return text


class StartUpOverLeftovers(E2ETest):
    """What a name already taken holds at start-up: a killed run's working file is replaced
    without a word; anything else marked is never replaced, the error box says so before the
    main window shows, and no check trusts it."""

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

    def test_a_killed_runs_file_is_replaced_without_a_box(self):
        first = self.launch()
        folder = first.program.cwd
        first.program.proc.send_signal(signal.SIGKILL)
        first.program.proc.wait()
        leftover = os.path.join(folder, WORKING_FILE)
        self.assertTrue(os.path.exists(leftover), "a killed run leaves its file")
        # Power lost before the list reached the disk: the leftover is empty.
        os.chmod(leftover, 0o644)
        with open(leftover, "wb"):
            pass
        os.chmod(leftover, 0o444)

        run = self.launch(folder)
        self.assertEqual(a11y.boxes(run.app), [], "no box at start-up")
        with open(leftover, "rb") as f, open(NUMBER_LIST, "rb") as expected:
            self.assertEqual(f.read(), expected.read())
        self.assertEqual(check_number(self, run, "аб", "5329119").split("\n")[0],
                         "У вас в руках ФАЛЬШИВКА - Звоните немедленно 02")
        run.click_side_button("Выход")
        self.wait_exit(run.program)
        self.assertEqual(os.listdir(folder), [])

    def test_a_users_read_only_file_is_refused_never_trusted_and_kept(self):
        program = self.program()
        users = leave_users_read_only_file(program)
        run = self.assert_error_box_first(program.start())
        # A listed number is not answered from the user's notes.
        self.assertIn("сбой", check_number(self, run, "аб", "5329119"))
        program.terminate()
        self.wait_exit(program)
        with open(users) as f:
            self.assertEqual(f.read(), "notes\n")


class SecondStart(E2ETest):
    def launch_from_menu(self, cwd):
        """What a menu does: the desktop entry's command, through gtk-launch, in `cwd`."""
        apps = os.path.join(self.desktop.root, "menu", "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(SOURCE_DIR, "assets/linux/org.example.Bankolt.desktop")) as f:
            entry = f.read().replace("\nExec=bankolt\n", "\nExec=%s\n" % os.path.realpath(base.BINARY))
        with open(os.path.join(apps, "org.example.Bankolt.desktop"), "w") as f:
            f.write(entry)
        env = self.desktop.env(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                               XDG_DATA_DIRS=os.path.dirname(apps) + ":/usr/share")
        return subprocess.run(["gtk-launch", "org.example.Bankolt"], cwd=cwd, env=env,
                              capture_output=True, text=True, timeout=60)

    def test_a_second_start_brings_the_first_forward(self):
        run = self.launch()
        folder = run.program.cwd
        before = os.stat(run.program.working_file)
        run.click_side_button("Свернуть")
        wait_for(run.window.is_minimised, what="the main window to be minimised")

        launched = self.launch_from_menu(folder)
        self.assertEqual(launched.returncode, 0, launched.stderr)
        wait_for(lambda: not run.window.is_minimised(), what="the first copy to come back")
        run.window.wait_active()
        # One copy: the second has ended and left the first one's file alone.
        wait_for(lambda: copies_running(base.BINARY) == [run.program.pid],
                 what="the second copy to end")
        after = os.stat(run.program.working_file)
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))
        self.assertEqual(a11y.boxes(run.app), [], "no box at start-up")
        self.assertIn("ФАЛЬШИВКА", check_number(self, run, "аб", "5329119"))

    def test_a_copy_that_does_not_answer_is_reported(self):
        run = self.launch()
        run.program.proc.send_signal(signal.SIGSTOP)
        self.addCleanup(lambda: run.program.proc.send_signal(signal.SIGCONT))
        second = self.program(run.program.cwd)
        second.start()
        box = a11y.wait_box(a11y.application(second.pid), timeout=60)
        self.assertEqual(box.text, "Bankolt уже запущен, но не отвечает.\n"
                                   "Закройте запущенную программу и откройте её снова.")
        box.press("OK")
        self.assertEqual(second.wait_exit(), 1)
        self.assertEqual(sorted(os.listdir(run.program.cwd)), [WORKING_FILE])


class ForeignFolderName(E2ETest):
    def test_a_folder_named_in_windows_1251_works(self):
        # "Прог" in Windows-1251, as a folder copied from a Windows disk is named.
        folder = os.path.join(os.fsencode(self.desktop.root), b"scratch", b"\xcf\xf0\xee\xe3")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        run = self.launch(os.fsdecode(folder))
        self.assertEqual(a11y.boxes(run.app), [], "no box at start-up")
        working = os.path.join(folder, WORKING_FILE.encode())
        self.assertEqual(stat.S_IMODE(os.stat(working).st_mode), 0o444)
        self.assertIn("ФАЛЬШИВКА", check_number(self, run, "аб", "5329119"))
        run.click_side_button("Выход")
        self.wait_exit(run.program)
        self.assertEqual(os.listdir(folder), [])
