/*
 * Reads a skin file (a name line, then [SECTION] headers over key = value lines of colours and
 * numbers) into a Skin, and SkinManager applies its sections to the program's windows, controls
 * and menus. The manager's constructor reads the skins folder and built-in file settings once, so
 * they must be set before it is made. It then filters every application event and skins each
 * top-level window on Show. Menus get a shared MenuStyle, and push buttons get a ButtonFace child
 * that paints them and fades. A SkinProvider marks its window so the manager's filter leaves it
 * alone, skins it with its own section and skins children polished later.
 */
#include "ui/toolkit/skin.h"

#include "ui/toolkit/controls.h"
#include "ui/toolkit/speed_button.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace toolkit {

namespace {

// ---- the file format -------------------------------------------------------------------------

bool parseColour(const QString& text, QColor& colour) {
    // Expects "r, g, b" with each part an integer from 0 to 255 after trimming. For example "12,
    // 200 ,0" gives QColor(12, 200, 0), while "12,200" or "12,256,0" fails. The colour is written
    // only on success.
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return false;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return false;
    }
    colour = QColor(rgb[0], rgb[1], rgb[2]);
    return true;
}

// On failure `number` keeps its old value; the bounds are inclusive.
bool parseNumber(const QString& text, int& number, int lowest, int highest) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return false;
    number = value;
    return true;
}

// Sets one key of a section; false when the key is unknown or its value malformed.
bool setKey(SkinSection& s, const QString& key, const QString& value) {
    // Keys are matched exactly, case included. Setting a key again in the same section overwrites
    // it, so the last line wins.
    const struct {
        const char* name;
        QColor SkinSection::*member;
    } colours[] = {
        {"ground", &SkinSection::ground},   {"ground-end", &SkinSection::groundEnd},
        {"text", &SkinSection::text},       {"hot", &SkinSection::hotGround},
        {"down", &SkinSection::downGround}, {"gray", &SkinSection::grayText},
        {"border", &SkinSection::border},   {"bar", &SkinSection::bar},
    };
    for (const auto& c : colours) {
        if (key == QLatin1String(c.name))
            return parseColour(value, s.*c.member);
    }
    // Every number has a lowest value of 0; each key has its own upper bound, up to 100 fade
    // steps.
    const struct {
        const char* name;
        int SkinSection::*member;
        int highest;
    } numbers[] = {
        {"rest-alpha", &SkinSection::restAlpha, 255},
        {"hot-alpha", &SkinSection::hotAlpha, 255},
        {"fade", &SkinSection::fadeSteps, 100},
        {"border-width", &SkinSection::borderWidth, 16},
    };
    for (const auto& n : numbers) {
        if (key == QLatin1String(n.name))
            return parseNumber(value, s.*n.member, 0, n.highest);
    }
    // An unknown key counts as a failure, which parse reports with the key's name.
    return false;
}

// ---- painting --------------------------------------------------------------------------------

QColor blend(const QColor& from, const QColor& to, int step, int steps) {
    // Without steps to interpolate over, or without a valid target, there is no mixing: the target
    // is returned once step is positive, and `from` otherwise.
    if (steps <= 0 || !to.isValid())
        return step > 0 && to.isValid() ? to : from;
    // Integer linear mix per channel. For example, red running from 0 to 200 at step 3 of 10 gives
    // 0 + 200*3/10 = 60. The result is opaque.
    auto mix = [&](int a, int b) { return a + (b - a) * step / steps; };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Setting the role in all three groups makes inactive and disabled widgets look the same as active
// ones.
void setAllGroups(QPalette& palette, QPalette::ColorRole role, const QColor& colour) {
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, colour);
}

// Draws a push button's face in a section's colours in place of the style, fading between the
// face at rest and the face under the pointer. The level is kept in the button's
// "skinFadeLevel" property so the state can be read from outside.
class ButtonFace : public QObject {
public:
    // As the button's child the face dies with it. Its object name is how skinControl finds it
    // again. Each 15 ms tick moves one step, so a fade of 10 steps takes about 150 ms.
    ButtonFace(QAbstractButton* button, const SkinSection& section) : QObject(button), button_(button) {
        setObjectName(QStringLiteral("skinButtonFace"));
        setSection(section);
        button->setAttribute(Qt::WA_Hover);
        button->installEventFilter(this);
        timer_.setInterval(15);
        connect(&timer_, &QTimer::timeout, this, &ButtonFace::step);
        publish();
    }

    void setSection(const SkinSection& section) {
        section_ = section;
        // Clamps the level when the new section has fewer steps, so blend never gets a step above
        // its step count. For example, level 8 with a new fade of 5 becomes 5.
        level_ = std::min(level_, section_.fadeSteps);
        button_->update();
    }

protected:
    // Paint is consumed here, so the button's own painting never runs. Enter and Leave only set a
    // target and still reach the button.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
            fadeTo(section_.fadeSteps);
            break;
        case QEvent::Leave:
            fadeTo(0);
            break;
        case QEvent::Paint:
            paint();
            return true;
        default:
            break;
        }
        return false;
    }

private:
    // The timer runs only while the level is away from the target. A target changed mid-fade
    // reverses the fade from the current level.
    void fadeTo(int target) {
        target_ = target;
        if (level_ != target_)
            timer_.start();
    }

    // Moves one unit per tick, then stops on arrival. The level is published on every tick, the
    // last one included.
    void step() {
        if (level_ != target_)
            level_ += level_ < target_ ? 1 : -1;
        if (level_ == target_)
            timer_.stop();
        publish();
        button_->update();
    }

    void publish() { button_->setProperty("skinFadeLevel", level_); }

    void paint() {
        QPainter painter(button_);
        const bool enabled = button_->isEnabled();
        // Enabled faces blend from the ground to the hot colour by the fade level; disabled faces
        // show the plain ground.
        QColor face = enabled ? blend(section_.ground, section_.hotGround, level_, section_.fadeSteps)
                              : section_.ground;
        // The pressed colour overrides the fade while the button is held, when the section gives
        // one.
        if (enabled && button_->isDown() && section_.downGround.isValid())
            face = section_.downGround;
        const QRect box = button_->rect();
        painter.fillRect(box, face);
        if (section_.border.isValid()) {
            painter.setPen(section_.border);
            // Shrinking by one pixel keeps the one-pixel outline inside the widget's last row and
            // column.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
        if (button_->hasFocus()) {
            QPen dots(section_.text, 1, Qt::DotLine);
            painter.setPen(dots);
            painter.drawRect(box.adjusted(2, 2, -3, -3));
        }
        // Grey text is used only when the button is disabled and the section names a grey.
        const QColor text = enabled || !section_.grayText.isValid() ? section_.text : section_.grayText;
        painter.setPen(text);
        painter.setFont(button_->font());
        // The caption shifts one pixel down and right while the button is pressed.
        const QPoint shift = button_->isDown() ? QPoint(1, 1) : QPoint();
        painter.drawText(box.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, button_->text());
    }

    QAbstractButton* button_;
    SkinSection section_;
    QTimer timer_;
    int level_ = 0;
    int target_ = 0;
};

// The pop-up menu in the skin: the window section's ground and text, the icon strip down the
// left edge, the push-button face behind the item under the pointer.
class MenuStyle : public QProxyStyle {
public:
    static constexpr int kStripWidth = 22;

    // Drawing is based on Fusion. Without a strip section the strip takes the form's ground and
    // does not show. Without a button section, the highlight is the form's ground slightly
    // darkened, and the border and grey come from the form's text.
    MenuStyle(const SkinSection& form, const SkinSection* strip, const SkinSection* button)
        : QProxyStyle(QStringLiteral("Fusion")), form_(form) {
        strip_ = strip != nullptr ? strip->ground : form.ground;
        highlight_ = button != nullptr ? button->ground : form.ground.darker(110);
        border_ = button != nullptr && button->border.isValid() ? button->border : form.text;
        gray_ = button != nullptr && button->grayText.isValid() ? button->grayText : form.text.lighter(200);
    }

    // Gives a one-pixel frame and one-pixel margins around the items.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_MenuPanelWidth:
            return 1;
        case PM_MenuHMargin:
        case PM_MenuVMargin:
            return 1;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    // Only the text before the tab is measured, so shortcut text takes no width. For example, with
    // a 13 px font height and 60 px of text an item is 22+8+60+24 = 114 wide and max(21, 20) = 21
    // high. Separators are a fixed 7 pixels high.
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type != CT_MenuItem)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item == nullptr)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        if (item->menuItemType == QStyleOptionMenuItem::Separator)
            return {kStripWidth + 16, 7};
        const QFontMetrics metrics(item->font);
        const int textWidth = metrics.horizontalAdvance(item->text.section(u'\t', 0, 0));
        return {kStripWidth + 8 + textWidth + 24, std::max(metrics.height() + 8, 20)};
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        switch (element) {
        case PE_PanelMenu:
            paintGround(painter, option->rect);
            return;
        case PE_FrameMenu:
            paintFrame(painter, option->rect);
            return;
        default:
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // The empty area gets the ground, and then the frame around the whole menu widget.
        if (element == CE_MenuEmptyArea) {
            paintGround(painter, option->rect);
            if (widget != nullptr)
                paintFrame(painter, widget->rect());
            return;
        }
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || item == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QRect box = option->rect;
        paintGround(painter, box);
        // Item text starts 8 pixels right of the strip. A separator is a line at mid-height,
        // running from 4 pixels left of the text to 4 pixels short of the right edge.
        const int textLeft = box.left() + kStripWidth + 8;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->setPen(border_);
            const int y = box.center().y();
            painter->drawLine(textLeft - 4, y, box.right() - 4, y);
            return;
        }
        const bool enabled = option->state & State_Enabled;
        // Only enabled, selected items get the framed highlight face. It starts one pixel right of
        // the strip and is inset one pixel at the top and bottom.
        if (enabled && (option->state & State_Selected)) {
            const QRect face(box.left() + kStripWidth + 1, box.top() + 1, box.width() - kStripWidth - 3,
                             box.height() - 2);
            painter->fillRect(face, highlight_);
            painter->setPen(border_);
            painter->drawRect(face.adjusted(0, 0, -1, -1));
        }
        // Disabled items are drawn in the grey chosen in the constructor.
        painter->setPen(enabled ? form_.text : gray_);
        painter->setFont(item->font);
        const QRect textBox(textLeft, box.top(), box.right() - textLeft, box.height());
        painter->drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          item->text.section(u'\t', 0, 0));
    }

private:
    // The strip's colour runs from the menu's left edge whatever the rectangle painted, so items
    // and the empty area line up.
    void paintGround(QPainter* painter, const QRect& box) const {
        // The strip ends at x = 22 in painter coordinates. An item spanning x 1 to 150 gets the
        // strip over 1 to 22, and a rectangle starting at x 30 gets none.
        painter->fillRect(box, form_.ground);
        const int stripRight = std::min(box.right(), kStripWidth);
        if (box.left() <= stripRight)
            painter->fillRect(QRect(QPoint(box.left(), box.top()), QPoint(stripRight, box.bottom())), strip_);
    }

    void paintFrame(QPainter* painter, const QRect& box) const {
        painter->setPen(border_);
        painter->drawRect(box.adjusted(0, 0, -1, -1));
    }

    SkinSection form_;
    QColor strip_;
    QColor highlight_;
    QColor border_;
    QColor gray_;
};

// Defaults to the resource path. Changing it affects only managers made afterwards.
QString& builtInFile() {
    static QString path = QStringLiteral(":/assets/topaz.skin");
    return path;
}

// While this is empty, no outside skin is looked for.
QString& outsideFolder() {
    static QString folder;
    return folder;
}

// The most recently made manager. A manager clears it on destruction only if it is still the
// current one.
SkinManager* currentManager = nullptr;

// Marks windows a SkinProvider skins, so the manager's event filter skips them.
const char* const kProvidedProperty = "skinProvided";

} // namespace

// ---- Skin ------------------------------------------------------------------------------------

std::optional<Skin> Skin::parse(const QByteArray& data, QString* error) {
    Skin skin;
    SkinSection* section = nullptr;
    // Each line is trimmed, so files with CRLF line endings parse too.
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        auto fail = [&](const QString& why) {
            if (error != nullptr)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        // A comment must take a whole line; a # after a value is part of the value.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // "[]" is rejected; at least one character must stand between the brackets.
            if (!line.endsWith(u']') || line.size() < 3)
                return fail(QStringLiteral("malformed section header"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section given twice fails the whole file, whereas a repeated key does not.
            if (skin.sections_.contains(name))
                return fail(QStringLiteral("section %1 given twice").arg(name));
            section = &skin.sections_[name];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Rejects a line with no "=" (index -1) and one with an empty key, such as "=x" (index 0).
        if (equals <= 0)
            return fail(QStringLiteral("expected key = value"));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Only "name = something" may come before the first header. A second name line there
        // replaces the first.
        if (section == nullptr) {
            if (key != QLatin1String("name") || value.isEmpty())
                return fail(QStringLiteral("only the name comes before the first section"));
            skin.name_ = value;
            continue;
        }
        if (!setKey(*section, key, value))
            return fail(QStringLiteral("bad key or value: %1").arg(key));
    }
    // A file of valid sections still fails without a name.
    if (skin.name_.isEmpty()) {
        if (error != nullptr)
            *error = QStringLiteral("the skin has no name");
        return std::nullopt;
    }
    return skin;
}

// An empty path or a file that cannot be opened gives no skin, and so does a parse error, whose
// message is dropped here.
std::optional<Skin> Skin::load(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

const SkinSection* Skin::section(const QString& name) const {
    const auto it = sections_.constFind(name);
    // The pointer is valid only as long as this skin is unchanged.
    return it == sections_.cend() ? nullptr : &*it;
}

QString skinSectionOf(const QWidget* control) {
    // An explicit "skinSection" property wins over the type tests. The order of the tests decides
    // the section for a control that several of them match. An empty result leaves the control
    // unskinned.
    const QVariant own = control->property("skinSection");
    if (own.isValid())
        return own.toString();
    if (qobject_cast<const SpeedButton*>(control) != nullptr)
        return QStringLiteral("SPEEDBUTTON");
    if (qobject_cast<const QPushButton*>(control) != nullptr)
        return QStringLiteral("BUTTON");
    if (qobject_cast<const QLineEdit*>(control) != nullptr)
        return QStringLiteral("EDIT");
    if (qobject_cast<const Gauge*>(control) != nullptr)
        return QStringLiteral("GAUGE");
    return {};
}

// ---- SkinManager -----------------------------------------------------------------------------

SkinManager::SkinManager(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("sSkinManager1"));
    // An outside skin of the wanted name wins; otherwise the built-in one, under its own name.
    if (!outsideFolder().isEmpty())
        skin_ = Skin::load(QDir(outsideFolder()).filePath(wantedSkinName() + QStringLiteral(".skin")));
    if (!skin_)
        skin_ = Skin::load(builtInFile());
    // Menus get a style only when a FORM section exists; ICOLINE and BUTTON are optional.
    if (skin_ && section(QStringLiteral("FORM")) != nullptr) {
        const SkinSection* form = section(QStringLiteral("FORM"));
        menuStyle_ =
            new MenuStyle(*form, section(QStringLiteral("ICOLINE")), section(QStringLiteral("BUTTON")));
        menuStyle_->setParent(this);
    }
    currentManager = this;
    // Every event of every object in the application now passes through eventFilter.
    qApp->installEventFilter(this);
}

SkinManager::~SkinManager() {
    // Menus may outlive the manager; they go back to the application's style rather than keep
    // one that is about to be deleted.
    if (menuStyle_ != nullptr) {
        const auto widgets = QApplication::allWidgets();
        for (QWidget* widget : widgets) {
            if (widget->style() == menuStyle_)
                widget->setStyle(nullptr);
        }
    }
    if (currentManager == this)
        currentManager = nullptr;
}

SkinManager* SkinManager::current() {
    return currentManager;
}

const SkinSection* SkinManager::section(const QString& name) const {
    return skin_ ? skin_->section(name) : nullptr;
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
    // An empty name or a section the skin lacks leaves the control untouched.
    const SkinSection* s = name.isEmpty() ? nullptr : section(name);
    if (s == nullptr)
        return;
    if (auto* side = qobject_cast<SpeedButton*>(control)) {
        // A speed button's border falls back to its ground colour.
        side->setFaceColors(s->ground, s->text, s->border.isValid() ? s->border : s->ground);
        side->setFade(s->fadeSteps, s->restAlpha, s->hotAlpha);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // Reusing an existing face means skinning a button twice replaces its colours rather than
        // stacking a second painter on it.
        if (auto* face =
                button->findChild<ButtonFace*>(QStringLiteral("skinButtonFace"), Qt::FindDirectChildrenOnly))
            face->setSection(*s);
        else
            new ButtonFace(button, *s);
    } else if (auto* gauge = qobject_cast<Gauge*>(control)) {
        // The gauge's bar falls back to the section's text colour.
        gauge->setColors(s->bar.isValid() ? s->bar : s->text, s->ground, s->text);
    } else {
        // Edit fields and anything else: the ground behind the text, and the text colour where
        // the section has one (an edit keeps its font's colour).
        QPalette colours = control->palette();
        // Base is the role edit fields fill behind their text.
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
    // Without auto-fill the window would not paint the Window role it was just given.
    window->setAutoFillBackground(true);
    // findChildren searches all descendants, not only direct children.
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* child : children) {
        if (auto* label = qobject_cast<QLabel*>(child)) {
            // Labels draw on the window, so they take its text colour.
            QPalette own = label->palette();
            setAllGroups(own, QPalette::WindowText, s->text);
            label->setPalette(own);
            continue;
        }
        skinControl(child, skinSectionOf(child));
    }
}

void SkinManager::skinMenu(QMenu* menu) const {
    // Setting the style again is skipped, so repeated Show events cost nothing.
    if (menuStyle_ == nullptr || menu->style() == menuStyle_)
        return;
    menu->setStyle(menuStyle_);
}

void SkinManager::skinTopLevel(QWidget* window) {
    // Windows marked by a SkinProvider are left to it, and nothing is done while active() is
    // false.
    if (!active() || window->property(kProvidedProperty).toBool())
        return;
    if (auto* menu = qobject_cast<QMenu*>(window)) {
        skinMenu(menu);
        return;
    }
    const Qt::WindowType type = window->windowType();
    // Only ordinary windows and dialogs are skinned; tool windows, tooltips and the like keep the
    // style's look.
    if (type != Qt::Window && type != Qt::Dialog)
        return;
    if (qobject_cast<QMessageBox*>(window) != nullptr) {
        // A box over a plain-skinned window (the About window) keeps the desktop's look.
        plainWindows_.removeAll(nullptr);
        // The removeAll just before drops destroyed windows, so every pointer the lambda
        // dereferences is live. A box gets the FORM colours only while no recorded window is
        // visible.
        const bool plainShown = std::any_of(plainWindows_.cbegin(), plainWindows_.cend(),
                                            [](const QPointer<QWidget>& w) { return w->isVisible(); });
        if (!plainShown)
            skinWindow(window, QStringLiteral("FORM"));
        return;
    }
    // Each window is recorded once but skinned again on every Show.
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
    // Returns false, so the Show event continues to the window after skinning.
    return false;
}

// ---- SkinProvider ----------------------------------------------------------------------------

SkinProvider::SkinProvider(QWidget* window, const QString& section, SkinManager* manager)
    : QObject(window), window_(window), section_(section), manager_(manager) {
    setObjectName(QStringLiteral("sSkinProvider1"));
    // The property is set before anything else, so the manager's filter skips this window when it
    // is shown.
    window->setProperty(kProvidedProperty, true);
    // With a null or inactive manager the window is only marked, and stays unskinned.
    if (manager_ != nullptr && manager_->active()) {
        manager_->skinWindow(window, section_);
        const auto menus = window->findChildren<QMenu*>();
        for (QMenu* menu : menus)
            manager_->skinMenu(menu);
    }
    window->installEventFilter(this);
}

bool SkinProvider::eventFilter(QObject* watched, QEvent* event) {
    // A control added after the window was built is skinned when it is first polished.
    if (watched == window_ && event->type() == QEvent::ChildPolished && manager_ != nullptr &&
        manager_->active()) {
        // ChildPolished reaches only the direct parent, so only widgets placed straight on the
        // window are caught here. Child windows are skipped.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child != nullptr && !child->isWindow())
            manager_->skinControl(child, skinSectionOf(child));
    }
    return false;
}

} // namespace toolkit
