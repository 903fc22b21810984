"""Every way out of the program ends it cleanly and takes the working file with it."""

import os

import a11y
import drive
from base import E2ETest
from util import wait_for


def by_exit_button(test, run):
    run.click_side_button("Выход")


def by_menu_item(test, run):
    run.click_at((300, 200), button=3)
    item = wait_for(lambda: a11y.find_all(run.app, "menu item", "Выход", showing=True),
                    what="the pop-up menu's exit item")[0]
    test.shot("menu")
    a11y.press(item)


def by_alt_f4(test, run):
    run.window.wait_active()
    drive.keys(test.desktop, "alt+F4")


def by_sigterm(test, run):
    run.program.terminate()


def by_failure_box_no(test, run):
    # The file goes first here, so what counts is that the program still ends cleanly
    # and leaves no file of its own behind.
    os.remove(run.program.working_file)
    run.type_number("аб", "1")
    drive.keys(test.desktop, "Return")
    run.wait_box().press("Нет")


WAYS_OUT = [by_exit_button, by_menu_item, by_alt_f4, by_sigterm, by_failure_box_no]


class WaysOut(E2ETest):
    def test_every_way_out_deletes_the_working_file(self):
        for way in WAYS_OUT:
            for about_shown in (False, True):
                with self.subTest(way=way.__name__, about_shown=about_shown):
                    run = self.launch()
                    self.assertTrue(os.path.exists(run.program.working_file))
                    if about_shown:
                        run.click_side_button("О Программе")
                        wait_for(lambda: run.window.opacity() is not None,
                                 what="the About window to show")
                        run.window.activate()
                    way(self, run)
                    self.wait_exit(run.program)
                    self.assertFalse(os.path.lexists(run.program.working_file))
