"""A blind cashier checks a note with the Orca screen reader alone. What Orca says is read
from the speech it hands to speech-dispatcher (see screen_reader.py); Orca's debug log is kept
in the artifacts as a second record."""

import os
import re

import a11y
import base
import drive
from base import COUNTERFEIT_TEXT, FAILURE_TEXT, NOT_FOUND_TEXT, E2ETest
from screen_reader import ScreenReader
from util import wait_for


def in_order(*parts):
    """A pattern that finds the given texts in this order, anything between them."""
    return re.compile(".*?".join(re.escape(p) for p in parts), re.S)


def box_lines(text):
    return [line for line in text.split("\n") if line]


# Orca reads the dots of the caption "Результат...." as one word.
CAPTION_SPOKEN = "Результат троеточие"

# (what, how the check is set up, series, digits, what Orca says for the box, in order)
VERDICTS = [
    ("counterfeit", None, "аб", "5329119",
     ["тревога", CAPTION_SPOKEN, *box_lines(COUNTERFEIT_TEXT), "OK нажимаемая кнопка"]),
    ("not found", None, "ав", "476",
     ["тревога", CAPTION_SPOKEN, *box_lines(NOT_FOUND_TEXT), "OK нажимаемая кнопка"]),
    ("failure", "remove the working file", "аб", "5329119",
     [*box_lines(FAILURE_TEXT), "Да нажимаемая кнопка"]),
]


class WithOrca(E2ETest):
    """One Orca for all the scenarios of the class; every scenario starts its own program."""

    reader = None

    @classmethod
    def setUpClass(cls):
        if base.DESKTOP is not None:
            cls.reader = ScreenReader(base.DESKTOP).start()

    @classmethod
    def tearDownClass(cls):
        if cls.reader is not None:
            cls.reader.stop()
            cls.reader = None

    def start_heard(self):
        """Starts the program; returns it and what Orca said until it fell silent."""
        since = self.reader.mark()
        run = self.launch()
        self.reader.wait_said("Вводим две буковки", since, what="the series field's hint")
        return run, self.reader.settle(since)

    def say_after(self, action, expected, what=None):
        """Runs action() and waits until Orca has said `expected` (a text or a pattern) after
        it; returns all it said until it fell silent."""
        since = self.reader.mark()
        action()
        self.reader.wait_said(expected, since, what=what)
        return self.reader.settle(since)

    def keys(self, *names):
        return lambda: drive.keys(self.desktop, *names)

    def type_keys(self, text):
        """Types key by key, each key once Orca has echoed the one before, as a person who
        listens does."""
        for ch in text:
            self.say_after(lambda: drive.type_text(self.desktop, ch),
                           re.compile(r"(^|\s)%s(\s|$)" % re.escape(ch)), what="the key %r" % ch)


class Speech(WithOrca):
    def test_start_names_the_window_then_the_series_field_with_its_prompt_and_hint(self):
        _run, said = self.start_heard()
        self.assertRegex(said, in_order("Bankolt", "Введите номер:", "текст",
                                        "Вводим две буковки"))

    def test_typing_echoes_every_key_and_announces_the_digits_field(self):
        run, _ = self.start_heard()
        self.type_keys("а")
        said = self.say_after(lambda: drive.type_text(self.desktop, "б"),
                              "Вводим циферки", what="the digits field's hint")
        self.assertRegex(said, in_order("б", "Цифры текст", "Вводим циферки"))
        self.type_keys("5329119")
        self.assertEqual(a11y.text(run.digits), "5329119")
        self.assertEqual(a11y.text(run.series), "АБ")

    def test_each_verdict_is_spoken_in_full(self):
        for what, setup, letters, digits, spoken in VERDICTS:
            with self.subTest(what), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                if setup:
                    os.remove(run.program.working_file)
                run.type_number(letters, digits)
                said = self.say_after(self.keys("Return"), in_order(*spoken),
                                      what="the whole box")
                self.assertRegex(said, in_order(*spoken))
                run.wait_box()
