#pragma once

#include <QClipboard>
#include <QLineEdit>

class QMenu;

#include <functional>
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
//  - Text that arrives by paste (keys, context menu, middle click) or drop keeps only the
//    characters setAccepted() lets through, before the length limit cuts it; the same rule
//    guards every other way in.
class FilteredLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FilteredLineEdit(QWidget* parent = nullptr);

    void setUpperCase(bool on);
    // Characters that may enter the field by any way; all of them when not set.
    void setAccepted(std::function<bool(char32_t)> accepts);

    // Hides QLineEdit::setText so that changed() also runs when the text stays the same.
    void setText(const QString& text);
    // Hides QLineEdit::setReadOnly, which would otherwise replace our pointer shape.
    void setReadOnly(bool on);

    // The character a key event stands for, or nothing when it is not a character key.
    static std::optional<char32_t> character(const QKeyEvent* event);
    // The Paste item of the field's standard context menu.
    static QAction* pasteAction(const QMenu* menu);

    // For screen readers, which otherwise read a number such as "АБ5329119" as a quantity: the
    // field's accessible description then ends with its text spelled out, character by
    // character.
    void setSpelledOut(bool on) { spelledOut_ = on; }
    // What a screen reader is told, without anything shown, when the field refuses a typed
    // character or Backspace; nothing when empty. The screen reader has echoed the key and
    // would otherwise leave the user guessing why nothing changed.
    void setRefusalNotice(const QString& notice) { refusalNotice_ = notice; }
    // A refusal the user can put right, a sighted user as much as one who listens: for the
    // refused characters `applies` picks out, refusalShown(notice) is emitted, for the window to
    // show the notice (and so tell a screen reader) in place of the one above.
    void setShownRefusal(std::function<bool(char32_t)> applies, const QString& notice) {
        shownRefusalApplies_ = std::move(applies);
        shownRefusal_ = notice;
    }
    // The accessible description: the hint, followed by the spelled-out text where asked for.
    QString accessibleDescriptionNow() const;
    // Where the text is drawn, in the field's coordinates.
    QRect textArea() const;

Q_SIGNALS:
    void characterKey(char32_t character);
    void changed();
    void refusalShown(const QString& notice);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString acceptedPart(const QString& text) const;
    void pasteFrom(QClipboard::Mode mode);
    void updateValidator();
    void announceRefusal(char32_t character);

    bool upperCase_ = false;
    std::function<bool(char32_t)> accepts_;
    bool spelledOut_ = false;
    QString refusalNotice_;
    std::function<bool(char32_t)> shownRefusalApplies_;
    QString shownRefusal_;
};

} // namespace toolkit
