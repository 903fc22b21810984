// Windows has none of the X11 window properties: the calls do nothing, as they do on any
// platform that is not X11.
#include "ui/toolkit/x11.h"

#include <QString>

namespace toolkit::x11 {

void skipTaskList(QWindow*) {}

void nameDesktopEntry(QWindow*) {}

QString windowManagerName() {
    return {};
}

} // namespace toolkit::x11
