// One copy at a time on Windows. The first copy of the session owns a named event and waits on
// it; a later copy sets it, which asks the first to come forward, and ends. Every copy also owns
// a mutex named after the folder it works in, which keeps two sessions that share a folder apart.
// The system closes both handles however the process ends, so a crash keeps no copy out.
#include "ui/toolkit/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QWinEventNotifier>

#include <windows.h>

namespace toolkit {

namespace {

// One SingleInstance per process: its handles live here, beside the Linux folder lock's slot.
HANDLE activationEvent = nullptr;
HANDLE folderMutex = nullptr;

std::wstring kernelObjectName(const QString& name) {
    return name.toStdWString();
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
    for (HANDLE* handle : {&activationEvent, &folderMutex}) {
        if (*handle != nullptr)
            CloseHandle(*handle);
        *handle = nullptr;
    }
}

SingleInstance::Claim SingleInstance::claim(const QString& applicationId, const std::string& folder) {
    // Local\ is this session's namespace: another user's copy is no concern of this one.
    const std::wstring eventName =
        kernelObjectName(QStringLiteral("Local\\") + applicationId + QStringLiteral(".activate"));
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, eventName.c_str());
    if (event != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        const bool asked = SetEvent(event) != 0;
        CloseHandle(event);
        return asked ? Claim::ActivatedOther : Claim::OtherUnreachable;
    }
    activationEvent = event;
    if (event != nullptr) {
        auto* notifier = new QWinEventNotifier(event, this);
        connect(notifier, &QWinEventNotifier::activated, this, [this] { Q_EMIT activationRequested(); });
    }

    // Global\ spans the sessions; the folder's name, as Windows compares it (without regard to
    // case), gives the mutex its name.
    const QString canonical = QDir::cleanPath(QString::fromStdString(folder)).toLower();
    const QByteArray digest =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex();
    const std::wstring mutexName = kernelObjectName(QStringLiteral("Global\\") + applicationId +
                                                    QStringLiteral(".folder.") + QString::fromLatin1(digest));
    folderMutex = CreateMutexW(nullptr, TRUE, mutexName.c_str());
    if (folderMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS)
        return Claim::OtherUnreachable;
    // A mutex that cannot be made keeps no copy out; writing the working file tells the user
    // what is wrong.
    return Claim::First;
}

} // namespace toolkit
