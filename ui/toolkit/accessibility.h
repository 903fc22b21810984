#pragma once

class QWidget;

namespace toolkit {

// Makes our own controls readable through the desktop's accessibility interface: the gauge is
// a progress bar with a value, the pictures are graphics. Call once, after the application object
// exists.
void installAccessibility();

// Tells assistive technology that a control's value changed. Changes made while the program
// does not return to its event loop, or while the control's window is not active, are reported
// once, with the value at the end, when the window is active again.
void reportValueChange(QWidget* control);

} // namespace toolkit
