#include "ui/toolkit/platform.h"

#include "ui/toolkit/x11.h"

#include <QFile>
#include <QGuiApplication>

#include <sys/stat.h>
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

// DISPLAY may name a server that has gone; only one that answers is worth choosing. Asked once:
// start-up asks twice, and a connection costs a round trip to the server.
bool xDisplayAnswers() {
    static const bool answers = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return false;
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        const bool connected = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        return connected;
    }();
    return answers;
}

// Where Wayland clients find the compositor: WAYLAND_DISPLAY (wayland-0 by default) in
// XDG_RUNTIME_DIR, unless it is an absolute path.
bool waylandSocketExists() {
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (!name.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        name = runtime + QLatin1Char('/') + name;
    }
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

bool preferX11() {
    if (qEnvironmentVariableIsSet(kPlatformVariable) || !xDisplayAnswers())
        return false;
    qputenv(kPlatformVariable, "xcb");
    return true;
}

bool findDisplay() {
    if (qEnvironmentVariableIsSet(kPlatformVariable) || xDisplayAnswers())
        return true;
    if (!waylandSocketExists())
        return false;
    qputenv(kPlatformVariable, "wayland");
    return true;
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
