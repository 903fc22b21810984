#include "ui/toolkit/platform.h"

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
    return !isWayland();
}

bool platformReportsMinimized() {
    return !isWayland();
}

void emulatePlatform(const QString& name) {
    emulatedPlatform() = name;
}

} // namespace toolkit
