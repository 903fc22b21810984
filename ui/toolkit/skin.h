#pragma once

#include <QColor>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QMenu;
class QProxyStyle;
class QWidget;

namespace toolkit {

class Form;

// The look of one kind of element: a window ground, a push button, a side button, an edit
// field, the gauge, a hint, the icon strip of a pop-up menu.
struct SkinSection {
    QColor ground;       // the face at rest
    QColor groundEnd;    // when valid, the ground is a top-to-bottom gradient from `ground` to this
    QColor text;         // caption or text
    QColor hotGround;    // the face under the pointer
    QColor downGround;   // the face while pressed
    QColor grayText;     // text of a disabled control
    QColor border;       // the frame; invalid means no frame
    QColor bar;          // the filled part of a gauge
    int restAlpha = 255; // opacity of the face at rest, 0..255
    int hotAlpha = 255;  // opacity of the face under the pointer
    int fadeSteps = 0;   // steps between the two faces; 0 switches at once
    int borderWidth = 0; // pixels taken by the frame on each side
};

// A named set of sections, read from our own small text format:
//
//   name = Topaz (internal)
//   [BUTTON]
//   ground = 200, 237, 255
//   fade = 20
//
// Colours are "r, g, b"; "#" starts a comment line. Keys a section does not use are kept out of
// the file rather than ignored, so a typo is an error and not a silent default.
class Skin {
public:
    // Parses a skin; on a malformed line gives nothing and, if asked, says which line and why.
    static std::optional<Skin> parse(const QByteArray& data, QString* error = nullptr);
    // Reads and parses a skin file (resource paths too); nothing if it cannot.
    static std::optional<Skin> load(const QString& path);

    QString name() const { return name_; }
    // The section of that name, or null when the skin has none.
    const SkinSection* section(const QString& name) const;
    QStringList sectionNames() const { return sections_.keys(); }

private:
    QString name_;
    QMap<QString, SkinSection> sections_;
};

// The section a control takes unless its "skinSection" property names another: push buttons
// "BUTTON", side buttons "SPEEDBUTTON", edit fields "EDIT", gauges "GAUGE"; an empty string for
// everything else, which keeps its own look.
QString skinSectionOf(const QWidget* control);

// Chooses the skin once, when it is made, and draws with it every window of the program that
// has no provider of its own (the About window, message boxes) and every pop-up menu. The last
// manager made is the program's: providers and the hint manager ask it for the skin.
class SkinManager : public QObject {
    Q_OBJECT
public:
    explicit SkinManager(QObject* parent = nullptr);
    ~SkinManager() override;

    // The program's manager, or null before one is made.
    static SkinManager* current();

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

    // Applies a section to one control: palette, colours or painting, as its kind needs.
    void skinControl(QWidget* control, const QString& section) const;
    // The window ground and text, then each child by its own section.
    void skinWindow(QWidget* window, const QString& section) const;
    void skinMenu(QMenu* menu) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void skinTopLevel(QWidget* window);

    std::optional<Skin> skin_;
    QPointer<QProxyStyle> menuStyle_;
    // Windows skinned without settings of their own other than message boxes; while one of them
    // shows, a message box keeps the plain look.
    QList<QPointer<QWidget>> plainWindows_;
};

// Skins one window with a section of the manager's skin ("FORM" for our windows), now and for
// any control added to it later.
class SkinProvider : public QObject {
    Q_OBJECT
public:
    SkinProvider(QWidget* window, const QString& section, SkinManager* manager);

    QString section() const { return section_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QString section_;
    QPointer<SkinManager> manager_;
};

} // namespace toolkit
