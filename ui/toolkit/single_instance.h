#pragma once

#include <QObject>
#include <QString>

#include <string>

namespace toolkit {

// Keeps the program to one running copy. The first copy owns the application id on the session
// bus and answers org.freedesktop.Application's Activate there, as desktops and launchers expect
// of an application; a later copy asks it to come forward and ends. Every copy also locks the
// folder it works in, which is what keeps two copies apart where there is no session bus, or
// where two sessions share a folder.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        First,           // this is the only copy: go on
        ActivatedOther,  // the running copy was asked to come forward: end quietly
        OtherUnreachable // another copy runs but could not be reached: say so and end
    };

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // `applicationId` is a D-Bus name (its object path is derived from it); `folder` is the
    // folder the program writes its files in, as the file system's bytes.
    Claim claim(const QString& applicationId, const std::string& folder);

Q_SIGNALS:
    // Another copy was started: the user wants this one in front.
    void activationRequested();

private:
    int folderLock_ = -1;
};

} // namespace toolkit
