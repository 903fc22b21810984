#pragma once

#include <QImage>
#include <QString>

// The program's pictures, drawn from shapes and lettering. Every function returns the finished
// picture at its final size; writing it into its file format is the caller's business.
namespace assetgen {

// The font files the pictures are lettered with.
struct FontFiles {
    QString script;    // the About text and the author's logo
    QString lettering; // the title
    QString serif;     // the banknote's printed texts
    QString serifBold; // the banknote's numerals
};

// The face of a banknote, 508 × 229. The main window lays its controls over it, so the areas under
// them are kept light and quiet.
QImage banknote(const FontFiles& fonts);

// "Bankolt v<version>" in black lettering on a transparent ground, 350 × 55. The alpha values are
// quantised to 0, 16, 32 … 240 and 255.
QImage title(const FontFiles& fonts);

// A light skull emblem on black, 48 × 48, fully opaque.
QImage skullIcon();

// A black glossy sphere on a grey tile, 48 × 48, fully opaque. (Qt reads a 24-bit icon without its
// mask, so transparent corners would show black there.)
QImage sphereIcon();

// A grey shaded arrow, 32 × 32, whose tip is the top-left pixel; only grey pixels, each either opaque
// or fully transparent.
QImage arrowPointer();

// The About picture, 350 × 200: the author's logo and a few lines about the program, on white.
QImage about(const FontFiles& fonts);

} // namespace assetgen
