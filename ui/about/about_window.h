#pragma once

#include "ui/toolkit/frameless_window.h"

namespace toolkit {
class ClickableLabel;
}

// The About window: one picture, shown until it is clicked or Escape, Enter or Space is pressed.
// It knows nothing of the window that opened it; either way hides it and reports the dismissal
// through dismissed().
class AboutWindow : public toolkit::FramelessWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    toolkit::ClickableLabel* picture;

Q_SIGNALS:
    // The user clicked or keyed the window away; it is already hidden.
    void dismissed();

protected:
    void firstShown() override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void dismiss();
};
