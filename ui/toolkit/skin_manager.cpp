#include "ui/toolkit/skin_manager.h"

#include "ui/toolkit/skin_style.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace toolkit {

namespace {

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

void SkinManager::skinControl(QWidget* control) const {
    if (style_ != nullptr && control->style() != style_)
        control->setStyle(style_);
}

void SkinManager::skinWindow(QWidget* window) const {
    skinControl(window);
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (!child->isWindow())
            skinControl(child);
    }
}

void SkinManager::skinTopLevel(QWidget* window) {
    if (!active() || window->property(kProvidedProperty).toBool())
        return;
    if (qobject_cast<QMenu*>(window) != nullptr) {
        skinControl(window);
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
            skinWindow(window);
        return;
    }
    if (!plainWindows_.contains(window))
        plainWindows_.append(window);
    skinWindow(window);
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

SkinProvider::SkinProvider(QWidget* window, SkinManager* manager)
    : QObject(window), window_(window), manager_(manager) {
    setObjectName(QStringLiteral("skinProvider"));
    window->setProperty(kProvidedProperty, true);
    if (manager_ != nullptr)
        manager_->skinWindow(window);
    window->installEventFilter(this);
}

bool SkinProvider::eventFilter(QObject* watched, QEvent* event) {
    // A control added after the window was built is skinned when it is first polished.
    if (watched == window_ && event->type() == QEvent::ChildPolished && manager_ != nullptr) {
        QObject* polished = static_cast<QChildEvent*>(event)->child();
        if (polished->isWidgetType() && !static_cast<QWidget*>(polished)->isWindow())
            manager_->skinControl(static_cast<QWidget*>(polished));
    }
    return false;
}

} // namespace toolkit
