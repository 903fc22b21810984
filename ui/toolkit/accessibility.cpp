#include "ui/toolkit/accessibility.h"

#include "ui/toolkit/accessible_interfaces.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/filtered_line_edit.h"
#include "ui/toolkit/frameless_window.h"
#include "ui/toolkit/hint_manager.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace toolkit {

namespace {

// True while a held-back value change is being told; the update handler lets it through.
bool reportingValue = false;

// Holds back a control's value changes until the program is back in its event loop with the
// control's window active, then reports the value as it stands: a check that advances the
// progress bar line by line, with a message box between the scan and the return to the main
// window, is heard as its final value once, after the box, and not as one update per line.
class ValueChangeReporter : public QObject {
    Q_OBJECT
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
        // A message box may be up while its owner still counts as active, for a moment.
        if (!window->isActiveWindow() || QApplication::activeModalWidget()) {
            window->installEventFilter(this);
            return;
        }
        window->removeEventFilter(this);
        pending_ = false;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control_);
        if (!accessible || !accessible->valueInterface())
            return;
        QAccessibleValueChangeEvent event(control_, accessible->valueInterface()->currentValue());
        reportingValue = true;
        QAccessible::updateAccessibility(&event);
        reportingValue = false;
    }

    QPointer<QWidget> control_;
    QTimer timer_;
    bool pending_ = false;
};

// A short text for assistive technology that nothing on the screen shows: a notification
// object whose appearance a screen reader speaks.
class Announcement : public QAccessibleObject {
public:
    Announcement(QObject* holder, QWidget* context) : QAccessibleObject(holder), context_(context) {}

    void setAnnouncedText(const QString& text) { text_ = text; }

    QAccessibleInterface* parent() const override {
        return context_ ? QAccessible::queryAccessibleInterface(context_) : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> context_;
    QString text_;
};

const char kAnnouncementHolder[] = "toolkit_accessible_announcement";
const char kAnnouncementId[] = "toolkit_accessible_id";

// The field whose focus the platform was told of last.
QPointer<QObject>& reportedFocus() {
    static QPointer<QObject> field;
    return field;
}

// A field that takes the focus selects its text and moves its caret before Qt reports the focus
// change itself. A screen reader takes such a move in a field it did not know as focused for the
// focus arriving there, silently, and then says nothing when the focus change follows (after
// Clear, for one). Those moves tell a user nothing the focus change does not; they are dropped,
// and everything else goes on to the platform.
void filterUpdate(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::Focus:
        reportedFocus() = event->object();
        break;
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        if (qobject_cast<FilteredLineEdit*>(event->object()) && event->object() != reportedFocus())
            return;
        break;
    case QAccessible::ValueChanged:
        // QProgressBar::setValue tells of every value there and then, also in a loop that lets no
        // events through; held back and told once by the reporter above.
        if (!reportingValue && qobject_cast<ThrottledProgressBar*>(event->object()) != nullptr) {
            reportValueChange(static_cast<QWidget*>(event->object()));
            return;
        }
        break;
    default:
        break;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterUpdate);
}

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (object == qApp)
        return accessibleApplication();
    if (auto* edit = qobject_cast<FilteredLineEdit*>(object))
        return accessibleEdit(edit);
    if (auto* form = qobject_cast<FramelessWindow*>(object))
        return accessibleForm(form);
    if (auto* hint = qobject_cast<HintWindow*>(object))
        return new QAccessibleWidget(hint,
                                     hint->isNotice() ? QAccessible::Notification : QAccessible::ToolTip);
    return nullptr;
}

} // namespace

void installAccessibility() {
    QAccessible::installFactory(factory);
    QAccessible::installUpdateHandler(filterUpdate);
}

void announce(QWidget* context, const QString& text) {
    if (!QAccessible::isActive())
        return;
    auto* holder =
        context->findChild<QObject*>(QLatin1String(kAnnouncementHolder), Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QObject(context);
        holder->setObjectName(QLatin1String(kAnnouncementHolder));
    }
    auto* announcement = static_cast<Announcement*>(
        QAccessible::accessibleInterface(holder->property(kAnnouncementId).toUInt()));
    if (!announcement) {
        announcement = new Announcement(holder, context);
        holder->setProperty(kAnnouncementId, QAccessible::registerAccessibleInterface(announcement));
    }
    announcement->setAnnouncedText(text);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void reportValueChange(QWidget* control) {
    auto* reporter = control->findChild<ValueChangeReporter*>(QString(), Qt::FindDirectChildrenOnly);
    if (!reporter)
        reporter = new ValueChangeReporter(control);
    reporter->changed();
}

} // namespace toolkit

#include "accessibility.moc"
