#include "ui/toolkit/single_instance.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace toolkit {

namespace {

// The bus waits this long for a running copy to answer; one that takes longer is stuck (a
// debugger, a stopped process), and the user is better told so than kept waiting.
constexpr int kActivateTimeoutMs = 5000;

QString objectPathOf(const QString& applicationId) {
    QString path = QLatin1Char('/') + applicationId;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    path.replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

} // namespace

// The part of org.freedesktop.Application a copy started again needs: Activate brings the
// program forward. Open and ActivateAction have nothing to act on here and do the same.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(SingleInstance* owner) : QDBusAbstractAdaptor(owner), owner_(owner) {}

public Q_SLOTS:
    void Activate(const QVariantMap&) { Q_EMIT owner_->activationRequested(); }
    void Open(const QStringList&, const QVariantMap&) { Q_EMIT owner_->activationRequested(); }
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {
        Q_EMIT owner_->activationRequested();
    }

private:
    SingleInstance* owner_;
};

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    if (folderLock_ >= 0)
        ::close(folderLock_);
}

SingleInstance::Claim SingleInstance::claim(const QString& applicationId, const std::string& folder) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        new ApplicationAdaptor(this);
        bus.registerObject(objectPathOf(applicationId), this);
        const auto reply =
            bus.interface()->registerService(applicationId, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceNotRegistered) {
            QDBusMessage activate = QDBusMessage::createMethodCall(
                applicationId, objectPathOf(applicationId), QStringLiteral("org.freedesktop.Application"),
                QStringLiteral("Activate"));
            activate << QVariantMap();
            const QDBusMessage answer = bus.call(activate, QDBus::Block, kActivateTimeoutMs);
            return answer.type() == QDBusMessage::ReplyMessage ? Claim::ActivatedOther
                                                               : Claim::OtherUnreachable;
        }
    }

    // The lock lives as long as this process: the kernel drops it however the process ends, so
    // a crash leaves nothing that could keep the next start out.
    folderLock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderLock_ >= 0 && ::flock(folderLock_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return Claim::OtherUnreachable;
    // A folder that cannot be opened or locked (a file system without locks) keeps no copy
    // out; writing the working file there tells the user what is wrong.
    return Claim::First;
}

} // namespace toolkit

#include "single_instance.moc"
