#include "ui/toolkit/hint_manager.h"

#include "ui/toolkit/frameless_window.h"
#include "ui/toolkit/skin_manager.h"
#include "ui/toolkit/skin_style.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOption>
#include <QStylePainter>
#include <QWindow>

namespace toolkit {

namespace {

// The hint sits below the pointer's tip, clear of a standard pointer.
constexpr int kBelowPointer = 20;

} // namespace

HintWindow::HintWindow(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("hintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void HintWindow::setHint(const QString& text, int wrapWidth) {
    setText(text);
    // A screen reader reads the hint as the tool tip's name.
    setAccessibleName(text);
    // The style sets the font and margins the text is measured in.
    ensurePolished();
    const QRect laid = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text);
    const QMargins margins = contentsMargins();
    setFixedSize(laid.width() + margins.left() + margins.right(),
                 laid.height() + margins.top() + margins.bottom());
}

void HintWindow::paintEvent(QPaintEvent* event) {
    // As Qt's own tool-tip label: the style's tool-tip panel, then the label's text on it.
    {
        QStylePainter painter(this);
        QStyleOptionFrame panel;
        panel.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, panel);
    }
    QLabel::paintEvent(event);
}

// ---- HintManager -----------------------------------------------------------------------------

HintManager::HintManager(const SkinManager* skins, QObject* parent) : QObject(parent), skins_(skins) {
    setObjectName(QStringLiteral("hintManager"));
    // Precise timers: a coarse one may fire a few per cent early.
    showTimer_.setSingleShot(true);
    showTimer_.setTimerType(Qt::PreciseTimer);
    hideTimer_.setSingleShot(true);
    hideTimer_.setTimerType(Qt::PreciseTimer);
    connect(&showTimer_, &QTimer::timeout, this, &HintManager::show);
    connect(&hideTimer_, &QTimer::timeout, this, &HintManager::hide);
    noticeTimer_.setSingleShot(true);
    connect(&noticeTimer_, &QTimer::timeout, this, &HintManager::hideNotice);
    qApp->installEventFilter(this);
}

HintManager::~HintManager() {
    delete window_;
    delete notice_;
}

bool HintManager::hintShown() const {
    return window_ != nullptr && window_->isVisible();
}

QWidget* HintManager::controlAt(QWidget* window, QPoint windowPos) {
    QWidget* control = window->childAt(windowPos);
    if (control == nullptr && window->rect().contains(windowPos))
        control = window;
    while (control != nullptr && control->toolTip().isEmpty()) {
        if (control == window)
            return nullptr;
        control = control->parentWidget();
    }
    return control;
}

namespace {

// Our hints replace Qt's tool tips in our own windows only. Any other window keeps Qt's tool
// tip and gets no hint of ours on top of it: the X11 tray icon's window above all, which shows
// its tooltip itself.
bool showsOurHints(QWidget* window) {
    return qobject_cast<FramelessWindow*>(window) != nullptr;
}

} // namespace

bool HintManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWindowType()) {
        // Moves without a button reach the platform window whether or not any widget tracks the
        // mouse, which none of ours does; widgets only see them while a button is held.
        if (event->type() == QEvent::MouseMove) {
            const auto* window = static_cast<QWindow*>(watched);
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget* w : widgets) {
                if (w->windowHandle() == window && showsOurHints(w)) {
                    const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                    pointerAt(controlAt(w, w->mapFromGlobal(global)), global);
                    break;
                }
            }
        }
        return false;
    }
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        return showsOurHints(widget->window());
    case QEvent::MouseMove: {
        QWidget* window = widget->window();
        if (!showsOurHints(window))
            break;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        pointerAt(controlAt(window, window->mapFromGlobal(global)), global);
        break;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        if (widget->isWindow() && widget != window_ && control_ != nullptr && control_->window() == widget)
            pointerAt(nullptr, globalPos_);
        if (event->type() == QEvent::Hide && notice_ != nullptr && widget != notice_ &&
            notice_->parentWidget() == widget)
            hideNotice();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // The user is acting, not reading: the hint goes and does not come back on this control.
        // A notice has been read too; the next key may bring it again.
        showTimer_.stop();
        hide();
        // Once per key, where it arrives: a key the focused control leaves goes on to its
        // parents, and by then may have brought the notice.
        if (event->type() != QEvent::KeyPress || widget == QApplication::focusWidget() ||
            QApplication::focusWidget() == nullptr)
            hideNotice();
        break;
    case QEvent::WindowDeactivate:
        if (notice_ != nullptr && notice_->parentWidget() == widget)
            hideNotice();
        break;
    default:
        break;
    }
    return false;
}

void HintManager::pointerAt(QWidget* control, QPoint globalPos) {
    globalPos_ = globalPos;
    if (control == control_)
        return;
    const bool wasShown = hintShown();
    control_ = control;
    showTimer_.stop();
    hide();
    if (control == nullptr)
        return;
    showTimer_.start(wasShown ? nextShowDelay_ : showDelay_);
}

QPoint HintManager::placeBelow(QPoint anchor, QSize size, int gap) {
    QPoint at = anchor + QPoint(0, gap);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect room = screen->availableGeometry();
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width())));
        if (at.y() + size.height() > room.bottom())
            at.setY(anchor.y() - size.height() - 2);
    }
    return at;
}

void HintManager::show() {
    if (control_ == nullptr || !control_->isVisible())
        return;
    if (window_ == nullptr) {
        window_ = new HintWindow;
        drawWithSkin(window_);
    }
    window_->setHint(control_->toolTip(), maxWidth_);
    window_->move(placeBelow(globalPos_, window_->size(), kBelowPointer));
    window_->show();
    window_->raise();
    hideTimer_.start(hideDelay_);
    Q_EMIT hintShowing(control_);
}

void HintManager::showNotice(QWidget* control, const QString& text) {
    if (control == nullptr || !control->isVisible())
        return;
    // Owned by the control's window, so that it goes with it, and with the pointer's hint
    // hidden: one hint at a time.
    showTimer_.stop();
    hide();
    if (notice_ == nullptr || notice_->parentWidget() != control->window()) {
        delete notice_;
        notice_ = new HintWindow(control->window());
        notice_->setObjectName(QStringLiteral("noticeWindow"));
        notice_->setNotice(true);
        drawWithSkin(notice_);
    }
    notice_->setHint(text, maxWidth_);
    // Hidden first, so that a notice given again is shown, and told, again.
    notice_->hide();
    // Below the field's left edge, where the eye is, clear of the field itself.
    notice_->move(placeBelow(control->mapToGlobal(QPoint(0, control->height())), notice_->size(), 2));
    notice_->show();
    notice_->raise();
    // Qt tells assistive technology of no tool-tip window that shows; this one is to be heard.
    QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    noticeTimer_.start(hideDelay_);
}

void HintManager::drawWithSkin(HintWindow* window) const {
    if (skins_ != nullptr && skins_->style() != nullptr)
        window->setStyle(skins_->style());
}

void HintManager::hideNotice() {
    noticeTimer_.stop();
    if (notice_ != nullptr && notice_->isVisible())
        notice_->hide();
}

void HintManager::hide() {
    hideTimer_.stop();
    if (!hintShown())
        return;
    window_->hide();
    Q_EMIT hintHidden();
}

} // namespace toolkit
