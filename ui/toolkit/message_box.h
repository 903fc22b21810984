#pragma once

#include <QString>

class QWidget;

namespace toolkit {

enum class BoxButtons { Ok, YesNo };
enum class BoxIcon { None, Stop, Exclamation };
enum class BoxAnswer { Ok, Yes, No };

// A modal box for the whole program with the buttons "OK" or "Да"/"Нет". Returns when the user
// has answered; closing a Yes/No box any other way answers No.
// `owner` null means the box belongs to the application as a whole.
BoxAnswer messageBox(QWidget* owner, const QString& text, const QString& caption, BoxButtons buttons,
                     BoxIcon icon);

// A box owned by the active window (or the application when none is).
BoxAnswer activeWindowMessageBox(const QString& text, const QString& caption, BoxButtons buttons,
                                 BoxIcon icon);

// Shows an error that nothing handled: its message, a period appended when the message does not
// already end in punctuation, under the application title, with the stop icon and OK.
void showErrorBox(const QString& message);

} // namespace toolkit
