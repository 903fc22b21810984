"""Typing a number: what the two fields let through, and Clear.

A refused key leaves no trace, so each refusal is followed by a key that is accepted: the
field's text then shows whether the refused one slipped in before it."""

import a11y
import drive
from base import CAPTION_RESULT, E2ETest
from util import wait_for


def send(desktop, key):
    """One key: a keysym combination (ctrl+v, BackSpace, Return) or a single character."""
    if "+" in key or len(key) > 1:
        drive.keys(desktop, key)
    else:
        drive.type_text(desktop, key)


# Keys the series field refuses, whatever their text.
SERIES_REFUSES = ["А", "Я", "a", "Z", "1", "ё", "Ё", "space", "period", "minus", "Return",
                  "BackSpace", "ctrl+v", "ctrl+z", "ctrl+x", "Escape"]
# Keys the digits field refuses.
DIGITS_REFUSES = ["а", "Б", "x", "space", "minus", "plus", "BackSpace", "ctrl+v", "ctrl+z",
                  "ctrl+x", "Escape"]


class Entry(E2ETest):
    def setUp(self):
        super().setUp()
        self.run_ = self.launch()
        # Whatever a refused paste would bring in, were it let through.
        self.offer = drive.ClipboardOffer(self.desktop, "вг77")
        self.addCleanup(self.offer.close)

    def series_text(self):
        return a11y.text(self.run_.series)

    def digits_text(self):
        return a11y.text(self.run_.digits)

    def test_series_takes_lowercase_letters_as_capitals_then_moves_on(self):
        run = self.run_
        drive.type_text(self.desktop, "а")
        wait_for(lambda: self.series_text() == "А", what="the series to read А")
        self.assertFalse(a11y.has_state(run.digits, "enabled"))
        drive.type_text(self.desktop, "б")
        wait_for(lambda: a11y.has_state(run.digits, "focused"), what="the digits field focused")
        self.assertEqual(self.series_text(), "АБ")
        self.assertTrue(a11y.has_state(run.digits, "enabled"))
        self.assertFalse(a11y.has_state(run.ok, "enabled"), "OK waits for a digit")
        drive.type_text(self.desktop, "0")
        wait_for(lambda: a11y.has_state(run.ok, "enabled"), what="OK to be enabled by a digit")

    def test_series_refuses_everything_but_lowercase_cyrillic(self):
        for key in SERIES_REFUSES:
            with self.subTest(key=key):
                # Start from one accepted letter so that a refused Backspace would show too.
                send(self.desktop, key)
                drive.type_text(self.desktop, "в")
                wait_for(lambda: self.series_text() == "В",
                         what="only В in the series (after %r)" % key)
                self.assertFalse(a11y.has_state(self.run_.digits, "enabled"))
                # Back to an empty series for the next key, as Clear does.
                self.run_.click_at((37, 128))
                wait_for(lambda: self.series_text() == "", what="Clear to empty the series")

    def test_backspace_never_deletes(self):
        drive.type_text(self.desktop, "а")
        wait_for(lambda: self.series_text() == "А", what="А in the series")
        drive.keys(self.desktop, "BackSpace")
        drive.type_text(self.desktop, "б")
        wait_for(lambda: a11y.has_state(self.run_.digits, "focused"),
                 what="the digits field to take the focus")
        self.assertEqual(self.series_text(), "АБ")
        drive.type_text(self.desktop, "12")
        drive.keys(self.desktop, "BackSpace")
        drive.type_text(self.desktop, "3")
        wait_for(lambda: self.digits_text() == "123", what="123 in the digits field")

    def start_digits(self):
        """Clear, then the series: the digits field empty, with the focus."""
        self.run_.click_at((37, 128))
        wait_for(lambda: a11y.has_state(self.run_.series, "focused") and self.series_text() == "",
                 what="Clear to empty the fields")
        drive.type_text(self.desktop, "аб")
        wait_for(lambda: a11y.has_state(self.run_.digits, "focused"), what="digits focused")
        self.assertEqual(self.digits_text(), "")

    def test_digits_refuse_everything_but_digits(self):
        expected = None
        for key in DIGITS_REFUSES:
            with self.subTest(key=key):
                # Eight digits fill the field, which then shows no more of them: the keys after
                # that go to a fresh number.
                if expected is None or len(expected) == 8:
                    self.start_digits()
                    expected = ""
                send(self.desktop, key)
                drive.type_text(self.desktop, "7")
                expected += "7"
                wait_for(lambda: self.digits_text() == expected,
                         what="%r in the digits field (after %r)" % (expected, key))

    def test_at_most_eight_digits(self):
        self.run_.type_number("аб", "12345678")
        drive.type_text(self.desktop, "9")
        # Enter checks what the fields hold: the result field shows whether a ninth got in.
        drive.keys(self.desktop, "Return")
        self.run_.wait_box(CAPTION_RESULT).press("OK")
        self.run_.no_box_left()
        result = wait_for(lambda: a11y.find_all(self.run_.app, "text", "Введенный номерок",
                                                showing=True), what="the result field")[0]
        self.assertEqual(a11y.text(result), "АБ12345678")

    def test_ctrl_v_pastes_nothing(self):
        drive.keys(self.desktop, "ctrl+v")
        drive.type_text(self.desktop, "а")
        wait_for(lambda: self.series_text() == "А", what="only А in the series")
        drive.keys(self.desktop, "ctrl+v")
        drive.type_text(self.desktop, "б")
        wait_for(lambda: a11y.has_state(self.run_.digits, "focused"), what="digits focused")
        self.assertEqual(self.series_text(), "АБ")
        drive.keys(self.desktop, "ctrl+v")
        drive.type_text(self.desktop, "5")
        wait_for(lambda: self.digits_text() == "5", what="only 5 in the digits field")


class Clear(E2ETest):
    def assert_initial(self, run, label):
        wait_for(lambda: a11y.has_state(run.series, "focused"), what="the series focused")
        self.assertEqual(a11y.text(run.series), "")
        self.assertEqual(a11y.text(run.digits), "")
        self.assertFalse(a11y.has_state(run.digits, "enabled"))
        self.assertFalse(a11y.has_state(run.ok, "enabled"))
        self.assertEqual(a11y.find_all(run.app, "text", "Введенный номерок", showing=True), [])
        self.assertEqual(run.label_text(), label)
        with self.subTest("gauge back to 0"):
            self.pending("gauge-value")
            self.assertEqual(run.gauge_value(), 0)

    def test_clear_after_a_check_returns_to_a_fresh_entry(self):
        run = self.launch()
        self.assertEqual(run.label_text(), "Введите номер:  ")
        run.type_number("ав", "476")
        drive.keys(self.desktop, "Return")
        run.wait_box(CAPTION_RESULT).press("OK")
        run.no_box_left()
        wait_for(lambda: a11y.has_state(run.clear, "focused"), what="Clear to hold the focus")
        drive.keys(self.desktop, "space")  # presses the focused Clear button
        self.assert_initial(run, "Введите номер: ")
        self.shot("cleared")
        # A fresh entry works at once.
        run.type_number("аб", "5329119")
        drive.keys(self.desktop, "Return")
        self.assertIn("ФАЛЬШИВКА", run.wait_box(CAPTION_RESULT).text)

    def test_clear_in_the_middle_of_an_entry(self):
        run = self.launch()
        run.type_number("аб", "12")
        run.click_at((37, 128))
        self.assert_initial(run, "Введите номер: ")
