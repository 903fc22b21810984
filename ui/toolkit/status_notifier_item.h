#pragma once

#include <QDBusAbstractAdaptor>
#include <QIcon>
#include <QList>
#include <QString>

namespace toolkit {

// The program's icon as a StatusNotifierItem on the session bus: the tray of KDE, of GNOME's
// AppIndicator extension, of XFCE's panel and swaybar shows it. It has a tooltip and nothing
// else: no menu, and activations of any kind do nothing.
//
// It registers with the org.kde.StatusNotifierWatcher running when it is made; the owner
// makes a new one when a new watcher starts.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    // `id` names the program to the host, `title` is its readable name and the tooltip's text.
    StatusNotifierItem(const QIcon& icon, const QString& id, const QString& title, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // The bus name the item is known by, empty when it could not be published.
    QString serviceName() const { return service_; }

private:
    QString service_;
};

namespace detail {

// One picture of the icon: width, height and ARGB32 pixels in network byte order.
struct StatusIconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using StatusIconPixmaps = QList<StatusIconPixmap>;

// (icon name, pictures, title, text)
struct StatusToolTip {
    QString iconName;
    StatusIconPixmaps pixmaps;
    QString title;
    QString text;
};

// The org.kde.StatusNotifierItem interface of the item's object.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(toolkit::detail::StatusIconPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ iconName)
    Q_PROPERTY(toolkit::detail::StatusIconPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ iconName)
    Q_PROPERTY(toolkit::detail::StatusIconPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ iconName)
    Q_PROPERTY(toolkit::detail::StatusToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
public:
    StatusNotifierItemAdaptor(QObject* item, const QIcon& icon, const QString& id, const QString& title);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return id_; }
    QString title() const { return title_; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return {}; }
    StatusIconPixmaps iconPixmap() const { return pixmaps_; }
    StatusIconPixmaps noPixmaps() const { return {}; }
    StatusToolTip toolTip() const { return {QString(), {}, title_, QString()}; }
    bool itemIsMenu() const { return false; }

public Q_SLOTS:
    // Clicks, the context-menu request and the wheel over the icon: the icon does nothing.
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

Q_SIGNALS:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);

private:
    QString id_;
    QString title_;
    StatusIconPixmaps pixmaps_;
};

} // namespace detail

} // namespace toolkit

Q_DECLARE_METATYPE(toolkit::detail::StatusIconPixmap)
Q_DECLARE_METATYPE(toolkit::detail::StatusToolTip)
