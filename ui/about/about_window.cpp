#include "ui/about/about_window.h"

#include "assets/pictures.h"
#include "ui/toolkit/controls.h"

#include <QCloseEvent>
#include <QKeyEvent>

AboutWindow::AboutWindow(QWidget* parent) : toolkit::FramelessWindow(parent) {
    setObjectName(QStringLiteral("aboutWindow"));
    // A window of its own that takes no place in the task list and is not kept above the main
    // window: activating the main window brings that one in front.
    setSkipTaskList(true);
    setFixedSize(349, 198);
    setCursor(pictures::dragCursor());
    // The window itself holds the keyboard focus while it is active: its keys close it, and a
    // screen reader, following the focus, reads what the picture says.
    setFocusPolicy(Qt::StrongFocus);
    // The words the picture shows, for whoever cannot read them there.
    const QString shownText =
        QStringLiteral("Программа способная определить подлинность купюры достоинством в 1000 "
                       "рублей. Обладая понятно интуитивным интерфейсом Вы быстро освоите "
                       "работу в программе!");
    setAccessibleName(QStringLiteral("О программе"));
    setAccessibleDescription(shownText);

    picture = new toolkit::ClickableLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Named, it is no decoration: the pointer on it hears what it says.
    picture->setAccessibleName(shownText);
    picture->setGeometry(0, 0, 349, 198);
    connect(picture, &toolkit::ClickableLabel::clicked, this, &AboutWindow::dismiss);
}

void AboutWindow::firstShown() {
    // Decoded when first needed, before the window's first paint: many runs never show it.
    picture->setPixmap(QPixmap::fromImage(pictures::about()));
}

void AboutWindow::changeEvent(QEvent* event) {
    // Qt gives an activated window the focus only through a control; this one has none.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && focusWidget() == nullptr)
        setFocus(Qt::ActiveWindowFocusReason);
    toolkit::FramelessWindow::changeEvent(event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // The keys that close a message box close this window too, as a click on its picture does.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        dismiss();
        return;
    default:
        break;
    }
    toolkit::FramelessWindow::keyPressEvent(event);
}

void AboutWindow::dismiss() {
    close();
    Q_EMIT dismissed();
}

void AboutWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides the window; it lives until the end of the run.
    event->accept();
}
