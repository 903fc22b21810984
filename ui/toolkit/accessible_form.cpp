#include "ui/toolkit/accessible_interfaces.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/form.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace toolkit {

namespace {

// What a screen reader sees of a form: its controls, without the pictures, which are
// decoration only (a picture that fills the window would otherwise be what every point of the
// window resolves to), and with the form's pop-up menu while it is open, so that the menu and
// its items have a place in the tree.
class AccessibleForm : public QAccessibleWidget {
public:
    explicit AccessibleForm(Form* form) : QAccessibleWidget(form) {}

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> all = children();
        if (index < 0 || index >= all.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(all.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child)
            return -1;
        return int(children().indexOf(qobject_cast<QWidget*>(child->object())));
    }

    // The topmost control under the point, as the mouse would find it.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QList<QWidget*> all = children();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(*it);
            if (candidate && !candidate->state().invisible && candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

private:
    // In stacking order, lowest first.
    QList<QWidget*> children() const {
        QList<QWidget*> out;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || qobject_cast<Image*>(child))
                continue;
            if (auto* menu = qobject_cast<QMenu*>(child)) {
                if (menu->isVisible())
                    out.append(menu);
                continue;
            }
            if (!child->isWindow())
                out.append(child);
        }
        return out;
    }
};

} // namespace

QAccessibleInterface* accessibleForm(Form* form) {
    return new AccessibleForm(form);
}

} // namespace toolkit
