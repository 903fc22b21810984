// The platform questions on Windows: there is one display, the desktop window manager places the
// windows the program asks to place, draws their opacity and reports them minimised.
#include "ui/toolkit/platform.h"

#include <QString>

namespace toolkit {

namespace {

QString& emulatedPlatform() {
    static QString name;
    return name;
}

bool emulatingWayland() {
    return emulatedPlatform().startsWith(QLatin1String("wayland"));
}

} // namespace

bool preferX11() {
    return false;
}

bool findDisplay() {
    return true;
}

void forgetPreferredPlatform() {}

bool platformPlacesWindows() {
    return !emulatingWayland();
}

bool platformHasWindowOpacity() {
    return !emulatingWayland();
}

bool windowManagerDrawsOpacity(const QString&) {
    return true;
}

bool platformReportsMinimized() {
    return !emulatingWayland();
}

void emulatePlatform(const QString& name) {
    emulatedPlatform() = name;
}

} // namespace toolkit
