#pragma once

#include "ui/toolkit/skin_file.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace toolkit {

class SkinManager;

// One step of a hint's own gradient: a band of `share` per cent of the gradient's extent,
// running from `from` to `to` (direction 0 top to bottom, 1 left to right).
struct GradientStep {
    QColor from;
    QColor to;
    int share = 0;
    int direction = 0;
};

// Reads a gradient description: steps of five values separated by ";", each a start colour, an
// end colour (both as Windows colour numbers, 0x00BBGGRR), a share in per cent, a direction code
// and a value we do not use. A malformed description gives no steps.
QList<GradientStep> parseGradient(const QString& description);

// The small window a hint shows in: plain text wrapped at a width, on the skin's "HINT" look
// when a skin offers one and on its own stored look otherwise.
class HintWindow : public QWidget {
    Q_OBJECT
public:
    explicit HintWindow(QWidget* parent = nullptr);

    // A notice the program gives of itself, not a hint asked for by the pointer: a screen reader
    // speaks it as a notification when it shows.
    void setNotice(bool on) { notice_ = on; }
    bool isNotice() const { return notice_; }

    // Lays the text out for `wrapWidth` in the skin's hint look, or in its own look when `skin`
    // is null.
    void setHint(const QString& text, int wrapWidth, const SkinSection* skin);
    QString text() const { return text_; }
    // Where the text lies inside the window.
    QRect textRect() const { return textRect_; }
    // True when drawn with its own look, false when the skin's.
    bool ownLook() const { return ownLook_; }
    QColor textColor() const { return textColor_; }
    QFont textFont() const { return textFont_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintOwnLook(QPainter& painter);
    void paintSkinLook(QPainter& painter);

    QString text_;
    QRect textRect_;
    std::optional<SkinSection> skin_;
    bool ownLook_ = true;
    QColor textColor_;
    QFont textFont_;
    bool notice_ = false;
};

// Shows the hint (the control's toolTip) of whatever control the pointer rests on, in every
// window of the program, in place of Qt's own tool tips. Controls are found by their place under
// the pointer, so disabled ones show their hints too.
class HintManager : public QObject {
    Q_OBJECT
public:
    // Hints take the "HINT" section of the skin `skins` holds, if any; `skins` may be null.
    explicit HintManager(const SkinManager* skins, QObject* parent = nullptr);
    ~HintManager() override;

    // Delay before a hint shows once the pointer reaches a control with a hint.
    int showDelay() const { return showDelay_; }
    void setShowDelay(int ms) { showDelay_ = ms; }
    // Delay when the pointer moves on to another such control while a hint shows.
    int nextShowDelay() const { return nextShowDelay_; }
    void setNextShowDelay(int ms) { nextShowDelay_ = ms; }
    // How long a hint stays up.
    int hideDelay() const { return hideDelay_; }
    void setHideDelay(int ms) { hideDelay_ = ms; }
    // The width at which a hint's text wraps.
    int maxWidth() const { return maxWidth_; }
    void setMaxWidth(int pixels) { maxWidth_ = pixels; }

    // Shows `text` in the hints' look just below `control`, for as long as a hint stays up or
    // until the user next presses a key or a button: what the program has to tell about the
    // user's last key.
    void showNotice(QWidget* control, const QString& text);
    HintWindow* noticeWindow() const { return notice_; }

    bool hintShown() const;
    // The control whose hint shows or is about to, or null.
    QWidget* hintControl() const { return control_; }
    HintWindow* hintWindow() const { return window_; }

    // The control with a hint at a point of `window`: the deepest visible child there, enabled
    // or not, or the nearest of its parents that has a hint. Null when none has one.
    static QWidget* controlAt(QWidget* window, QPoint windowPos);

Q_SIGNALS:
    void hintShowing(QWidget* control);
    void hintHidden();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pointerAt(QWidget* control, QPoint globalPos);
    void show();
    void hide();
    void hideNotice();
    // A window's place below `anchor` (global), kept on the screen.
    static QPoint placeBelow(QPoint anchor, QSize size, int gap);

    int showDelay_ = 500;
    int nextShowDelay_ = 200;
    int hideDelay_ = 4000;
    int maxWidth_ = 240;
    QPointer<QWidget> control_;
    QPoint globalPos_;
    QTimer showTimer_;
    QTimer hideTimer_;
    QPointer<HintWindow> window_;
    QPointer<HintWindow> notice_;
    QTimer noticeTimer_;
    QPointer<const SkinManager> skins_;
};

} // namespace toolkit
