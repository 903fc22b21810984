#include "ui/toolkit/platform.h"

#include "ui/toolkit/x11.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

namespace toolkit {

namespace {

const char* const kPlatformVariable = "QT_QPA_PLATFORM";

QString& emulatedPlatform() {
    static QString name;
    return name;
}

bool isWayland() {
    const QString& emulated = emulatedPlatform();
    const QString name = emulated.isEmpty() ? QGuiApplication::platformName() : emulated;
    return name.startsWith(QLatin1String("wayland"));
}

} // namespace

bool preferX11() {
    if (qEnvironmentVariableIsSet(kPlatformVariable) || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    // DISPLAY may name a server that has gone; only one that answers is worth choosing.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answers)
        qputenv(kPlatformVariable, "xcb");
    return answers;
}

void forgetPreferredPlatform() {
    qunsetenv(kPlatformVariable);
}

bool platformPlacesWindows() {
    return !isWayland();
}

bool platformHasWindowOpacity() {
    if (isWayland())
        return false;
    if (!emulatedPlatform().isEmpty())
        return true;
    // Asked once: the answer decides how every form is made.
    static const bool drawn = windowManagerDrawsOpacity(x11::windowManagerName());
    return drawn;
}

bool windowManagerDrawsOpacity(const QString& name) {
    // The X11 window managers that Wayland compositors run for XWayland: wlroots' (sway and the
    // other compositors built on wlroots) and weston's. Both ignore the opacity property; under
    // them a window draws its own translucency, as on Wayland.
    return name != QLatin1String("wlroots wm") && name != QLatin1String("Weston WM");
}

bool platformReportsMinimized() {
    return !isWayland();
}

void emulatePlatform(const QString& name) {
    emulatedPlatform() = name;
}

} // namespace toolkit
