#pragma once

#include "ui/toolkit/skin_file.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QWidget;

namespace toolkit {

class SkinStyle;

// Chooses the skin once, when it is made, and sets its style on the windows it covers: those
// with a provider, and while a skin is in force every other window of the program as it shows
// (the About window, message boxes) and every pop-up menu. Its owner hands it to the providers
// and the hint manager.
class SkinManager : public QObject {
    Q_OBJECT
public:
    explicit SkinManager(QObject* parent = nullptr);
    ~SkinManager() override;

    // True while a skin is in force; false when none could be found.
    bool active() const { return skin_.has_value(); }
    // The skin in force; only valid while active().
    const Skin& skin() const { return *skin_; }
    QString skinName() const { return active() ? skin_->name() : QString(); }
    // The section of the skin in force, or null without a skin or without that section.
    const SkinSection* section(const QString& name) const;

    // Where the built-in skin is read from. An empty path (or one that does not read) leaves the
    // program without a skin, which tests use to see the stored look.
    static QString builtInSkinFile();
    static void setBuiltInSkinFile(const QString& path);
    // A folder of outside skins. When set, a file "<skins folder>/<name>.skin" replaces the
    // built-in skin for managers made afterwards. Unset by default: the program ships one look.
    static QString skinsFolder();
    static void setSkinsFolder(const QString& folder);
    static QString wantedSkinName() { return QStringLiteral("Topaz"); }

    // Sets the style on the window and on each control in it.
    void skinWindow(QWidget* window) const;
    void skinControl(QWidget* control) const;
    // The style the skin draws with (in its stored looks without a skin).
    SkinStyle* style() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void skinTopLevel(QWidget* window);

    std::optional<Skin> skin_;
    // Deleted with the manager.
    QPointer<SkinStyle> style_;
    // Windows skinned without settings of their own other than message boxes; while one of them
    // shows, a message box keeps the plain look.
    QList<QPointer<QWidget>> plainWindows_;
};

// Skins one window with the manager's style, with a skin or without one (the stored looks), now
// and for any control added to it later.
class SkinProvider : public QObject {
    Q_OBJECT
public:
    SkinProvider(QWidget* window, SkinManager* manager);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QPointer<SkinManager> manager_;
};

} // namespace toolkit
