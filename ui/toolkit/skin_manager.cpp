#include "ui/toolkit/skin_manager.h"

#include "ui/toolkit/skin_style.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace toolkit {

namespace {

void setAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
}

QString& builtInFile() {
    static QString path = QStringLiteral(":/assets/topaz.skin");
    return path;
}

QString& outsideFolder() {
    static QString folder;
    return folder;
}

const char* const kProvidedProperty = "skinProvided";

} // namespace

QString skinSectionOf(const QWidget* control) {
    const QVariant own = control->property("skinSection");
    if (own.isValid())
        return own.toString();
    if (qobject_cast<const QToolButton*>(control) != nullptr)
        return QStringLiteral("SPEEDBUTTON");
    if (qobject_cast<const QPushButton*>(control) != nullptr)
        return QStringLiteral("BUTTON");
    if (qobject_cast<const QLineEdit*>(control) != nullptr)
        return QStringLiteral("EDIT");
    if (qobject_cast<const QProgressBar*>(control) != nullptr)
        return QStringLiteral("GAUGE");
    return {};
}

// ---- SkinManager -----------------------------------------------------------------------------

SkinManager::SkinManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("skinManager"));
    // An outside skin of the wanted name wins; otherwise the built-in one, under its own name.
    if (!outsideFolder().isEmpty())
        skin_ = Skin::load(QDir(outsideFolder()).filePath(wantedSkinName() + QStringLiteral(".skin")));
    if (!skin_)
        skin_ = Skin::load(builtInFile());
    style_ = new SkinStyle(skin_ ? &*skin_ : nullptr);
    style_->setParent(this);
    qApp->installEventFilter(this);
}

SkinManager::~SkinManager() {
    // Menus and buttons may outlive the manager; they go back to the application's style rather
    // than keep one that is about to be deleted.
    if (style_ != nullptr) {
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (widget->style() == style_)
                widget->setStyle(nullptr);
        }
    }
}

const SkinSection* SkinManager::section(const QString& name) const {
    return skin_ ? skin_->section(name) : nullptr;
}

SkinStyle* SkinManager::style() const {
    return style_;
}

QString SkinManager::builtInSkinFile() {
    return builtInFile();
}

void SkinManager::setBuiltInSkinFile(const QString& path) {
    builtInFile() = path;
}

QString SkinManager::skinsFolder() {
    return outsideFolder();
}

void SkinManager::setSkinsFolder(const QString& folder) {
    outsideFolder() = folder;
}

void SkinManager::skinControl(QWidget* control, const QString& name) const {
    // Progress bars are drawn by the style with a skin or without one, in their stored look then.
    if (auto* bar = qobject_cast<QProgressBar*>(control)) {
        if (style_ != nullptr && bar->style() != style_)
            bar->setStyle(style_);
        return;
    }
    const SkinSection* s = name.isEmpty() ? nullptr : section(name);
    if (s == nullptr)
        return;
    if (auto* side = qobject_cast<QToolButton*>(control)) {
        if (style_ != nullptr && style_->drawsToolButtons() && side->style() != style_)
            side->setStyle(style_);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (style_ != nullptr && style_->drawsPushButtons() && button->style() != style_)
            button->setStyle(style_);
    } else {
        // Edit fields and anything else: the ground behind the text, and the text colour where
        // the section has one (an edit keeps its font's colour).
        QPalette colours = control->palette();
        setAllGroups(colours, QPalette::Base, s->ground);
        if (s->text.isValid())
            setAllGroups(colours, QPalette::Text, s->text);
        control->setPalette(colours);
    }
}

void SkinManager::skinWindow(QWidget* window, const QString& name) const {
    const SkinSection* s = section(name);
    if (s == nullptr)
        return;
    QPalette colours = window->palette();
    setAllGroups(colours, QPalette::Window, s->ground);
    setAllGroups(colours, QPalette::WindowText, s->text);
    setAllGroups(colours, QPalette::ButtonText, s->text);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (qobject_cast<QLabel*>(child) != nullptr) {
            // Labels draw on the window, so they take its text colour.
            QPalette own = child->palette();
            setAllGroups(own, QPalette::WindowText, s->text);
            child->setPalette(own);
            continue;
        }
        skinControl(child, skinSectionOf(child));
    }
}

void SkinManager::skinMenu(QMenu* menu) const {
    if (style_ == nullptr || !style_->drawsMenus() || menu->style() == style_)
        return;
    menu->setStyle(style_);
}

void SkinManager::skinTopLevel(QWidget* window) {
    if (!active() || window->property(kProvidedProperty).toBool())
        return;
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        skinMenu(menu);
        return;
    }
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog)
        return;
    if (qobject_cast<QMessageBox*>(window) != nullptr) {
        // A box over a plain-skinned window (the About window) keeps the desktop's look.
        plainWindows_.removeAll(nullptr);
        const bool plainShown = std::any_of(plainWindows_.cbegin(), plainWindows_.cend(),
                                            [](const QPointer<QWidget>& w) { return w->isVisible(); });
        if (!plainShown)
            skinWindow(window, QStringLiteral("FORM"));
        return;
    }
    if (!plainWindows_.contains(window))
        plainWindows_.append(window);
    skinWindow(window, QStringLiteral("FORM"));
}

bool SkinManager::eventFilter(QObject* watched, QEvent* event) {
    // Show arrives before the window reaches the screen, so nothing flashes in the plain look.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow())
            skinTopLevel(widget);
    }
    return false;
}

// ---- SkinProvider ----------------------------------------------------------------------------

SkinProvider::SkinProvider(QWidget* window, const QString& section, SkinManager* manager)
    : QObject(window), window_(window), section_(section), manager_(manager) {
    setObjectName(QStringLiteral("skinProvider"));
    window->setProperty(kProvidedProperty, true);
    if (manager_ != nullptr && manager_->active()) {
        manager_->skinWindow(window, section_);
        const auto menus = window->findChildren<QMenu*>();
        for (QMenu* menu : menus)
            manager_->skinMenu(menu);
    } else if (manager_ != nullptr) {
        const auto bars = window->findChildren<QProgressBar*>();
        for (QProgressBar* bar : bars)
            manager_->skinControl(bar, QString());
    }
    window->installEventFilter(this);
}

bool SkinProvider::eventFilter(QObject* watched, QEvent* event) {
    // A control added after the window was built is skinned when it is first polished.
    if (watched == window_ && event->type() == QEvent::ChildPolished && manager_ != nullptr) {
        // Polished, unlike merely added, the child is whole: the cast can see its class.
        QObject* polished = static_cast<QChildEvent*>(event)->child();
        auto* child = qobject_cast<QWidget*>(polished); // clazy:exclude=child-event-qobject-cast
        if (child != nullptr && !child->isWindow() &&
            (manager_->active() || qobject_cast<QProgressBar*>(child) != nullptr))
            manager_->skinControl(child, skinSectionOf(child));
    }
    return false;
}

} // namespace toolkit
