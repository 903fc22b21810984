#pragma once

#include <QSystemTrayIcon>

namespace toolkit {

// The program's icon in the desktop's notification area, with a tooltip and nothing else: no
// menu, and clicks of any kind do nothing. It shows from its making until it is destroyed.
//
// Where the desktop has no notification area the icon simply does not appear. Qt keeps watching
// for one: when the area is created anew (its host restarted), Qt adds the icon to it again.
class TrayIcon : public QSystemTrayIcon {
    Q_OBJECT
public:
    TrayIcon(const QIcon& icon, const QString& toolTip, QObject* parent = nullptr);
};

} // namespace toolkit
