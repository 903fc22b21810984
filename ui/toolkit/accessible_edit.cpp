/*
 * Gives each FilteredLineEdit an accessible interface that answers Qt's text and editable-text
 * queries straight from the field. Text, selection and caret are read from and written to the
 * field itself. Character boxes are measured with the field's font metrics inside its text area
 * and then mapped to screen coordinates. Every edit made through the interface goes through
 * replaceText, which sets the whole new text. accessibleEdit builds a fresh instance for the
 * factory on each call.
 */
#include "ui/toolkit/accessible_interfaces.h"
#include "ui/toolkit/filtered_line_edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace toolkit {

namespace {

// The text side of our edit field. Qt's own line-edit interface reports attribute runs of zero
// length; a screen reader that builds the line to speak from those runs drops characters (the
// last digit of a number, typically). This one reports the whole text as a single run.
class AccessibleEdit : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit AccessibleEdit(FilteredLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    // A screen reader reaches the text and editable-text sides only through this cast. Any other
    // type falls back to the widget's own interfaces, so without these two branches the field
    // would offer no text interface at all.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // readOnly and editable are always opposites, both taken from the field's current read-only
    // flag.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = edit()->isReadOnly();
        s.editable = !edit()->isReadOnly();
        s.selectableText = true;
        s.hasPopup = true; // the standard edit menu
        return s;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
            return edit()->text();
        case QAccessible::Description:
            return edit()->accessibleDescriptionNow();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Only Value writes to the field, and a read-only field drops it without notice. Other texts,
    // such as Name, go to the widget's own handling.
    void setText(QAccessible::Text t, const QString& value) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, value);
            return;
        }
        if (!edit()->isReadOnly())
            edit()->setText(value);
    }

    // Selection and caret.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // The field has at most one selection. Any other index, or no selected text, yields 0..0.
        // For example, "абвгд" with "вг" selected gives start 2 and end 4.
        if (selectionIndex != 0 || !edit()->hasSelectedText())
            return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + int(edit()->selectedText().size());
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0)
            edit()->deselect();
    }
    // Converts an end offset to the field's start-and-length form: 1..3 becomes setSelection(1,
    // 2).
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0)
            edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    // The text.
    QString text(int startOffset, int endOffset) const override {
        // A reversed range gives an empty string. mid clips an end beyond the text, so for "123"
        // the range 1..10 gives "23".
        if (startOffset > endOffset)
            return QString();
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(edit()->text().size()); }

    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run over the whole text: the field has one font and one colour throughout.
        const int count = characterCount();
        // Offset count is the position after the last character and is accepted, so "123" at
        // offset 3 reports the run 0..3. Anything outside 0..count reports -1..-1. The attribute
        // list itself is always empty.
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = count;
        return QString();
    }

    // Geometry, in screen coordinates.
    QRect characterRect(int offset) const override {
        const QString value = edit()->text();
        // The position after the last character has no box of its own.
        if (offset < 0 || offset >= value.size())
            return QRect();
        const QFontMetrics metrics(edit()->font());
        const QRect area = edit()->textArea();
        // The box's left edge is the text area's left plus the width of everything before the
        // offset. For "12" at offset 1, left is area.left() plus the advance of "1", and the width
        // is the advance of "2". Height always spans the whole text area.
        const int left = area.left() + metrics.horizontalAdvance(value.left(offset));
        const QRect box(left, area.top(), metrics.horizontalAdvance(value.at(offset)), area.height());
        return QRect(edit()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = edit()->mapFromGlobal(point);
        // A point outside the field gives -1. Otherwise the result is the caret position nearest
        // the point.
        if (!edit()->rect().contains(local))
            return -1;
        return edit()->cursorPositionAt(local);
    }
    // Scrolls by placing the caret at the end of the range, which a line edit keeps in view.
    void scrollToSubstring(int, int endIndex) override { edit()->setCursorPosition(endIndex); }

    // Editing: as typing or pasting would, so the read-only state is respected.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& value) override { replaceText(offset, offset, value); }
    void replaceText(int startOffset, int endOffset, const QString& value) override {
        if (edit()->isReadOnly() || startOffset < 0 || endOffset < startOffset)
            return;
        // For "12345", replaceText(1, 3, "x") gives "1x45". Insert and delete reach this same path
        // with an empty range or an empty value.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, value));
    }

private:
    FilteredLineEdit* edit() const { return static_cast<FilteredLineEdit*>(widget()); }
};

} // namespace

QAccessibleInterface* accessibleEdit(FilteredLineEdit* edit) {
    return new AccessibleEdit(edit);
}

} // namespace toolkit
