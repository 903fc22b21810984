#include "ui/toolkit/hint_manager.h"

#include "ui/toolkit/frameless_window.h"
#include "ui/toolkit/platform.h"
#include "ui/toolkit/skin_manager.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace toolkit {

namespace {

// The hints' own look, used when no skin offers one.
const QColor kOwnGround(250, 252, 182);
const QColor kOwnBevelLight(255, 255, 255);
const QColor kOwnBevelDark(128, 128, 0);
const QColor kOwnText(0, 0, 0);
constexpr int kOwnMarginX = 6;
constexpr int kOwnMarginY = 3;
constexpr int kOwnGradientPercent = 45;
constexpr double kOwnOpacity = 0.9;
const char* const kOwnGradient = "167827;6865090;24;0;0;6865090;6865090;24;0;0;6865090;15400959;24;0;0;"
                                 "15400959;6865090;25;0;0;6865090;6865090;0;0;0";
// The skin's margins are its border plus this.
constexpr int kSkinMarginExtra = 4;
// The hint sits below the pointer's tip, clear of a standard pointer.
constexpr int kBelowPointer = 20;

QColor windowsColour(uint value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QFont ownFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(11);
    return font;
}

} // namespace

QList<GradientStep> parseGradient(const QString& description) {
    const QStringList values = description.split(u';');
    if (values.size() % 5 != 0)
        return {};
    QList<GradientStep> steps;
    for (qsizetype i = 0; i < values.size(); i += 5) {
        bool ok[4] = {};
        const uint from = values[i].toUInt(&ok[0]);
        const uint to = values[i + 1].toUInt(&ok[1]);
        const int share = values[i + 2].toInt(&ok[2]);
        const int direction = values[i + 3].toInt(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || share < 0 || share > 100)
            return {};
        steps.append({windowsColour(from), windowsColour(to), share, direction});
    }
    return steps;
}

// ---- HintWindow ------------------------------------------------------------------------------

HintWindow::HintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("hintWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Drawn here in either look: the skin manager leaves it alone.
    setProperty("skinProvided", true);
}

void HintWindow::setHint(const QString& text, int wrapWidth, const SkinSection* skin) {
    text_ = text;
    // A screen reader reads the hint as the tool tip's name.
    setAccessibleName(text);
    skin_ = skin != nullptr ? std::optional<SkinSection>(*skin) : std::nullopt;
    ownLook_ = skin == nullptr;
    int marginX = kOwnMarginX;
    int marginY = kOwnMarginY;
    if (ownLook_) {
        textFont_ = ownFont();
        textColor_ = kOwnText;
        if (platformHasWindowOpacity())
            setWindowOpacity(kOwnOpacity);
    } else {
        textFont_ = QApplication::font("QTipLabel");
        textColor_ = skin->text;
        marginX = marginY = skin->borderWidth + kSkinMarginExtra;
        if (platformHasWindowOpacity())
            setWindowOpacity(1.0);
    }
    const QFontMetrics metrics(textFont_);
    const QRect laid = metrics.boundingRect(QRect(0, 0, wrapWidth, 100000), Qt::TextWordWrap, text_);
    textRect_ = QRect(marginX, marginY, laid.width(), laid.height());
    setFixedSize(laid.width() + 2 * marginX, laid.height() + 2 * marginY);
    update();
}

void HintWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ownLook_)
        paintOwnLook(painter);
    else
        paintSkinLook(painter);
    painter.setFont(textFont_);
    painter.setPen(textColor_);
    painter.drawText(textRect_, Qt::TextWordWrap, text_);
}

void HintWindow::paintOwnLook(QPainter& painter) {
    const QRect area = rect();
    painter.fillRect(area, kOwnGround);
    // The gradient covers the top part of the hint, its steps one after the other.
    const int extent = area.height() * kOwnGradientPercent / 100;
    int top = 0;
    for (const GradientStep& step : parseGradient(QString::fromLatin1(kOwnGradient))) {
        const int band = extent * step.share / 100;
        if (band <= 0)
            continue;
        const QRect strip(0, top, area.width(), band);
        QLinearGradient gradient = step.direction == 1 ? QLinearGradient(strip.topLeft(), strip.topRight())
                                                       : QLinearGradient(strip.topLeft(), strip.bottomLeft());
        gradient.setColorAt(0, step.from);
        gradient.setColorAt(1, step.to);
        painter.fillRect(strip, gradient);
        top += band;
    }
    // A raised one-pixel bevel.
    painter.setPen(kOwnBevelLight);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
    painter.setPen(kOwnBevelDark);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
}

void HintWindow::paintSkinLook(QPainter& painter) {
    if (!skin_)
        return;
    const SkinSection* skin = &*skin_;
    const QRect area = rect();
    if (skin->groundEnd.isValid()) {
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, skin->ground);
        gradient.setColorAt(1, skin->groundEnd);
        painter.fillRect(area, gradient);
    } else {
        painter.fillRect(area, skin->ground);
    }
    if (skin->border.isValid() && skin->borderWidth > 0) {
        QPen pen(skin->border, skin->borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        const int half = skin->borderWidth / 2;
        painter.drawRect(area.adjusted(half, half, -half - 1, -half - 1));
    }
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
    if (window_ == nullptr)
        window_ = new HintWindow;
    window_->setHint(control_->toolTip(), maxWidth_,
                     skins_ != nullptr ? skins_->section(QStringLiteral("HINT")) : nullptr);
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
    }
    notice_->setHint(text, maxWidth_, skins_ != nullptr ? skins_->section(QStringLiteral("HINT")) : nullptr);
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
