#pragma once

#include <QLineEdit>

#include <optional>

namespace toolkit {

// A single-line edit field with the event order our windows rely on:
//  - characterKey(character) runs before the field handles a character key and sees the
//    character as typed (before any upper-case conversion). A read-only change made there
//    applies to that very key; the field then handles the unchanged key.
//    Character keys are the printable characters, Backspace (U+0008), Enter (U+000D), Escape
//    (U+001B) and Ctrl+letter (U+0001..U+001A), whatever the keyboard layout.
//  - changed() runs on every replacement of the text, also when the program empties a field
//    that is already empty.
//  - The whole text is selected when the field gets the focus from the keyboard or the
//    program, not from a mouse click.
//  - While read-only the user cannot change the text in any way; copying still works.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent = nullptr);

    void setUpperCase(bool on);

    // Hides QLineEdit::setText so that changed() also runs when the text stays the same.
    void setText(const QString& text);
    // Hides QLineEdit::setReadOnly, which would otherwise replace our pointer shape.
    void setReadOnly(bool on);

    // The character a key event stands for, or nothing when it is not a character key.
    static std::optional<char32_t> character(const QKeyEvent* event);

Q_SIGNALS:
    void characterKey(char32_t character);
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace toolkit
