#pragma once

class QString;
class QWidget;

namespace toolkit {

// Makes our own controls readable through the desktop's accessibility interface where Qt's own
// reporting falls short on Qt 6.4: the edit fields give their whole text in one attribute run, a
// window lists its controls and its open pop-up menu but neither its hidden controls nor its
// unnamed pictures, and a progress bar advanced in a loop is heard once, at its final value.
// Call once, after the application object exists.
void installAccessibility();

// Tells assistive technology that a control's value changed. Changes made while the program
// does not return to its event loop, or while the control's window is not active, are reported
// once, with the value at the end, when the window is active again.
void reportValueChange(QWidget* control);

// Tells assistive technology a short text about `context` (a screen reader speaks it as a
// notification); nothing shows on the screen.
void announce(QWidget* context, const QString& text);

} // namespace toolkit
