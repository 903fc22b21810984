#include "ui/toolkit/edit.h"

#include "check/cp1251.h"

#include <QKeyEvent>
#include <QValidator>

namespace toolkit {

namespace {

// Converts whatever enters the field, typed or pasted, to capitals.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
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
    if (value == text())
        Q_EMIT changed();
    else
        QLineEdit::setText(value);
}

void Edit::setReadOnly(bool on) {
    if (on == isReadOnly())
        return;
    const QCursor shape = cursor();
    QLineEdit::setReadOnly(on);
    setCursor(shape);
}

int Edit::characterCode(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return -1;
    default:
        break;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
        // Ctrl+letter by the key's own letter where the layout gives it, else by the control
        // character the platform produced, so Ctrl+V is 22 under a Cyrillic layout as well.
        if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
            return event->key() - Qt::Key_A + 1;
        if (text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 26)
            return text[0].unicode();
        return -1;
    }
    if (text.isEmpty() || !text[0].isPrint())
        return -1;
    const char32_t ch = text.toUcs4().value(0);
    const auto code = bankolt::cp1251Code(ch);
    return code ? *code : '?';
}

void Edit::keyPressEvent(QKeyEvent* event) {
    const int code = characterCode(event);
    if (code >= 0) {
        auto key = static_cast<quint8>(code);
        Q_EMIT keyPress(key);
    }
    QLineEdit::keyPressEvent(event);
}

void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

} // namespace toolkit
