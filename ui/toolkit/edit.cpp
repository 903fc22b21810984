/*
 * Makes a line edit send changed() on every text replacement, even when the text stays the same.
 * Upper-casing is switched on by installing a validator. Each key event is turned into a
 * character, which is emitted as characterKey before the base class handles the key. The whole
 * text is selected when the focus arrives by any way other than the mouse.
 */
#include "ui/toolkit/edit.h"

#include <QKeyEvent>
#include <QValidator>

namespace toolkit {

namespace {

// Converts whatever enters the field, typed or pasted, to capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // Nothing is ever refused; the input is only converted in place.
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

Edit::Edit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &Edit::changed);
}

void Edit::setUpperCase(bool on) {
    setValidator(on ? new UpperCaseValidator(this) : nullptr);
}

void Edit::setText(const QString& value) {
    // The base class emits no textChanged for identical text, so changed() is emitted here
    // directly.
    if (value == text())
        Q_EMIT changed();
    else
        QLineEdit::setText(value);
}

void Edit::setReadOnly(bool on) {
    if (on == isReadOnly())
        return;
    // The cursor shape is saved first because QLineEdit::setReadOnly changes it.
    const QCursor shape = cursor();
    QLineEdit::setReadOnly(on);
    setCursor(shape);
}

std::optional<char32_t> Edit::character(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return U'\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Escape:
        return U'\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return std::nullopt;
    default:
        break;
    }
    const QString text = event->text();
    // Shift is masked out. Ctrl together with Alt skips both branches below, and Alt alone takes
    // the printable path.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        // Ctrl+letter by the key's own letter where the layout gives it, else by the control
        // character the platform produced, so Ctrl+V is 22 under a Cyrillic layout as well.
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return static_cast<char32_t>(event->key() - Qt::Key_A + 1);
        if (text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 26)
            return text[0].unicode();
        return std::nullopt;
    }
    if (text.isEmpty() || !text[0].isPrint())
        return std::nullopt;
    // toUcs4 joins a surrogate pair, so a character outside the BMP comes back whole.
    return text.toUcs4().value(0);
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (const auto typed = character(event))
        Q_EMIT characterKey(*typed);
    QLineEdit::keyPressEvent(event);
}

void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click keeps the caret where the click put it.
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

} // namespace toolkit
