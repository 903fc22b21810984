#include "ui/toolkit/accessibility.h"

#include "ui/toolkit/controls.h"
#include "ui/toolkit/hint_manager.h"

#include <QAccessibleWidget>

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

QAccessibleInterface* factory(const QString&, QObject* object) {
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

} // namespace toolkit
