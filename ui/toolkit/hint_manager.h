#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace toolkit {

class SkinManager;

// The small window a hint shows in: a label with the tool-tip window type, as Qt's own tool tips
// are, its text wrapped at a width. Its look (ground, margins, font, text colour) comes from its
// style, which draws it as a tool-tip panel.
class HintWindow : public QLabel {
    Q_OBJECT
public:
    explicit HintWindow(QWidget* parent = nullptr);

    // A notice the program gives of itself, not a hint asked for by the pointer: a screen reader
    // speaks it as a notification when it shows.
    void setNotice(bool on) { notice_ = on; }
    bool isNotice() const { return notice_; }

    // Sets the text and sizes the window to it, wrapped at `wrapWidth`.
    void setHint(const QString& text, int wrapWidth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool notice_ = false;
};

// Shows the hint (the control's toolTip) of whatever control the pointer rests on, in every
// window of the program, in place of Qt's own tool tips. Controls are found by their place under
// the pointer, so disabled ones show their hints too. Qt's tool tips cannot keep the hints'
// timing: on the next control Qt wakes a tip after a fixed 20 ms, not the short pause, and
// it wraps no plain text at a width.
class HintManager : public QObject {
    Q_OBJECT
public:
    // Hints are drawn by the style of the skin `skins` holds; with `skins` null, by the
    // application's style, as Qt's tool tips are.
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
    void drawWithSkin(HintWindow* window) const;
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
