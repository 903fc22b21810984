#pragma once

class QWindow;

namespace toolkit::x11 {

// Asks task lists to leave the window out (_NET_WM_STATE_SKIP_TASKBAR). Must run before the
// window is mapped: Qt merges the state it finds into the one it sets when mapping. Does nothing
// where the platform is not X11.
void skipTaskList(QWindow* window);

} // namespace toolkit::x11
