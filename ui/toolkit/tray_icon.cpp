#include "ui/toolkit/tray_icon.h"

#include "ui/toolkit/status_notifier_item.h"
#include "ui/toolkit/x11.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace toolkit {

namespace {

QString statusWatcher() {
    return QStringLiteral("org.kde.StatusNotifierWatcher");
}

// Hosts list items by their Id: the program's name, the last part of its application id.
QString itemId() {
    return QCoreApplication::applicationName().section(u'.', -1);
}

} // namespace

TrayIcon::TrayIcon(const QIcon& icon, const QString& toolTip, QObject* parent)
    : QObject(parent), icon_(icon), toolTip_(toolTip) {
    setObjectName(QStringLiteral("trayIcon"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Qt's own tray icon asks once, when it is made, whether a watcher runs, and never again;
        // so the watcher is followed here, and the item is our own.
        statusWatch_ =
            new QDBusServiceWatcher(statusWatcher(), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(statusWatch_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& newOwner) {
                    statusHost_ = !newOwner.isEmpty();
                    // A new watcher knows nothing of items registered with the one before.
                    delete item_;
                    item_ = nullptr;
                    follow();
                });
        statusHost_ = bus.interface()->isServiceRegistered(statusWatcher());
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        xembedWatch_ = new x11::TrayHostWatch(this);
        connect(xembedWatch_, &x11::TrayHostWatch::changed, this, &TrayIcon::follow);
    }
    follow();
}

TrayIcon::~TrayIcon() {
    delete xembed_;
    delete item_;
}

TrayIcon::Host TrayIcon::host() const {
    if (item_ != nullptr)
        return Host::StatusNotifier;
    return xembed_ != nullptr ? Host::XEmbed : Host::None;
}

void TrayIcon::follow() {
    const bool xembedHost = xembedWatch_ != nullptr && xembedWatch_->present();
    if (statusHost_) {
        delete xembed_;
        xembed_ = nullptr;
        if (item_ == nullptr)
            item_ = new StatusNotifierItem(icon_, itemId(), toolTip_, this);
    } else if (xembedHost) {
        delete item_;
        item_ = nullptr;
        if (xembed_ == nullptr) {
            // Made only now that no watcher runs, Qt's icon settles on the X11 tray.
            xembed_ = new QSystemTrayIcon(icon_, this);
            xembed_->setObjectName(QStringLiteral("trayIcon"));
            xembed_->setToolTip(toolTip_);
            xembed_->show();
        }
    } else {
        delete item_;
        item_ = nullptr;
        delete xembed_;
        xembed_ = nullptr;
    }
}

} // namespace toolkit
