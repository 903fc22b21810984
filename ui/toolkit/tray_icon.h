#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QDBusServiceWatcher;
class QSystemTrayIcon;

namespace toolkit {

class StatusNotifierItem;
namespace x11 {
class TrayHostWatch;
}

// The program's icon in the desktop's notification area, with a tooltip and nothing else: no
// menu, and clicks of any kind do nothing. It shows from its making until it is destroyed, in
// whichever tray the desktop runs: a StatusNotifierItem host (KDE, GNOME's AppIndicator
// extension, XFCE, swaybar) when one runs, else an X11 tray (XEmbed).
//
// Where the desktop has no tray, nothing is built and the icon waits: when a tray host starts
// later, or starts anew after a restart, the icon enters it.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    enum class Host { None, StatusNotifier, XEmbed };

    TrayIcon(const QIcon& icon, const QString& toolTip, QObject* parent = nullptr);
    ~TrayIcon() override;

    // The tray the icon is in now.
    Host host() const;
    QIcon icon() const { return icon_; }
    QString toolTip() const { return toolTip_; }

private:
    void follow();

    QIcon icon_;
    QString toolTip_;
    QDBusServiceWatcher* statusWatch_ = nullptr;
    bool statusHost_ = false;
    x11::TrayHostWatch* xembedWatch_ = nullptr;
    StatusNotifierItem* item_ = nullptr;
    QSystemTrayIcon* xembed_ = nullptr;
};

} // namespace toolkit
