#pragma once

#include <QObject>
#include <QTimer>

namespace toolkit {

// The fade between a button's face at rest and its face under the pointer: a level that moves
// one step at a time, on a timer, towards 0 (at rest) or steps() (under the pointer). Both kinds
// of button draw their face from it.
class Fade : public QObject {
    Q_OBJECT
public:
    explicit Fade(QObject* parent = nullptr);

    // 0 (at rest) .. steps() (under the pointer).
    int level() const { return level_; }
    int steps() const { return steps_; }
    bool running() const { return timer_.isActive(); }

    // A new number of steps keeps the level within it and a fade under way heading for its end.
    void setSteps(int steps);
    void fadeIn() { fadeTo(steps_); }
    void fadeOut() { fadeTo(0); }

Q_SIGNALS:
    // After every step; the face is to be drawn again.
    void levelChanged(int level);

private:
    void fadeTo(int target);
    void step();

    QTimer timer_;
    int level_ = 0;
    int target_ = 0;
    int steps_ = 0;
};

} // namespace toolkit
