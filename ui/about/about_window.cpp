#include "ui/about/about_window.h"

#include "assets/pictures.h"
#include "ui/toolkit/controls.h"

#include <QCloseEvent>

AboutWindow::AboutWindow(QWidget* parent) : toolkit::Form(parent) {
    setObjectName(QStringLiteral("aboutWindow"));
    // A window of its own that takes no place in the task list and is not kept above the main
    // window: activating the main window brings that one in front.
    setSkipTaskList(true);
    setFixedSize(349, 198);
    setCursor(pictures::dragCursor());

    picture = new toolkit::Image(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setGeometry(0, 0, 349, 198);
    picture->setPicture(pictures::about());
    connect(picture, &toolkit::Image::clicked, this, &AboutWindow::dismiss);
}

void AboutWindow::dismiss() {
    close();
    Q_EMIT dismissed();
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; it lives until the end of the run.
    event->accept();
}
