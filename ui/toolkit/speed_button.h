#pragma once

#include "ui/toolkit/fade.h"

#include <QAbstractButton>
#include <QColor>

namespace toolkit {

// A flat button that never takes the keyboard focus and acts on a mouse click. At rest only its
// caption shows over what lies beneath; under the pointer its face fades in over a number of
// steps, and out again when the pointer leaves.
class SpeedButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kFadeSteps = 20;

    explicit SpeedButton(QWidget* parent = nullptr);

    // 0 (face at rest) .. fadeSteps() (face under the pointer).
    int fadeLevel() const { return fade_.level(); }
    bool fading() const { return fade_.running(); }
    void setFaceColors(QColor face, QColor text, QColor border);
    // How many steps the fade takes and how opaque the face is at either end (0..255). By default
    // kFadeSteps steps from fully transparent to opaque.
    void setFade(int steps, int restAlpha, int hotAlpha);
    int fadeSteps() const { return fade_.steps(); }
    // The face's opacity at the current level, 0..255.
    int faceAlpha() const;
    QColor faceColor() const { return face_; }
    QColor textColor() const { return text_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Fade fade_{this};
    int restAlpha_ = 0;
    int hotAlpha_ = 255;
    QColor face_{200, 237, 255};
    QColor text_{36, 44, 53};
    QColor border_{120, 160, 190};
};

} // namespace toolkit
