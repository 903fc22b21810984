#include "ui/toolkit/filtered_line_edit.h"

#include "ui/toolkit/accessibility.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

namespace toolkit {

namespace {

// Whatever enters the field, by any way, loses the characters the field does not accept and
// may be converted to capitals. Paste and drop filter their text before this, so that the
// length limit counts only what is kept; this catches the ways that do not pass there.
class EntryValidator : public QValidator {
    Q_OBJECT

public:
    EntryValidator(bool upperCase, std::function<bool(char32_t)> accepts, QObject* parent)
        : QValidator(parent), upperCase_(upperCase), accepts_(std::move(accepts)) {}

    State validate(QString& input, int& position) const override {
        if (accepts_) {
            QString kept;
            int keptBeforeCursor = 0;
            int at = 0;
            for (const char32_t ch : input.toUcs4()) {
                const QString piece = QString::fromUcs4(&ch, 1);
                if (accepts_(ch)) {
                    kept += piece;
                    if (at < position)
                        keptBeforeCursor += int(piece.size());
                }
                at += int(piece.size());
            }
            input = kept;
            position = keptBeforeCursor;
        }
        if (upperCase_)
            input = input.toUpper();
        return Acceptable;
    }

private:
    bool upperCase_;
    std::function<bool(char32_t)> accepts_;
};

} // namespace

FilteredLineEdit::FilteredLineEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, &FilteredLineEdit::changed);
}

void FilteredLineEdit::setUpperCase(bool on) {
    upperCase_ = on;
    updateValidator();
}

void FilteredLineEdit::setAccepted(std::function<bool(char32_t)> accepts) {
    accepts_ = std::move(accepts);
    updateValidator();
}

void FilteredLineEdit::updateValidator() {
    const QValidator* old = validator();
    setValidator(upperCase_ || accepts_ ? new EntryValidator(upperCase_, accepts_, this) : nullptr);
    delete old;
}

QString FilteredLineEdit::acceptedPart(const QString& text) const {
    if (!accepts_)
        return text;
    QString kept;
    for (const char32_t ch : text.toUcs4()) {
        if (accepts_(ch))
            kept += QString::fromUcs4(&ch, 1);
    }
    return kept;
}

// Qt's own paste inserts the clipboard's text as it is and lets the length limit cut it
// first, so a leading blank could push a digit out; the text is filtered before it.
void FilteredLineEdit::pasteFrom(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    insert(acceptedPart(QGuiApplication::clipboard()->text(mode)));
}

void FilteredLineEdit::setText(const QString& value) {
    if (value == text())
        Q_EMIT changed();
    else
        QLineEdit::setText(value);
}

void FilteredLineEdit::setReadOnly(bool on) {
    if (on == isReadOnly())
        return;
    const QCursor shape = cursor();
    QLineEdit::setReadOnly(on);
    setCursor(shape);
}

std::optional<char32_t> FilteredLineEdit::character(const QKeyEvent* event) {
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

void FilteredLineEdit::keyPressEvent(QKeyEvent* event) {
    if (const auto typed = character(event)) {
        Q_EMIT characterKey(*typed);
        // A character or Backspace that the filter turned away: the screen reader has echoed
        // the key, and would otherwise leave the user guessing why nothing changed.
        if (isReadOnly() && (*typed == U'\b' || *typed >= U' '))
            announceRefusal(*typed);
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QString FilteredLineEdit::accessibleDescriptionNow() const {
    const QString hint = accessibleDescription().isEmpty() ? toolTip() : accessibleDescription();
    if (!spelledOut_ || text().isEmpty())
        return hint;
    QStringList characters;
    const QString shown = text();
    for (const QChar ch : shown)
        characters << QString(ch);
    return hint + QStringLiteral(": ") + characters.join(u' ');
}

void FilteredLineEdit::announceRefusal(char32_t character) {
    if (shownRefusalApplies_ && shownRefusalApplies_(character))
        Q_EMIT refusalShown(shownRefusal_);
    else if (!refusalNotice_.isEmpty())
        announce(this, refusalNotice_);
}

QRect FilteredLineEdit::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // QLineEdit keeps two pixels between its contents rectangle and the first character.
    constexpr int kHorizontalMargin = 2;
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

void FilteredLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (rect().contains(event->position().toPoint()))
            pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void FilteredLineEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // A copy, also when dragged from the field itself: nothing leaves the text by a drop.
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    insert(acceptedPart(event->mimeData()->text()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

QAction* FilteredLineEdit::pasteAction(const QMenu* menu) {
    // Qt names the standard menu's actions only by their (translated) texts.
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(paste))
            return action;
    }
    return nullptr;
}

void FilteredLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (QAction* paste = pasteAction(menu)) {
        paste->disconnect(this);
        connect(paste, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    // Qt gives the field back the keyboard when the menu closes without telling assistive
    // technology, which has followed the focus into the menu: it is told, so a screen reader says
    // where the user is again.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    });
    menu->popup(event->globalPos());
    // Opened from the keyboard, the menu starts on its first item that can be chosen, so that the
    // keyboard and a screen reader are inside the menu at once.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const auto actions = menu->actions();
        for (QAction* action : actions) {
            if (!action->isSeparator() && action->isEnabled()) {
                menu->setActiveAction(action);
                break;
            }
        }
    }
}

void FilteredLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
}

} // namespace toolkit

#include "filtered_line_edit.moc"
