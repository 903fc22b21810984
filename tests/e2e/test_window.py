"""The windows on the desktop: moving, the About window's dimming, minimise and restore."""

import drive
from drive import OPAQUE
from base import BACKGROUND, TITLE_PICTURE, E2ETest
from util import still_true, wait_for

DIMMED = 0xA0A0A0A0  # 160 of 255, as the window manager's opacity property spells it


class Move(E2ETest):
    def test_drag_on_the_background_moves_the_window(self):
        run = self.launch()
        run.wait_knows_its_place()
        x0, y0 = run.window.position()
        start = run.point(BACKGROUND)
        drive.drag(self.desktop, start, (start[0] - 200, start[1] - 150))
        wait_for(lambda: run.window.position() == (x0 - 200, y0 - 150),
                 what=lambda: "the window to follow the pointer (now at %s)"
                 % (run.window.position(),))
        self.shot("moved")

    def test_drag_on_the_title_picture_does_not_move_it(self):
        run = self.launch()
        run.wait_knows_its_place()
        before = run.window.position()
        start = run.point(TITLE_PICTURE)
        drive.drag(self.desktop, start, (start[0] + 150, start[1] + 120))
        self.assertTrue(still_true(lambda: run.window.position() == before, duration=1.0),
                        "the window moved to %s" % (run.window.position(),))
        # The pointer is free again: a drag on the background still works afterwards.
        start = run.point(BACKGROUND)
        drive.drag(self.desktop, start, (start[0] + 100, start[1] + 50))
        wait_for(lambda: run.window.position() == (before[0] + 100, before[1] + 50),
                 what=lambda: "a later background drag to move the window (now at %s)"
                 % (run.window.position(),))


class About(E2ETest):
    def test_about_dims_the_main_window_and_a_click_on_its_picture_restores_it(self):
        run = self.launch()
        self.assertEqual(run.window.opacity(), OPAQUE, "opaque at start")
        about = run.open_about()
        wait_for(lambda: run.window.opacity() == DIMMED, what="the main window to dim")
        self.assertEqual(about.geometry(), (785, 441, 349, 198))
        self.assertEqual(about.opacity(), OPAQUE)
        self.shot("about")
        drive.click(self.desktop, *about.point(175, 100))
        wait_for(lambda: not about.is_viewable(), what="the About window to close")
        wait_for(lambda: run.window.opacity() == OPAQUE,
                 what="the main window to be opaque again")
        self.assertTrue(run.window.is_viewable())

    def test_minimise_and_restore_bring_both_windows_back(self):
        run = self.launch()
        about = run.open_about()
        wait_for(lambda: run.window.opacity() == DIMMED, what="the main window to dim")
        run.window.activate()  # the side buttons are on the main window, now in front
        run.window.wait_active()
        run.click_side_button("Свернуть")
        wait_for(run.window.is_minimised, what="the main window to be minimised")
        wait_for(lambda: not about.is_viewable(), what="the About window to leave the screen")
        self.shot("minimised")
        run.window.activate()  # what a task list does
        wait_for(run.window.is_viewable, what="the main window to come back")
        wait_for(about.is_viewable, what="the About window to come back")
        # Over the main window, as before: its white page shows, not the banknote.
        ax, ay, _, _ = about.geometry()
        wait_for(lambda: drive.near(drive.screen_pixel(self.desktop, ax + 20, ay + 20), (255, 255, 255)),
                 what="the About window to show over the main window")
        self.assertNotIn("_NET_WM_STATE_HIDDEN", run.window.net_states())
        self.assertEqual(run.window.opacity(), DIMMED, "still dimmed while About shows")
        self.assertEqual(run.window.geometry(), (705, 426, 509, 228))
