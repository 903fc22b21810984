"""A blind cashier checks a note with the Orca screen reader alone. What Orca says is read
from the speech it hands to speech-dispatcher (see screen_reader.py); Orca's debug log is kept
in the artifacts as a second record."""

import os
import re
import subprocess
import time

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

    def launch(self, cwd=None):
        # The cashier's desktop speaks Russian, as Orca does here: so does what Qt itself shows.
        program = self.program(cwd).start(LANG="ru_RU.UTF-8", LANGUAGE="ru")
        return self.attach(program)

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

    def point_at(self, run, xy, expected, what):
        """Moves the pointer onto a place of the window, as a hand does: if Orca's mouse review
        has not spoken after a few seconds (it acts on motion, and a busy desktop may swallow
        one move), the pointer moves on by a pixel. Returns what was said."""
        since = self.reader.mark()
        x, y = run.point(xy)
        deadline = time.monotonic() + 30
        nudge = 0
        while True:
            drive.move_pointer(self.desktop, x + nudge, y)
            try:
                self.reader.wait_said(expected, since, timeout=5, what=what)
                return self.reader.settle(since)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
            nudge = 1 - nudge

    def keys(self, *names):
        return lambda: drive.keys(self.desktop, *names)

    def type_keys(self, text):
        """Types key by key, each key once Orca has echoed the one before, as a person who
        listens does."""
        for ch in text:
            self.say_after(lambda: drive.type_text(self.desktop, ch),
                           re.compile(r"(^|\s)%s(\s|$)" % re.escape(ch)), what="the key %r" % ch)


# (series, digits, the gauge's last value as Orca says it)
CHECKED = [
    ("аб", "5329119", "1 процент"),    # counterfeit, found on the first line
    ("ав", "476", "100 процентов"),    # not found: every line read
]

# (field, how to get there, key, the notice): keys the entry refuses, and what Orca then says
REFUSED = [
    ("series", None, "b", "Не принято. Только русские буквы"),         # a Latin letter
    ("series", None, "1", "Не принято. Только русские буквы"),         # a digit
    ("series", None, "BackSpace", "Не принято. Только русские буквы"),
    ("digits", "аб", "x", "Не принято. Только цифры"),
    ("digits", "аб", "Cyrillic_be", "Не принято. Только цифры"),
]

# A capital is a Russian letter typed the wrong way: the notice says how to type it, and shows.
CAPITAL_NOTICE = "Не принято. Нужны строчные буквы: выключите Caps Lock и не держите Shift"

# The fields' edit menu, as Qt's Russian translation names its items.
EDIT_ITEMS = re.compile("Отменить|Повторить|Вырезать|Копировать|Вставить|Удалить|Выделить вс")

# What the About picture says, as its description.
ABOUT_TEXT = ("Программа способная определить подлинность купюры достоинством в 1000 рублей. "
              "Обладая понятно интуитивным интерфейсом Вы быстро освоите работу в программе!")

# The side buttons' hints, top to bottom.
SIDE_HINTS = ["О Программе", "Перейти на сайт", "Показать справку", "Свернуть приложение",
              "Выйти из программы"]

# (Down presses from the first item, the item's name, what the command does)
MENU = [
    (0, "О программе", "about"),
    (1, "Справка", "help"),
    (2, "На сайт", "web site"),
    (3, "Свернуть", "minimise"),
    (4, "Выход", "exit"),  # the separator is skipped
]


class CashierWithOrca(WithOrca):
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

    def check_and_acknowledge(self, run, letters, digits):
        """Types the number, presses Enter, waits for the box to be spoken and acknowledges it
        with Enter; returns what Orca said from Enter to the box, and after the box."""
        run.type_number(letters, digits)
        during = self.say_after(self.keys("Return"), "нажимаемая кнопка",
                                what="the box and its button")
        run.wait_box()
        after = self.say_after(self.keys("Return"), "Очистка полей ввода",
                               what="Clear, which takes the focus")
        wait_for(lambda: a11y.has_state(run.clear, "focused"), what="Clear to take the focus")
        return during, after

    def test_after_a_check_the_result_field_is_next_and_the_number_is_spoken_whole(self):
        for letters, digits, _gauge in CHECKED:
            number = (letters + digits).upper()
            with self.subTest(number), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                self.check_and_acknowledge(run, letters, digits)
                # The entry fields lie hidden beneath it: Tab from Clear goes straight to it.
                result = self.say_after(self.keys("Tab"), "Последний введенный номерок")
                self.assertNotRegex(result, "Серия|Цифры|Вводим")
                self.assertRegex(result, in_order("Введенный номерок", "текст", number))
                # Every time the number is read, it is read whole, its last digit included ...
                for spoken in re.findall(re.escape(number[:-1]) + r"\w*", result):
                    self.assertEqual(spoken, number, "the number was cut short: %r" % result)
                # ... and once character by character, so it is never taken for a quantity.
                self.assertIn(" ".join(number), result)

    def test_the_gauge_is_heard_once_after_the_verdict_with_its_final_value(self):
        for letters, digits, gauge in CHECKED:
            with self.subTest(letters + digits), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                during, after = self.check_and_acknowledge(run, letters, digits)
                self.assertNotIn("процент", during, "the gauge spoken with the verdict")
                said = self.reader.settle(0)
                heard = said[said.rindex("Очистка полей ввода"):]
                self.assertEqual(re.findall(r"\d+ процент\w*", heard), [gauge])

    def test_clear_announces_the_series_field_it_moves_to(self):
        run, _ = self.start_heard()
        self.check_and_acknowledge(run, "аб", "5329119")
        said = self.say_after(self.keys("space"), "Вводим две буковки",
                              what="the series field announced")
        self.assertRegex(said, in_order("Введите номер:", "текст", "Вводим две буковки"))
        self.assertTrue(a11y.has_state(run.series, "focused"))

    def test_a_refused_key_is_reported_and_nothing_shows(self):
        for field, before, key, notice in REFUSED:
            with self.subTest(field=field, key=key), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                if before:
                    run.type_number(before, "")
                    self.reader.wait_said("Вводим циферки", 0)
                acc = run.series if field == "series" else run.digits
                text_before = a11y.text(acc)
                windows_before = run.program.popups()
                said = self.say_after(self.keys(key), notice, what="the notice %r" % notice)
                self.assertIn("уведомление " + notice, said)
                self.assertEqual(a11y.text(acc), text_before)
                self.assertEqual(run.program.popups(), windows_before)
                # Twice in a row is told twice.
                said = self.say_after(self.keys(key), notice, what="the notice again")
                self.assertIn(notice, said)

    def test_pointing_at_each_side_button_and_the_gauge_speaks_name_and_hint_or_value(self):
        run, _ = self.start_heard()
        for (caption, xy), hint in zip(base.SIDE_BUTTONS.items(), SIDE_HINTS):
            with self.subTest(caption):
                # A hint that repeats the name is not said twice.
                spoken = [caption, "нажимаемая кнопка"] + ([hint] if hint != caption else [])
                said = self.point_at(run, xy, in_order(*spoken), "the button under the pointer")
                self.assertNotIn("изображение", said)
        # The gauge gives its name with its value.
        said = self.point_at(run, (60, 148), "Прогресс", "the gauge under the pointer")
        self.assertIn("Прогресс 0 процентов", said)
        # The bare banknote and the title are pictures only: nothing to say there.
        for place in (base.BACKGROUND, base.TITLE_PICTURE):
            since = self.reader.mark()
            drive.move_pointer(self.desktop, *run.point(place))
            self.assertNotIn("изображение", self.reader.settle(since))

    def test_every_menu_command_is_reached_by_keyboard_and_spoken(self):
        # From Clear by the menu key, and from the series field, where the focus starts and the
        # menu key opens the edit menu, by F10.
        for route in ("Menu", "F10"):
            for downs, name, command in MENU:
                with self.subTest(command, route=route), self.fresh() as run:
                    self.reader.wait_said("Вводим две буковки", 0)
                    if route == "Menu":
                        self.say_after(self.keys("shift+Tab"), "Очистка полей ввода",
                                       what="Clear focused")
                    self.run_menu_command(run, route, downs, name, command)

    def run_menu_command(self, run, key, downs, name, command):
        """Opens the commands with `key`, walks down to the item and runs it."""
        # The menu opens on its first item, which is spoken at once.
        said = self.say_after(self.keys(key), "О программе", what="the first item")
        for _ in range(downs):
            said = self.say_after(self.keys("Down"), re.compile(r"\S"), what="an item")
        self.assertIn(name, said)
        # Where am I: the item's place in the menu.
        where = self.say_after(self.keys("KP_Enter"), re.compile(r"\d+ в 5"),
                               what="the item's position")
        self.assertIn("%d в 5" % (downs + 1), where)
        self.assertIn(name, where)
        opened = len(self.desktop.opened())
        drive.keys(self.desktop, "Return")
        self.assert_command_done(run, command, opened)

    def watch_window_deactivations(self):
        """Starts recording the window deactivations the accessibility bus carries, as Orca
        receives them; returns the file they are written to."""
        bus = re.search(r'"(.*)"', self.desktop.run(["xprop", "-root", "AT_SPI_BUS"]).stdout).group(1)
        path = os.path.join(self.desktop.logs, "window-deactivations.log")
        out = open(path, "w")
        self.addCleanup(out.close)
        monitor = subprocess.Popen(
            ["dbus-monitor", "--address", bus,
             "type='signal',interface='org.a11y.atspi.Event.Window',member='Deactivate'"],
            stdout=out, stderr=subprocess.STDOUT)
        self.addCleanup(monitor.wait)
        self.addCleanup(monitor.terminate)
        wait_for(lambda: os.path.getsize(path) > 0, what="dbus-monitor to start")
        return path

    def test_minimise_and_restore_are_told(self):
        run, _ = self.start_heard()
        deactivations = self.watch_window_deactivations()
        self.say_after(self.keys("F10"), "О программе", what="the menu")
        for _ in range(3):
            self.say_after(self.keys("Down"), re.compile(r"\S"), what="an item")
        drive.keys(self.desktop, "Return")
        wait_for(run.window.is_minimised, what="the window to be minimised")
        # The main window's loss of activation reaches Orca as an ordinary window's does, named
        # by the window's title: Orca stops speaking about the window and lets go of its
        # control. (It says nothing then; a desktop speaks the window that gets the focus
        # next.) A window known by another name, or none, it would not take for its own.

        def carried():
            with open(deactivations) as f:
                return f.read()
        wait_for(lambda: re.search(r'variant\s+string "Bankolt"', carried()),
                 what=lambda: "the main window's deactivation, named (the bus carried %r)"
                 % carried()[-600:])
        # Back from the task list, the control the keyboard is on is told (the window's name
        # before it only when Orca takes the activation before the focus).
        self.say_after(run.window.activate, "Введите номер", what="the restored window")

    def test_the_edit_menu_stays_on_the_menu_key_in_a_field(self):
        run, _ = self.start_heard()
        # A letter in the field, so that the edit menu has something to offer.
        self.type_keys("а")
        for key in ("Menu", "shift+F10"):
            with self.subTest(key):
                # In Russian, opened on its first item that can be chosen.
                said = self.say_after(self.keys(key), EDIT_ITEMS,
                                      what="the edit menu")
                self.assertNotIn("О программе", said)
                self.assertNotRegex(said, "Undo|Select")
                self.say_after(self.keys("Escape"), "Вводим две буковки",
                               what="back in the series field")
                self.assertTrue(a11y.has_state(run.series, "focused"))

    def open_about_from_the_keyboard(self, run):
        """Opens About by F10 and Enter; returns its X window and what Orca said."""
        self.say_after(self.keys("F10"), "О программе", what="the menu's first item")
        said = self.say_after(self.keys("Return"), "освоите работу в программе",
                              what="the About window's text")
        about = wait_for(lambda: [w for w in run.program.windows()
                                  if w != run.window and drive.is_top_level(w)],
                         what="the About window")[0]
        about.wait_active()
        return about, said

    def test_about_is_announced_and_its_keys_close_it(self):
        for key in ("Escape", "Return", "space"):
            with self.subTest(key), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                about, said = self.open_about_from_the_keyboard(run)
                # Its name, then what its picture says; never the control it covers.
                self.assertRegex(said, in_order("О программе", *ABOUT_TEXT.split(". ")))
                self.assertNotIn("Вводим две буковки", said[said.rindex("О программе"):])
                said = self.say_after(self.keys(key), "Вводим две буковки",
                                      what="the focus back in the field")
                wait_for(lambda: not about.is_viewable(), what="About to close")
                wait_for(lambda: run.window.opacity() == drive.OPAQUE,
                         what="the main window opaque again")
                run.window.wait_active()
                self.assertTrue(a11y.has_state(run.series, "focused"))

    def test_after_a_check_only_the_result_field_is_heard_where_it_lies(self):
        run, _ = self.start_heard()
        self.check_and_acknowledge(run, "ав", "476")
        # Tab from the result field goes back to Clear (OK is disabled), never into the entry
        # fields beneath it ...
        self.say_after(self.keys("Tab"), "Последний введенный номерок")
        said = self.say_after(self.keys("Tab"), "Очистка полей ввода", what="Clear again")
        self.assertNotRegex(said, "Серия|Цифры|Вводим")
        # ... and the pointer on it hears it alone, wherever on it the pointer rests.
        for xy in ((20, 106), (90, 106)):  # over the series, then over the digits
            said = self.point_at(run, xy, "Введенный номерок", "the result field")
            self.assertNotRegex(said, "Серия|Цифры")
            drive.move_pointer(self.desktop, *run.point(base.BACKGROUND))
            self.reader.settle(self.reader.mark())

    def test_a_capital_letter_says_how_to_type_it_and_shows_it(self):
        for key in ("shift+Cyrillic_ef", "Cyrillic_EF"):
            with self.subTest(key), self.fresh() as run:
                self.reader.wait_said("Вводим две буковки", 0)
                windows_before = run.program.popups()
                said = self.say_after(self.keys(key), CAPITAL_NOTICE, what="the capital's notice")
                self.assertIn("уведомление " + CAPITAL_NOTICE, said)
                self.assertNotIn("Только русские буквы", said)
                self.assertEqual(a11y.text(run.series), "")
                # Shown as a hint below the field, for the eyes too.
                notice = wait_for(lambda: [w for w in run.program.popups()
                                           if w not in windows_before],
                                  what="the notice on screen")[0]
                field_x, field_y, _, field_h = a11y.extents(run.series)
                x, y, _, _ = notice.geometry()
                self.assertTrue(0 <= y - (field_y + field_h) < 10 and abs(x - field_x) < 10,
                                "the notice at %d,%d, the field at %r"
                                % (x, y, a11y.extents(run.series)))
                self.shot("capital-notice")
                # The letter typed as it should be goes in, and the notice goes away.
                self.type_keys("ф")
                wait_for(lambda: a11y.text(run.series) == "Ф", what="the letter to enter")
                wait_for(lambda: not notice.is_viewable(), what="the notice to go")

    def assert_command_done(self, run, command, opened_before):
        if command == "about":
            wait_for(lambda: [w for w in run.program.windows()
                              if w != run.window and drive.is_top_level(w)],
                     what="the About window")
        elif command in ("help", "web site"):
            expected = "help.htm" if command == "help" else "http"
            wait_for(lambda: any(expected in o for o in self.desktop.opened()[opened_before:]),
                     what="the %s to be opened" % command)
        elif command == "minimise":
            wait_for(run.window.is_minimised, what="the window to be minimised")
        else:
            self.wait_exit(run.program)
