#include "ui/toolkit/accessibility.h"

#include "ui/toolkit/accessible_interfaces.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/form.h"
#include "ui/toolkit/hint_manager.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace toolkit {

namespace {

class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleGauge(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(gauge()->progress()) + u'%';
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return gauge()->progress(); }
    // The user cannot move a progress bar.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return gauge()->maximum(); }
    QVariant minimumValue() const override { return gauge()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    Gauge* gauge() const { return static_cast<Gauge*>(widget()); }
};

// Holds back a control's value changes until the program is back in its event loop with the
// control's window active, then reports the value as it stands: a check that advances the gauge
// line by line, with a message box between the scan and the return to the main window, is
// heard as its final value once, after the box, and not as one update per line.
class ValueChangeReporter : public QObject {
public:
    explicit ValueChangeReporter(QWidget* control) : QObject(control), control_(control) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &ValueChangeReporter::report);
    }

    void changed() {
        pending_ = true;
        timer_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && pending_)
            timer_.start();
        return QObject::eventFilter(watched, event);
    }

private:
    void report() {
        if (!pending_ || !control_)
            return;
        QWidget* window = control_->window();
        if (!window->isActiveWindow()) {
            window->installEventFilter(this);
            return;
        }
        window->removeEventFilter(this);
        pending_ = false;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control_);
        if (!accessible || !accessible->valueInterface())
            return;
        QAccessibleValueChangeEvent event(control_, accessible->valueInterface()->currentValue());
        QAccessible::updateAccessibility(&event);
    }

    QPointer<QWidget> control_;
    QTimer timer_;
    bool pending_ = false;
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<Edit*>(object))
        return accessibleEdit(edit);
    if (auto* form = qobject_cast<Form*>(object))
        return accessibleForm(form);
    if (auto* gauge = qobject_cast<Gauge*>(object))
        return new AccessibleGauge(gauge);
    if (auto* hint = qobject_cast<HintWindow*>(object))
        return new QAccessibleWidget(hint, QAccessible::ToolTip);
    if (auto* picture = qobject_cast<Image*>(object))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(factory);
}

void reportValueChange(QWidget* control) {
    auto* reporter = control->findChild<ValueChangeReporter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!reporter)
        reporter = new ValueChangeReporter(control);
    reporter->changed();
}

} // namespace toolkit
