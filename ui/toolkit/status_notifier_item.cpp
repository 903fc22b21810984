#include "ui/toolkit/status_notifier_item.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>

namespace toolkit {

namespace detail {

// Found by argument-dependent lookup from the D-Bus type registration, so they live beside the
// types rather than in an unnamed namespace.
static const QDBusArgument& operator>>(const QDBusArgument& in, StatusIconPixmap& pixmap) {
    in.beginStructure();
    in >> pixmap.width >> pixmap.height >> pixmap.argb;
    in.endStructure();
    return in;
}

static QDBusArgument& operator<<(QDBusArgument& out, const StatusIconPixmap& pixmap) {
    out.beginStructure();
    out << pixmap.width << pixmap.height << pixmap.argb;
    out.endStructure();
    return out;
}

static const QDBusArgument& operator>>(const QDBusArgument& in, StatusToolTip& tip) {
    in.beginStructure();
    in >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    in.endStructure();
    return in;
}

static QDBusArgument& operator<<(QDBusArgument& out, const StatusToolTip& tip) {
    out.beginStructure();
    out << tip.iconName << tip.pixmaps << tip.title << tip.text;
    out.endStructure();
    return out;
}

namespace {

// Hosts pick the picture nearest the size they draw at; these cover panels from small to large.
constexpr int kPixmapSizes[] = {16, 22, 24, 32, 48};

StatusIconPixmaps pixmapsOf(const QIcon& icon) {
    StatusIconPixmaps pixmaps;
    for (int size : kPixmapSizes) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        StatusIconPixmap pixmap{image.width(), image.height(), {}};
        pixmap.argb.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

} // namespace

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(QObject* item, const QIcon& icon, const QString& id,
                                                     const QString& title)
    : QDBusAbstractAdaptor(item), id_(id), title_(title), pixmaps_(pixmapsOf(icon)) {}

void StatusNotifierItemAdaptor::Activate(int, int) {}
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}
void StatusNotifierItemAdaptor::ContextMenu(int, int) {}
void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

} // namespace detail

namespace {

QString itemPath() {
    return QStringLiteral("/StatusNotifierItem");
}

void registerTypes() {
    static const bool done = [] {
        qDBusRegisterMetaType<detail::StatusIconPixmap>();
        qDBusRegisterMetaType<detail::StatusIconPixmaps>();
        qDBusRegisterMetaType<detail::StatusToolTip>();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, const QString& id, const QString& title,
                                       QObject* parent)
    : QObject(parent) {
    registerTypes();
    new detail::StatusNotifierItemAdaptor(this, icon, id, title);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The name the StatusNotifierItem protocol suggests: unique per process and per item.
    static int serial = 0;
    const QString name = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(++serial);
    if (!bus.registerObject(itemPath(), this, QDBusConnection::ExportAdaptors))
        return;
    if (!bus.registerService(name)) {
        bus.unregisterObject(itemPath());
        return;
    }
    service_ = name;
    // Sent without waiting for the answer: a slow or stuck host never holds up the program.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisterStatusNotifierItem"));
    request << service_;
    bus.send(request);
}

StatusNotifierItem::~StatusNotifierItem() {
    if (service_.isEmpty())
        return;
    // Leaving the bus name is what tells the watcher the item has gone.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(service_);
    bus.unregisterObject(itemPath());
}

} // namespace toolkit
