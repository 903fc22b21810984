"""A screen-reader user's program: every control named, and a whole check done through the
accessibility interface alone, with no screen picture and no pointer coordinates."""

import a11y
from base import CAPTION_RESULT, COUNTERFEIT_TEXT, E2ETest, lines
from util import wait_for

# role, accessible name, accessible description (the control's hint): the controls of the
# window as it starts; the result field joins them after a check
CONTROLS = [
    ("text", "Серия", "Вводим две буковки"),
    ("text", "Цифры", "Вводим циферки"),
    ("progress bar", "Прогресс", "Прогресс сверки с базой номеров"),
    ("push button", "OK", None),
    ("push button", "Очистить", None),
    ("push button", "О Программе", None),
    ("push button", "На Сайт", None),
    ("push button", "Справка", None),
    ("push button", "Свернуть", None),
    ("push button", "Выход", None),
]


def keyboard(text):
    """Types through the accessibility registry's own key synthesis."""
    a11y.Atspi.generate_keyboard_event(0, text, a11y.Atspi.KeySynthType.STRING)


def enter():
    a11y.Atspi.generate_keyboard_event(0xFF0D, None, a11y.Atspi.KeySynthType.SYM)


class ScreenReader(E2ETest):
    def test_every_control_has_a_name_a_role_and_its_hint(self):
        run = self.launch()
        for role, name, description in CONTROLS:
            with self.subTest(control=name):
                if role == "progress bar":
                    self.pending("gauge-value")
                acc = run.control(role, name)
                if description is not None:
                    self.assertEqual(acc.description, description)

    def test_series_field_is_labelled_by_the_prompt(self):
        run = self.launch()
        relations = run.series.getRelationSet()
        labels = [rel.getTarget(i).name for rel in relations
                  if rel.getRelationType() == a11y.pyatspi.RELATION_LABELLED_BY
                  for i in range(rel.getNTargets())]
        self.assertEqual([label.strip() for label in labels], ["Введите номер:"])

    def test_a_whole_check_without_eyes(self):
        run = self.launch()
        a11y.focus(run.series)
        wait_for(lambda: a11y.has_state(run.series, "focused"), what="the series focused")
        keyboard("аб")
        wait_for(lambda: a11y.has_state(run.digits, "focused"), what="the digits focused")
        self.assertEqual(a11y.text(run.series), "АБ")
        keyboard("5329119")
        wait_for(lambda: a11y.text(run.digits) == "5329119", what="the digits typed")
        enter()
        box = a11y.wait_box(run.app)
        self.assertEqual(a11y.role(box.acc), "alert")
        self.assertEqual(box.caption, CAPTION_RESULT)
        self.assertEqual(lines(box.text), COUNTERFEIT_TEXT)
        box.press("OK")
        wait_for(lambda: not a11y.boxes(run.app), what="the box to close")
        result = wait_for(lambda: a11y.find_all(run.app, "text", "Введенный номерок",
                                                showing=True), what="the result field")[0]
        self.assertEqual(a11y.text(result), "АБ5329119")
        self.assertTrue(result.description.startswith("Последний введенный номерок"))
        # The entry fields lie hidden beneath it, and out of the tree, until Clear.
        self.assertEqual(a11y.find_all(run.form, "text", "Серия"), [])
        self.assertEqual(a11y.find_all(run.form, "text", "Цифры"), [])
        wait_for(lambda: a11y.has_state(run.clear, "focused"), what="Clear to take the focus")
        with self.subTest("gauge"):
            self.pending("gauge-value")
            self.assertEqual(run.gauge_value(), 1)
