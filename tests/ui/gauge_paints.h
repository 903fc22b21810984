#pragma once

#include "ui/toolkit/controls.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QObject>

// Records the value a gauge shows each time it is painted, and the value it showed at the moment
// the first message box was shown: before the box's own event loop could paint anything.
class GaugePaints : public QObject {
    Q_OBJECT
public:
    // One filter on the whole application sees the gauge's paints and every box's showing.
    explicit GaugePaints(toolkit::ThrottledProgressBar* gauge) : gauge_(gauge) {
        qApp->installEventFilter(this);
    }

    const QList<int>& values() const { return values_; }
    // The value the screen shows now; -1 if never painted while recording.
    int shown() const { return values_.isEmpty() ? -1 : values_.back(); }
    int shownWhenABoxAppeared() const { return underBox_; }
    void clear() { values_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Filters see the event before the gauge paints: it paints the value it holds now.
        if (watched == gauge_ && event->type() == QEvent::Paint)
            values_ << gauge_->value();
        if (event->type() == QEvent::Show && underBox_ == kNoBox && qobject_cast<QMessageBox*>(watched))
            underBox_ = shown();
        return false;
    }

private:
    static constexpr int kNoBox = -2;
    toolkit::ThrottledProgressBar* gauge_;
    QList<int> values_;
    int underBox_ = kNoBox;
};
