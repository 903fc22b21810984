#include "ui/toolkit/edit.h"

#include "ui/toolkit/accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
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
    return text.toUcs4().value(0);
}

void Edit::keyPressEvent(QKeyEvent* event) {
    if (const auto typed = character(event)) {
        Q_EMIT characterKey(*typed);
        // A character or Backspace that the filter turned away: the screen reader has echoed
        // the key, and would otherwise leave the user guessing why nothing changed.
        if (isReadOnly() && (*typed == U'\b' || *typed >= U' '))
            announceRefusal();
    }
    QLineEdit::keyPressEvent(event);
}

QString Edit::accessibleDescriptionNow() const {
    const QString hint = accessibleDescription().isEmpty() ? toolTip() : accessibleDescription();
    if (!spelledOut_ || text().isEmpty())
        return hint;
    QStringList characters;
    for (const QChar ch : text())
        characters << QString(ch);
    return hint + QStringLiteral(": ") + characters.join(u' ');
}

void Edit::announceRefusal() {
    if (!refusalNotice_.isEmpty())
        announce(this, refusalNotice_);
}

QRect Edit::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // QLineEdit keeps two pixels between its contents rectangle and the first character.
    constexpr int kHorizontalMargin = 2;
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

void Edit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

} // namespace toolkit
