"""The finished look on a real desktop: side buttons that light up under the pointer, and hints."""

import a11y
import drive
from base import E2ETest
from util import wait_for

# A point inside the web site button, clear of its caption.
SIDE_BUTTON_POINT = (412, 70)
SIDE_BUTTON_FACE = (200, 237, 255)


class Look(E2ETest):
    def test_side_button_face_fades_in_under_the_pointer_and_out_again(self):
        run = self.launch()
        run.wait_knows_its_place()
        x, y = run.point(SIDE_BUTTON_POINT)
        at_rest = drive.screen_pixel(self.desktop, x, y)
        self.assertFalse(drive.near(at_rest, SIDE_BUTTON_FACE), "at rest only the caption shows")
        self.shot("at-rest")

        drive.move_pointer(self.desktop, x, y)
        drive.move_pointer(self.desktop, x + 1, y + 1)
        wait_for(lambda: drive.near(drive.screen_pixel(self.desktop, x + 1, y + 1), SIDE_BUTTON_FACE),
                 what="the side button's face to show under the pointer")
        self.shot("side-button-under-pointer")

        ox, oy = run.point((250, 200))
        drive.move_pointer(self.desktop, ox, oy)
        drive.move_pointer(self.desktop, ox + 1, oy + 1)
        wait_for(lambda: drive.near(drive.screen_pixel(self.desktop, x + 1, y + 1), at_rest),
                 what="the side button's face to fade out again")

    def test_hint_shows_over_the_disabled_ok_button(self):
        run = self.launch()
        run.wait_knows_its_place()
        self.assertFalse(a11y.has_state(run.ok, "enabled"))
        x, y = run.point((100, 128))
        drive.move_pointer(self.desktop, x, y)
        drive.move_pointer(self.desktop, x + 1, y + 1)
        hint = wait_for(run.program.popups, what="the OK button's hint to show")[0]
        hx, hy, _, _ = hint.geometry()
        self.assertLess(abs(hx - x) + abs(hy - y), 120, "the hint shows at the pointer")
        wait_for(lambda: a11y.find_all(run.app, None, "Нажми и проверь!", showing=True),
                 what="the hint's text over AT-SPI")
        self.shot("hint")
