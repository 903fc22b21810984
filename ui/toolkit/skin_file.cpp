/*
 * Turns the text of a skin into a Skin: the data is split into lines, blank and "#" lines are
 * skipped, each "[NAME]" header opens a new section in the map, and each later "key = value" line
 * is set on that section through setKey's tables of field pointers. Before the first header only a
 * "name" line is allowed. Any bad line ends the whole parse with a one-based line number in the
 * message, and a skin without a name is refused. load reads a file and hands its bytes to parse
 * without asking for the message.
 */
#include "ui/toolkit/skin_file.h"

#include <QFile>

namespace toolkit {

namespace {

// Needs exactly three comma-separated parts, each a whole number from 0 to 255 once trimmed: "200,
// 237, 255" passes, while "200, 237" or "300, 0, 0" fail. On failure `colour` is left as it was.
bool parseColour(const QString& text, QColor& colour) {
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

// Both bounds are inclusive. On failure `number` keeps its old value, so the section's default
// stays.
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
    // Each key maps to a field through a pointer to member, so one loop serves every colour key.
    // Matching is exact and case-sensitive.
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
    // Every number must be at least 0; the upper bounds are 255 for the opacities, 100 for the
    // fade and 16 for the border width.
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
    // An unknown key fails here, which makes the whole parse fail rather than skip the line.
    return false;
}

} // namespace

std::optional<Skin> Skin::parse(const QByteArray& data, QString* error) {
    Skin skin;
    SkinSection* section = nullptr;
    // trimmed() on each line below also removes a trailing carriage return, so files with CRLF
    // line ends parse the same way.
    const QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        auto fail = [&](const QString& why) {
            if (error != nullptr)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return std::nullopt;
        };
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // "[]" is refused because it is shorter than three characters.
            if (!line.endsWith(u']') || line.size() < 3)
                return fail(QStringLiteral("malformed section header"));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A repeated section is refused rather than merged into the first one.
            if (skin.sections_.contains(name))
                return fail(QStringLiteral("section %1 given twice").arg(name));
            // operator[] inserts a default SkinSection, so keys the file leaves out keep the
            // struct's defaults (opacities 255, fade 0, border 0, invalid colours).
            section = &skin.sections_[name];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // -1 means there is no "=", and 0 means the key is empty, as in "= 3". Only the first "="
        // splits the line, so a value may contain more.
        if (equals <= 0)
            return fail(QStringLiteral("expected key = value"));
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section == nullptr) {
            if (key != QLatin1String("name") || value.isEmpty())
                return fail(QStringLiteral("only the name comes before the first section"));
            // A second "name" line replaces the first.
            skin.name_ = value;
            continue;
        }
        if (!setKey(*section, key, value))
            return fail(QStringLiteral("bad key or value: %1").arg(key));
    }
    // An empty file, or one with sections but no name, fails here.
    if (skin.name_.isEmpty()) {
        if (error != nullptr)
            *error = QStringLiteral("the skin has no name");
        return std::nullopt;
    }
    return skin;
}

// An empty path fails without touching the file system.
std::optional<Skin> Skin::load(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

// The pointer points into the map and stays usable only while this Skin lives and is not changed.
const SkinSection* Skin::section(const QString& name) const {
    const auto it = sections_.constFind(name);
    return it == sections_.cend() ? nullptr : &*it;
}

} // namespace toolkit
