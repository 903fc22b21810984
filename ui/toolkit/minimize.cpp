#include "ui/toolkit/minimize.h"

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
        if (watched == main_ && event->type() == QEvent::WindowStateChange && !main_->isMinimized() &&
            !hidden_.isEmpty()) {
            const auto windows = std::exchange(hidden_, {});
            for (const QPointer<QWidget>& w : windows) {
                if (w)
                    w->show();
            }
            main_->raise();
        }
        return false;
    }

private:
    QWidget* main_;
    QList<QPointer<QWidget>> hidden_;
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
