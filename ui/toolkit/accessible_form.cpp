#include "ui/toolkit/accessible_interfaces.h"
#include "ui/toolkit/frameless_window.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QWindow>

namespace toolkit {

namespace {

// The accessible of list[index], or none when the index is out of range.
template <typename T> QAccessibleInterface* accessibleAt(const QList<T*>& list, int index) {
    if (index < 0 || index >= list.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(list.at(index));
}

// A label that shows a picture and has no name of its own says nothing.
bool isDecoration(const QWidget* child) {
    const auto* label = qobject_cast<const QLabel*>(child);
    return label != nullptr && label->text().isEmpty() && label->accessibleName().isEmpty();
}

// What a screen reader sees of a form: its controls, without the pictures that are decoration
// only (a picture that fills the window would otherwise be what every point of the window
// resolves to), and without the controls hidden for now, which a screen reader
// would otherwise find under the pointer or in its review of the window as if they were there.
class AccessibleForm : public QAccessibleWidget {
public:
    explicit AccessibleForm(FramelessWindow* form) : QAccessibleWidget(form) {}

    // Qt names a minimised window by its icon text, which ours leave empty; the window is named
    // by its title in every state, so that the loss of the activation a minimise brings is
    // reported for the window the screen reader knows.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->isWindow() && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface* child(int index) const override { return accessibleAt(children(), index); }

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
            if (child && !child->isWindow() && !child->isHidden() && !isDecoration(child))
                out.append(child);
        }
        return out;
    }
};

// The application as a screen reader sees it: its top-level windows, as Qt lists them, and also
// an open pop-up menu. Qt leaves pop-up menus out, while it names the application as their
// parent; a screen reader then finds a menu without a place among its parent's children, takes
// it for a dead object and reads its items without their role and position.
class AccessibleApplication : public QAccessibleObject {
public:
    AccessibleApplication() : QAccessibleObject(qApp) {}

    QWindow* window() const override { return nullptr; }
    int childCount() const override { return int(topLevels().size()); }
    QAccessibleInterface* child(int index) const override { return accessibleAt(topLevels(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(topLevels().indexOf(child->object())) : -1;
    }
    QAccessibleInterface* parent() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override {
        if (QWidget* popup = QApplication::activePopupWidget())
            return QAccessible::queryAccessibleInterface(popup);
        if (QWindow* window = QGuiApplication::focusWindow())
            return window->accessibleRoot();
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return QGuiApplication::applicationName();
        case QAccessible::Description:
            return QGuiApplication::applicationFilePath();
        default:
            return QString();
        }
    }
    QAccessible::Role role() const override { return QAccessible::Application; }
    QAccessible::State state() const override { return {}; }

private:
    static QList<QObject*> topLevels() {
        QList<QObject*> out;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Desktop)
                continue;
            QAccessibleInterface* root = window->accessibleRoot();
            if (!root || !root->object())
                continue;
            // As Qt lists them, hidden windows included; of the pop-ups, an open menu.
            if (window->type() == Qt::Popup && !(window->isVisible() && qobject_cast<QMenu*>(root->object())))
                continue;
            out.append(root->object());
        }
        return out;
    }
};

} // namespace

QAccessibleInterface* accessibleForm(FramelessWindow* form) {
    return new AccessibleForm(form);
}

QAccessibleInterface* accessibleApplication() {
    return new AccessibleApplication;
}

} // namespace toolkit
