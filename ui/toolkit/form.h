#pragma once

#include <QWidget>

namespace toolkit {

// A borderless top-level window of fixed size, centred once on the desktop when first shown.
//
// Mouse presses on a disabled child window travel up to the form; the form hands them on to the
// topmost graphic control under the point, as if the disabled control were not there.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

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

    // Where centring puts a window of `size` on a desktop of `desktop` size: integer halves of
    // the room left, never below 0.
    static QPoint centredPosition(QSize desktop, QSize size);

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
    QString taskListTitle_;
};

} // namespace toolkit
