#include "ui/toolkit/fade.h"

#include <algorithm>

namespace toolkit {

namespace {
// 20 steps over about a third of a second feels like a fade rather than a blink.
constexpr int kStepMs = 15;
} // namespace

Fade::Fade(QObject* parent) : QObject(parent) {
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &Fade::step);
}

void Fade::setSteps(int steps) {
    steps_ = std::max(0, steps);
    level_ = std::min(level_, steps_);
    if (target_ != 0)
        target_ = steps_;
}

void Fade::fadeTo(int target) {
    target_ = target;
    if (level_ != target_)
        timer_.start();
}

void Fade::step() {
    if (level_ != target_)
        level_ += level_ < target_ ? 1 : -1;
    if (level_ == target_)
        timer_.stop();
    Q_EMIT levelChanged(level_);
}

} // namespace toolkit
