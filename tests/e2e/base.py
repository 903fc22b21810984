"""What every scenario shares: the desktop of the run, and a started program with its
windows and controls at hand."""

import contextlib
import os
import re
import unittest

import a11y
import drive
from drive import Program
from util import wait_for

DESKTOP = None  # set by run_e2e.py for the whole run
BINARY = None

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NUMBER_LIST = os.path.join(REPO, "assets", "1000.bas")

# Places inside the main window, relative to its top-left corner.
SIDE_BUTTONS = {  # caption (stripped) -> centre
    "О Программе": (454, 50),
    "На Сайт": (454, 78),
    "Справка": (454, 106),
    "Свернуть": (454, 134),
    "Выход": (454, 162),
}
BACKGROUND = (300, 200)     # bare banknote, below the title and left of the side buttons
TITLE_PICTURE = (200, 40)   # inside the title picture's box

APP_TITLE_BOX = re.escape(drive.APP_TITLE)
PROMPT = "Введите номер:"
RESULT_PROMPT = "Введенный номерок:"
CAPTION_RESULT = "Результат...."
CAPTION_FAILURE = "Ошибка"  # the desktop's title for an untitled error box
COUNTERFEIT_TEXT = ("У вас в руках ФАЛЬШИВКА - Звоните немедленно 02\n"
                    "Номерок скопирован в буфер обмена!")
NOT_FOUND_TEXT = ("Возможно купюра не фальшивая\n"
                  "За более подробной информацией обратитесь к разделу СПРАВКА")
FAILURE_TEXT = ("Приношу свои извинения за неудобство, в программе произошел сбой.\n"
                "Программа будет закрыта. Зайдите на сайт и скачайте новую версию.\n"
                "\"Да\" - зайти сейчас, \"Нет\" - Выход.")


def leave_users_read_only_file(program):
    """A file of the user's own under the working file's name, read-only: never replaced."""
    path = os.path.join(program.cwd, drive.WORKING_FILE)
    with open(path, "w") as f:
        f.write("notes\n")
    os.chmod(path, 0o444)
    return path


def lines(text):
    """Box texts join their lines with CR; compare them line by line whatever the joiner."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


class Run:
    """A started program whose main window is up: its X window and its accessible controls."""

    def __init__(self, program, window, app):
        self.program = program
        self.window = window
        self.app = app

    @property
    def desktop(self):
        return self.program.desktop

    @property
    def form(self):
        """The main window's accessible (message boxes are its siblings, not its children)."""
        return a11y.find(self.app, None, "Bankolt", depth=1)

    def control(self, role, name):
        return a11y.find(self.form, role, name)

    @property
    def series(self):
        return self.control("text", "Серия")

    @property
    def digits(self):
        return self.control("text", "Цифры")

    @property
    def result(self):
        return self.control("text", "Введенный номерок")

    @property
    def gauge(self):
        return self.control(None, "Прогресс")

    def gauge_value(self):
        gauge = self.gauge
        try:
            return a11y.value(gauge)
        except NotImplementedError:
            raise AssertionError("the gauge (role %r) offers no value over AT-SPI"
                                 % a11y.role(gauge)) from None

    @property
    def ok(self):
        return self.control("push button", "OK")

    @property
    def clear(self):
        return self.control("push button", "Очистить")

    def label_text(self):
        """The prompt label's caption, as shown."""
        labels = [a for a in a11y.find_all(self.app, "label")
                  if a.name and a.name.startswith(("Введ",))]
        assert len(labels) == 1, "expected one prompt label, found %r" % [a.name for a in labels]
        return labels[0].name

    def wait_knows_its_place(self):
        """Waits until the program places its window where the window manager shows it. A
        program that believes otherwise starts a drag from a wrong point, and tells a screen
        reader wrong places."""
        wait_for(lambda: a11y.extents(self.form) == self.window.geometry(),
                 what=lambda: "the program to see its window at %s (it sees %s)"
                 % (self.window.geometry(), a11y.extents(self.form)))

    def point(self, xy):
        return self.window.point(*xy)

    def click_at(self, xy, button=1):
        drive.click(self.desktop, *self.point(xy), button=button)

    def click_side_button(self, caption):
        self.click_at(SIDE_BUTTONS[caption])

    def open_about(self):
        """Clicks "О Программе" and returns the About window once it shows."""
        self.click_side_button("О Программе")
        others = wait_for(lambda: [w for w in self.program.windows()
                                   if w != self.window and drive.is_top_level(w)],
                          what="the About window to show")
        assert len(others) == 1, "one About window, not %r" % others
        return others[0]

    def type_number(self, letters, digits):
        """Types the series letters, waits for the digits field to take the focus, types the
        digits: what a cashier does, key by key."""
        drive.type_text(self.desktop, letters)
        if len(letters) == 2:
            wait_for(lambda: a11y.has_state(self.digits, "focused"),
                     what="the digits field to take the focus")
        if digits:
            drive.type_text(self.desktop, digits)
            wait_for(lambda: a11y.text(self.digits) == digits,
                     what="the digits field to hold %r" % digits)

    def wait_box(self, caption=None):
        """Waits for a message box, reads it over AT-SPI and waits until it is the active
        window: keys sent to a box before that are lost."""
        box = a11y.wait_box(self.app)
        if caption is not None:
            assert box.caption == caption, "box caption %r, expected %r" % (box.caption, caption)
        drive.wait_active(self.desktop, "^" + re.escape(box.caption))
        return box

    def no_box_left(self):
        wait_for(lambda: not a11y.boxes(self.app), what="the message box to close")


# Behaviour the program does not offer yet. Each entry skips, with its reason, only the checks
# that need it; remove the entry when the behaviour lands and those checks run again.
PENDING = {}


class E2ETest(unittest.TestCase):
    def pending(self, feature):
        if feature in PENDING:
            self.skipTest(PENDING[feature])

    @contextlib.contextmanager
    def fresh(self, cwd=None):
        """A started program that is ended when the block is left, also when a check in it
        failed: one table row never leaves its window on top of the next one's."""
        run = self.launch(cwd)
        try:
            yield run
        finally:
            run.program.kill()

    def setUp(self):
        if DESKTOP is None:
            self.skipTest("run through run_e2e.py, which provides the desktop")
        self.desktop = DESKTOP

    def program(self, cwd=None):
        """A program not yet started; it is ended (and waited for) when the test is over."""
        program = Program(self.desktop, BINARY, cwd)
        self.addCleanup(program.kill)
        return program

    def launch(self, cwd=None):
        """Starts the program and waits for its main window and its accessible tree."""
        program = self.program(cwd).start()
        return self.attach(program)

    def attach(self, program):
        window = program.main_window()
        app = a11y.application(program.pid)
        run = Run(program, window, app)
        # The program is ready for keys once its series field has the focus.
        wait_for(lambda: a11y.has_state(run.series, "focused"),
                 what="the series field to hold the focus at start")
        return run

    def shot(self, label):
        drive.screenshot(self.desktop, "%s-%s" % (self.id().split(".", 1)[-1], label))

    def assertFileGone(self, path):
        wait_for(lambda: not os.path.lexists(path), what="%s to be deleted" % path)

    def wait_exit(self, program):
        code = program.wait_exit()
        self.assertEqual(code, 0, "the program should end normally")
