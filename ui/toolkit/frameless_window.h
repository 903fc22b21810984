#pragma once

#include <QPointer>
#include <QWidget>

namespace toolkit {

// A borderless top-level window of fixed size, centred once on one monitor when first shown.
//
// Mouse presses on a disabled child travel up to the window, which hands them on to the
// topmost control under the point that never takes the focus, as if the disabled control were
// not there.
class FramelessWindow : public QWidget {
    Q_OBJECT
public:
    explicit FramelessWindow(QWidget* parent = nullptr);

    // Whole-window translucency: a switch and a value 0..255 that applies while it is on.
    void setTranslucencyEnabled(bool on);
    void setTranslucencyValue(int value);
    bool translucencyEnabled() const { return translucent_; }
    int translucencyValue() const { return alpha_; }

    // The title the desktop's task list shows for this window, which may differ from the
    // window's own caption.
    void setTaskListTitle(const QString& title);

    // Leave the window out of the desktop's task list.
    void setSkipTaskList(bool on) { skipTaskList_ = on; }

    // The window this one belongs to: it is centred on that window's monitor and, where the
    // compositor places windows itself (Wayland), shown as that window's transient child, so
    // it goes over that window and stays out of the task list.
    void setOwnerWindow(QWidget* owner) { owner_ = owner; }

    // Where centring puts a window of `size` on a monitor of `monitor` size: integer halves of
    // the room left, never below 0, from the monitor's top-left corner.
    static QPoint centredPosition(QSize monitor, QSize size);
    // The monitor a window is centred on: its owner's; else the one under the pointer, where
    // the person is looking; else the primary one.
    static QScreen* placementScreen(const QWidget* owner);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Runs once, at the first showing, after the window has been placed.
    virtual void firstShown() {}

private:
    void applyOpacity();
    void applyTaskListTitle();
    bool forwardPress(QMouseEvent* event);

    bool translucent_ = false;
    int alpha_ = 255;
    bool shownOnce_ = false;
    bool skipTaskList_ = false;
    bool placed_ = false;
    bool forwarding_ = false;
    QString taskListTitle_;
    QPointer<QWidget> owner_;
};

} // namespace toolkit
