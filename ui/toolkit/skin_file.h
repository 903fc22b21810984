#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace toolkit {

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

} // namespace toolkit
