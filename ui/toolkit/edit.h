#pragma once

#include <QLineEdit>

namespace toolkit {

// A single-line edit field with the event order our windows rely on:
//  - keyPress(code) runs before the field handles a character key and sees its Windows-1251
//    code as typed (before any upper-case conversion). A read-only change made there applies
//    to that very key; the field then handles the unchanged key.
//    Character keys are the printable characters, Backspace (8), Enter (13), Escape (27) and
//    Ctrl+letter (1..26), whatever the keyboard layout. A character without a Windows-1251
//    code arrives as '?'.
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

    // The Windows-1251 code a key event stands for, or -1 when it is not a character key.
    static int characterCode(const QKeyEvent* event);

    // For screen readers, which otherwise read a number such as "АБ5329119" as a quantity: the
    // field's accessible description then ends with its text spelled out, character by
    // character.
    void setSpelledOut(bool on) { spelledOut_ = on; }
    // What a screen reader is told, without anything shown, when the field refuses a typed
    // character or Backspace; nothing when empty.
    void setRefusalNotice(const QString& notice) { refusalNotice_ = notice; }
    // The accessible description as it stands now: the hint, the spelled-out text, or for the
    // moment of a refusal the refusal notice.
    QString accessibleDescriptionNow() const;
    // Where the text is drawn, in the field's coordinates.
    QRect textArea() const;

Q_SIGNALS:
    void keyPress(quint8& key);
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void announceRefusal();

    bool spelledOut_ = false;
    QString refusalNotice_;
    QString announcing_;
    bool announcedOnce_ = false;
};

} // namespace toolkit
