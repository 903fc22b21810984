#include "ui/toolkit/tray_icon.h"

namespace toolkit {

TrayIcon::TrayIcon(const QIcon& icon, const QString& toolTip, QObject* parent)
    : QSystemTrayIcon(icon, parent) {
    setObjectName(QStringLiteral("trayIcon"));
    setToolTip(toolTip);
    show();
}

} // namespace toolkit
