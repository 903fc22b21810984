"""The program under conditions a desk does not choose: a termination signal while the start-up
box waits, a file size limit, a clipboard manager that takes every copy over."""

import os
import signal
import time

import a11y
import drive
from base import APP_TITLE_BOX, CAPTION_RESULT, E2ETest, leave_users_read_only_file
from drive import WORKING_FILE
from util import WaitTimeout, wait_for


class SignalsAtStartUp(E2ETest):
    def test_signal_while_the_start_up_box_shows_ends_the_run(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGQUIT):
            with self.subTest(signal=sig.name):
                program = self.program()
                users = leave_users_read_only_file(program)
                program.start()
                box = program.wait_window("^%s$" % APP_TITLE_BOX)
                box.wait_active()
                os.kill(program.pid, sig)
                # The box closes by itself and the exit sequence runs: one signal is enough.
                self.wait_exit(program)
                # The user's file was never the program's: it stays as it was.
                with open(users) as f:
                    self.assertEqual(f.read(), "notes\n")
                self.assertEqual(os.listdir(program.cwd), [WORKING_FILE])


class SizeLimit(E2ETest):
    def test_file_size_limit_is_a_short_write_and_leaves_no_file(self):
        program = self.program()
        program.prefix = ["prlimit", "--fsize=1000", "--"]
        run_dir = program.cwd
        program.start()
        box_window = program.wait_window("^%s$" % APP_TITLE_BOX)
        box = a11y.wait_box(a11y.application(program.pid))
        self.assertEqual(box.text, "Stream write error.")
        box_window.wait_active()
        box.press("OK")
        run = self.attach(program)
        self.assertEqual(os.listdir(run_dir), [], "neither the list nor a part of it stays")
        # With no list on disk, a listed number is not answered "possibly genuine".
        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        failure = run.wait_box()
        self.assertIn("сбой", failure.text)
        failure.press("Да")
        run.no_box_left()
        program.terminate()
        self.wait_exit(program)


class ClipboardManager(E2ETest):
    """A clipboard history takes the clipboard over after every copy and serves the same text."""

    def setUp(self):
        super().setUp()
        self.manager = self.desktop.spawn("parcellite", ["parcellite", "-n"])
        self.addCleanup(self.desktop.end, self.manager)

        # The manager is ready once it keeps what another program copied after that program
        # is gone. It looks at the clipboard twice a second, so right after the copier leaves
        # the clipboard is empty for up to half a second before the manager serves it again.
        def kept():
            with drive.ClipboardOffer(self.desktop, "warm-up"):
                time.sleep(1)
            try:
                wait_for(lambda: drive.clipboard(self.desktop) == "warm-up", timeout=3,
                         what="the clipboard manager to serve the copy")
            except WaitTimeout:
                return False
            return True

        wait_for(kept, timeout=60, what="the clipboard manager to keep a copy")

    def test_counterfeit_number_reaches_the_clipboard_without_a_failure_box(self):
        run = self.launch()
        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        run.wait_box(CAPTION_RESULT).press("OK")
        run.no_box_left()
        self.assertTrue(run.program.running())
        wait_for(lambda: drive.clipboard(self.desktop) == "АБ5329119",
                 what="the clipboard to hold the number")
        # The manager keeps it after the program is gone, once it has looked.
        time.sleep(1.5)
        run.click_side_button("Выход")
        self.wait_exit(run.program)
        wait_for(lambda: drive.clipboard(self.desktop) == "АБ5329119",
                 what="the clipboard manager to serve the number")
