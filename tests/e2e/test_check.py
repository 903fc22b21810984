"""Checking a number from the keyboard: the three outcomes, as a cashier meets them."""

import os

import a11y
import drive
from base import (CAPTION_FAILURE, CAPTION_RESULT, COUNTERFEIT_TEXT, FAILURE_TEXT,
                  NOT_FOUND_TEXT, RESULT_PROMPT, E2ETest, lines)
from util import still_true, wait_for

# (series typed, digits typed, gauge after the check): all listed, found at the gauge's line.
COUNTERFEIT = [
    ("аб", "5329119", 1),     # the first line
    ("ав", "4766", 2),        # a four-digit line
    ("ав", "47661234", 2),    # begins with line 2
    ("аэ", "38672", 7),       # listed with a trailing TAB, which the comparison ignores
    ("ин", "70395791", 100),  # found by line 143, before the longer line 151; gauge stops at 100
    ("мв", "4657", 100),      # listed with Latin look-alike letters (line 162)
    ("яз", "86491", 100),     # the last line, which has no line end
]

# Never found: every line is read, the gauge ends full.
NOT_FOUND = [
    ("ав", "476"),       # shorter than the listed "АВ4766"
    ("яя", "12345678"),  # no line begins with ЯЯ
    ("бз", ""),          # the series alone, Enter at once
]


class Check(E2ETest):
    def check(self, run, letters, digits, by):
        run.type_number(letters, digits)
        if by == "Enter":
            drive.keys(self.desktop, "Return")
        else:
            wait_for(lambda: a11y.has_state(run.ok, "enabled"), what="OK to be enabled")
            run.click_at((100, 128))
        return run.wait_box()

    def assert_checked(self, run, number):
        """After the box: the result field shows the number in place of the entry fields."""
        run.no_box_left()
        result = wait_for(lambda: a11y.find_all(run.app, "text", "Введенный номерок",
                                                showing=True),
                          what="the result field to show")[0]
        self.assertEqual(a11y.text(result), number)
        self.assertEqual(run.label_text(), RESULT_PROMPT)
        self.assertFalse(a11y.has_state(run.ok, "enabled"))
        wait_for(lambda: a11y.has_state(run.clear, "focused"), what="Clear to take the focus")

    def test_counterfeit_box_then_clipboard_result_field_and_gauge(self):
        for letters, digits, gauge in COUNTERFEIT:
            for by in ("Enter", "OK"):
                with self.subTest(number=letters + digits, by=by), self.fresh() as run:
                    number = (letters + digits).upper()
                    box = self.check(run, letters, digits, by)
                    self.assertEqual(box.caption, CAPTION_RESULT)
                    self.assertEqual(lines(box.text), COUNTERFEIT_TEXT)
                    self.assertEqual(sorted(box.buttons), ["OK"])
                    # The number goes to the clipboard only once the box is acknowledged.
                    self.assertNotEqual(drive.clipboard(self.desktop), number)
                    if (letters, by) == ("аб", "Enter"):
                        self.shot("counterfeit-box")
                    box.press("OK")
                    self.assert_checked(run, number)
                    wait_for(lambda: drive.clipboard(self.desktop) == number,
                             what="the clipboard to hold %s" % number)
                    if (letters, by) == ("аб", "Enter"):
                        self.shot("checked")
                    with self.subTest("gauge", number=number, by=by):
                        self.pending("gauge-value")
                        self.assertEqual(run.gauge_value(), gauge)

    def test_not_found_box_fills_the_gauge_and_leaves_the_clipboard(self):
        for letters, digits in NOT_FOUND:
            for by in ("Enter", "OK"):
                if by == "OK" and not digits:
                    continue  # OK stays disabled without digits
                with self.subTest(number=letters + digits, by=by), self.fresh() as run, \
                        drive.ClipboardOffer(self.desktop, "untouched"):
                    box = self.check(run, letters, digits, by)
                    self.assertEqual(box.caption, CAPTION_RESULT)
                    self.assertEqual(lines(box.text), NOT_FOUND_TEXT)
                    self.assertEqual(sorted(box.buttons), ["OK"])
                    if (letters, by) == ("ав", "Enter"):
                        self.shot("not-found-box")
                    box.press("OK")
                    self.assert_checked(run, (letters + digits).upper())
                    self.assertEqual(drive.clipboard(self.desktop), "untouched")
                    with self.subTest("gauge", number=letters + digits, by=by):
                        self.pending("gauge-value")
                        self.assertEqual(run.gauge_value(), 100)

    def test_after_a_check_the_entry_fields_wait_for_clear(self):
        run = self.launch()
        run.type_number("ав", "4766")
        drive.keys(self.desktop, "Return")
        run.wait_box(CAPTION_RESULT).press("OK")
        self.assert_checked(run, "АВ4766")
        wait_for(lambda: a11y.has_state(run.clear, "focused"), what="Clear focused")
        # The entry fields lie hidden beneath the result field: Tab from Clear reaches the
        # result field, and Enter there checks nothing again.
        drive.keys(self.desktop, "Tab")
        result = a11y.find(run.form, "text", "Введенный номерок")
        wait_for(lambda: a11y.has_state(result, "focused"), what="the result field focused")
        drive.keys(self.desktop, "Return")
        self.assertTrue(still_true(lambda: a11y.boxes(run.app) == [], duration=1.0),
                        "Enter on the result field opened a box")
        # Clear brings them back for the next number.
        drive.keys(self.desktop, "Tab", "space")
        wait_for(lambda: a11y.has_state(run.series, "focused"), what="the series field focused")


class Failure(E2ETest):
    """The working file vanished under the running program."""

    def fail_a_check(self):
        run = self.launch()
        os.remove(run.program.working_file)
        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        box = run.wait_box()
        self.assertEqual(lines(box.text), FAILURE_TEXT)
        self.assertEqual(sorted(box.buttons), ["Да", "Нет"])
        self.assertEqual(box.caption, CAPTION_FAILURE)
        return run, box

    def test_yes_opens_the_web_site_and_the_program_goes_on(self):
        run, box = self.fail_a_check()
        self.shot("failure-box")
        before = len(self.desktop.opened())
        box.press("Да")
        run.no_box_left()
        opened = wait_for(lambda: self.desktop.opened()[before:], what="the web site to open")
        self.assertEqual(len(opened), 1)
        self.assertRegex(opened[0], r"^https?://\S+$")
        self.assertTrue(run.program.running())
        self.assertTrue(run.window.is_viewable())
        # The program is still usable: the result field shows the number that was checked.
        self.assert_still_checked(run)

    def assert_still_checked(self, run):
        result = wait_for(lambda: a11y.find_all(run.app, "text", "Введенный номерок",
                                                showing=True),
                          what="the result field to show")[0]
        self.assertEqual(a11y.text(result), "АБ5329119")

    def test_no_ends_the_program_without_opening_anything(self):
        run, box = self.fail_a_check()
        before = len(self.desktop.opened())
        box.press("Нет")
        self.wait_exit(run.program)
        self.assertFalse(os.path.lexists(run.program.working_file))
        self.assertEqual(self.desktop.opened()[before:], [])
