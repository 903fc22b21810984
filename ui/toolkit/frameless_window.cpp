#include "ui/toolkit/frameless_window.h"

#include "ui/toolkit/platform.h"
#include "ui/toolkit/x11.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

namespace toolkit {

FramelessWindow::FramelessWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Where the desktop draws no window translucent, the window draws its own translucency, for
    // which its surface needs an alpha channel; that is chosen when the platform window is
    // made, so here, before anything can make it.
    if (!platformHasWindowOpacity()) {
        setAttribute(Qt::WA_TranslucentBackground);
        // That also stops Qt painting the background; the window stays opaque, as anywhere else,
        // until it is made translucent.
        setAttribute(Qt::WA_NoSystemBackground, false);
    }
}

void FramelessWindow::setTranslucencyEnabled(bool on) {
    translucent_ = on;
    applyOpacity();
}

void FramelessWindow::setTranslucencyValue(int value) {
    alpha_ = std::clamp(value, 0, 255);
    applyOpacity();
}

void FramelessWindow::applyOpacity() {
    const qreal opacity = translucent_ ? alpha_ / 255.0 : 1.0;
    if (platformHasWindowOpacity()) {
        setWindowOpacity(opacity);
        return;
    }
    // Asking such a platform for window opacity only earns a warning. The form paints itself,
    // children and all, at that opacity onto its transparent surface instead, and the compositor
    // blends that with whatever lies behind, as it would blend a translucent window.
    if (opacity >= 1.0) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect;
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void FramelessWindow::setTaskListTitle(const QString& title) {
    taskListTitle_ = title;
    applyTaskListTitle();
}

void FramelessWindow::applyTaskListTitle() {
    // The platform window carries a title of its own once it exists; Qt sets it from the caption
    // when creating the window, so it is set again afterwards.
    if (QWindow* window = windowHandle(); window != nullptr && !taskListTitle_.isEmpty())
        window->setTitle(taskListTitle_);
}

void FramelessWindow::setVisible(bool visible) {
    // Placed before the platform window is created and mapped: a window moved only after it
    // exists may keep, in Qt's mind, the place it was created at while the desktop shows it
    // where it was moved to.
    if (visible && !placed_) {
        placed_ = true;
        // On one monitor, never across the seam between two.
        if (const QScreen* screen = placementScreen(owner_)) {
            const QRect monitor = screen->geometry();
            move(monitor.topLeft() + centredPosition(monitor.size(), size()));
        }
        if (owner_ != nullptr && !platformPlacesWindows()) {
            winId();
            if (QWindow* ownerWindow = owner_->windowHandle())
                windowHandle()->setTransientParent(ownerWindow);
        }
    }
    QWidget::setVisible(visible);
}

QPoint FramelessWindow::centredPosition(QSize monitor, QSize size) {
    return {std::max(0, (monitor.width() - size.width()) / 2),
            std::max(0, (monitor.height() - size.height()) / 2)};
}

QScreen* FramelessWindow::placementScreen(const QWidget* owner) {
    if (owner != nullptr && owner->screen() != nullptr)
        return owner->screen();
    if (QScreen* under = QGuiApplication::screenAt(QCursor::pos()))
        return under;
    return QGuiApplication::primaryScreen();
}

void FramelessWindow::showEvent(QShowEvent* event) {
    // Before the window is mapped, which happens right after this event.
    if (skipTaskList_)
        x11::skipTaskList(windowHandle());
    x11::nameDesktopEntry(windowHandle());
    applyTaskListTitle();
    if (!shownOnce_) {
        shownOnce_ = true;
        QWidget::showEvent(event);
        firstShown();
        return;
    }
    QWidget::showEvent(event);
}

bool FramelessWindow::forwardPress(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Only a press that a disabled control let through is handed on. One that an enabled control
    // left alone (the prompt's, the progress bar's) ends here, as anywhere in Qt; so does one that
    // comes back from the control it was handed to.
    const QWidget* hit = childAt(at);
    if (hit == nullptr || hit->isEnabled() || forwarding_)
        return false;
    const QScopedValueRollback<bool> forwarding(forwarding_, true);
    const auto controls = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Controls that never take the focus (pictures, labels, gauges, flat buttons) are the ones
    // drawn on the window's surface. Children are stacked in creation order, so the last one
    // holding the point is on top.
    for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
        QWidget* control = *it;
        if (control->focusPolicy() == Qt::NoFocus && control->isVisible() && control->isEnabled() &&
            control->geometry().contains(at)) {
            QMouseEvent forwarded(event->type(), control->mapFrom(this, event->position()),
                                  event->scenePosition(), event->globalPosition(), event->button(),
                                  event->buttons(), event->modifiers(), event->pointingDevice());
            QCoreApplication::sendEvent(control, &forwarded);
            return true;
        }
    }
    return false;
}

void FramelessWindow::mousePressEvent(QMouseEvent* event) {
    if (!forwardPress(event))
        QWidget::mousePressEvent(event);
}

void FramelessWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!forwardPress(event))
        QWidget::mouseDoubleClickEvent(event);
}

} // namespace toolkit
