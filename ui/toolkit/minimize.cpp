#include "ui/toolkit/minimize.h"

#include "ui/toolkit/platform.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace toolkit {

namespace {

// Watches the main window: when the task list brings it back from the minimised state, the
// windows that were hidden with it come back too.
class MinimizeWatcher : public QObject {
    Q_OBJECT
public:
    explicit MinimizeWatcher(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {
        mainWindow->installEventFilter(this);
    }

    void minimize() {
        hidden_.clear();
        left_ = false;
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w != main_ && w->isVisible() && qobject_cast<QMenu*>(w) == nullptr) {
                hidden_.append(w);
                w->hide();
            }
        }
        main_->showMinimized();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != main_ || hidden_.isEmpty())
            return false;
        if (platformReportsMinimized()) {
            if (event->type() == QEvent::WindowStateChange && !main_->isMinimized())
                restore();
            return false;
        }
        // The platform takes the window back out of the minimised state at once, whether or not
        // the desktop hid it, so that state says nothing. A window the desktop hides loses the
        // activation, and the person who brings it back gives it back: that return is the
        // restore. An activation that comes before any loss (the desktop handing it over from the
        // About window just hidden) is not one.
        if (event->type() == QEvent::WindowDeactivate)
            left_ = true;
        else if (event->type() == QEvent::WindowActivate && left_)
            restore();
        return false;
    }

private:
    void restore() {
        // The windows hidden with the main window come back over it, as they were before.
        main_->raise();
        const auto windows = std::exchange(hidden_, {});
        for (const QPointer<QWidget>& w : windows) {
            if (w) {
                w->show();
                w->raise();
            }
        }
    }

    QWidget* main_;
    QList<QPointer<QWidget>> hidden_;
    // Since the request, the main window has lost the activation.
    bool left_ = false;
};

} // namespace

void minimize(QWidget* mainWindow) {
    auto* watcher = mainWindow->findChild<MinimizeWatcher*>(QString(), Qt::FindDirectChildrenOnly);
    if (watcher == nullptr)
        watcher = new MinimizeWatcher(mainWindow);
    watcher->minimize();
}

} // namespace toolkit

#include "minimize.moc"
