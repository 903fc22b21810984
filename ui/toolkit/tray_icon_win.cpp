// The tray icon on Windows: the taskbar's notification area is always there, and Qt's own icon
// sits in it. Explorer restarting is Qt's to follow (it re-adds its icons on TaskbarCreated).
#include "ui/toolkit/tray_icon.h"

#include <QSystemTrayIcon>

namespace toolkit {

TrayIcon::TrayIcon(const QIcon& icon, const QString& toolTip, QObject* parent)
    : QObject(parent), icon_(icon), toolTip_(toolTip) {
    setObjectName(QStringLiteral("trayIcon"));
    follow();
}

TrayIcon::~TrayIcon() {
    delete xembed_;
}

// Qt's own icon, as in an X11 tray: the Host value the tests know it by.
TrayIcon::Host TrayIcon::host() const {
    return xembed_ != nullptr ? Host::XEmbed : Host::None;
}

void TrayIcon::follow() {
    if (xembed_ != nullptr || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    xembed_ = new QSystemTrayIcon(icon_, this);
    xembed_->setObjectName(QStringLiteral("trayIcon"));
    xembed_->setToolTip(toolTip_);
    xembed_->show();
}

} // namespace toolkit
