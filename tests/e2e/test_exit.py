"""Every way out of the program ends it cleanly and takes the working file with it."""

import os
import signal

import drive
from base import E2ETest
from util import wait_for

MENU_POINT = (68, 148)  # on the gauge: no menu of its own, and no window move


def by_exit_button(test, run):
    run.click_side_button("Выход")


def by_menu_item(test, run):
    # Qt keeps pop-up menus out of the accessibility tree, so the menu is found on screen and
    # driven like a keyboard user does: Up from the top wraps round to the last item, "Выход".
    x, y = run.point(MENU_POINT)
    drive.click(test.desktop, x, y, button=3)
    menu = wait_for(run.program.popups, what="the pop-up menu to open")[0]
    mx, my, mw, _ = menu.geometry()
    test.assertLessEqual(abs(mx + mw // 2 - x), 1, "the menu is centred on the click")
    test.assertEqual(my, y)
    test.shot("menu")
    drive.keys(test.desktop, "Up", "Return")


def by_alt_f4(test, run):
    run.window.wait_active()
    drive.keys(test.desktop, "alt+F4")


def by_sigterm(test, run):
    run.program.terminate()


def by_sigquit(test, run):
    # Caught like the other termination signals; only a kill that cannot be caught leaves the file.
    os.kill(run.program.pid, signal.SIGQUIT)


def by_failure_box_no(test, run):
    # The file goes first here, so what counts is that the program still ends cleanly
    # and leaves no file of its own behind.
    os.remove(run.program.working_file)
    run.type_number("аб", "1")
    drive.keys(test.desktop, "Return")
    run.wait_box().press("Нет")


WAYS_OUT = [by_exit_button, by_menu_item, by_alt_f4, by_sigterm, by_sigquit, by_failure_box_no]


class WaysOut(E2ETest):
    def test_every_way_out_deletes_the_working_file(self):
        for way in WAYS_OUT:
            for about_shown in (False, True):
                with self.subTest(way=way.__name__, about_shown=about_shown), \
                        self.fresh() as run:
                    self.assertTrue(os.path.exists(run.program.working_file))
                    if about_shown:
                        run.open_about()
                        run.window.activate()
                        run.window.wait_active()
                    way(self, run)
                    self.wait_exit(run.program)
                    self.assertFalse(os.path.lexists(run.program.working_file))
