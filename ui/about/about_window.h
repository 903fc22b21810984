#pragma once

#include "ui/toolkit/form.h"

namespace toolkit {
class Image;
}

// The About window: one picture, shown until it is clicked. It knows nothing of the window that
// opened it; a click hides it and reports the dismissal through dismissed().
class AboutWindow : public toolkit::Form {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);

    toolkit::Image* picture;

Q_SIGNALS:
    // The user clicked the picture away; the window is already hidden.
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void dismiss();
};
