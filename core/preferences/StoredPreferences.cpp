/*
 * Turns setting records into JSON and back, and answers their values in two stages. fromJson()
 * checks the shape, stopping at the first error and handing it to the caller. The look-ups then
 * compare the version and, for line counts and folder names, check the value, which the record
 * carries unchecked until then. Records with a text value share decodeRaw() and rawJson(); line
 * counts and folders are read and written by their own code.
 */
#include "core/preferences/StoredPreferences.h"

#include "core/project-model/ItemName.h"
#include "core/text/Text.h"

#include <QJsonArray>

namespace pennwick {

namespace {

// Shared by versioned() and the toJson() functions, so the field is read and written under one
// name.
const QString versionKey = QStringLiteral("version");

// The record's object and its version, which every record has.
Decoded<std::pair<QJsonObject, std::int64_t>> versioned(const QJsonValue& v)
{
    const auto o = json::object(v);
    if (!o)
        return Unexpected(o.error());
    const auto version = json::integer(*o, versionKey);
    if (!version)
        return Unexpected(version.error());
    return std::pair{*o, *version};
}

// A record of a version and one text field that must be a raw value of its type.
template <typename Record, typename T>
Decoded<Record> decodeRaw(const QJsonValue& v, const QString& key, std::optional<T> (*fromRaw)(QStringView))
{
    const auto record = versioned(v);
    if (!record)
        return Unexpected(record.error());
    const auto& [o, version] = *record;
    const auto text = json::string(o, key);
    if (!text)
        return Unexpected(text.error());
    // The text is looked up whatever the version says, so a version 2 record with an unknown text
    // fails to decode instead of decoding and falling back later.
    const auto value = fromRaw(*text);
    if (!value)
        return json::failure(DecodingError::Kind::dataCorrupted, QStringLiteral("unknown %1 \"%2\"").arg(key, *text));
    return Record{version, *value};
}

// Writes the version the record holds, not the current one, so a record of another version keeps
// its number when written again.
QJsonObject rawJson(std::int64_t version, const QString& key, const QString& raw)
{
    return {{versionKey, static_cast<qint64>(version)}, {key, raw}};
}

}  // namespace

TextSize StoredTextSize::textSize() const { return known().value_or(TextSize::medium); }

std::optional<TextSize> StoredTextSize::known() const
{
    // The size was matched to an enumerator when it was decoded, so the version is all that is
    // left to check. Older and newer versions are refused alike.
    return version == currentVersion ? std::optional(size) : std::nullopt;
}

QJsonObject StoredTextSize::toJson() const { return rawJson(version, QStringLiteral("size"), TextSizes::raw(size)); }

Decoded<StoredTextSize> StoredTextSize::fromJson(const QJsonValue& v)
{
    return decodeRaw<StoredTextSize>(v, QStringLiteral("size"), &TextSizes::fromRaw);
}

ExcerptLines StoredExcerptLines::excerptLines() const { return known().value_or(ExcerptLineCounts::standard); }

std::optional<ExcerptLines> StoredExcerptLines::known() const
{
    // Unlike a text size, the number may still be out of range here: {1, 4} has the right version
    // but gives none, and excerptLines() then answers two.
    return version == currentVersion ? ExcerptLineCounts::fromRaw(lines) : std::nullopt;
}

QJsonObject StoredExcerptLines::toJson() const
{
    return {{versionKey, static_cast<qint64>(version)}, {QStringLiteral("lines"), static_cast<qint64>(lines)}};
}

Decoded<StoredExcerptLines> StoredExcerptLines::fromJson(const QJsonValue& v)
{
    const auto record = versioned(v);
    if (!record)
        return Unexpected(record.error());
    const auto& [o, version] = *record;
    const auto lines = json::integer(o, QStringLiteral("lines"));
    if (!lines)
        return Unexpected(lines.error());
    // Any integer is kept as it came; known() decides whether it is a line count.
    return StoredExcerptLines{version, *lines};
}

std::optional<FolderPath> StoredDailyFolder::folderPath() const
{
    if (version != currentVersion)
        return std::nullopt;
    // One bad name refuses the whole folder, since a shortened path would point to a different
    // one. With no names the loop has nothing to refuse, and the result is the project folder
    // itself, which is not the same as none.
    for (const auto& name : components) {
        // A NUL would end the name early wherever the path meets the system.
        if (!ItemName::check(name) || name.contains(QChar(u'\0')))
            return std::nullopt;
    }
    return FolderPath(components);
}

QJsonObject StoredDailyFolder::toJson() const
{
    return {{versionKey, static_cast<qint64>(version)},
            {QStringLiteral("components"), QJsonArray::fromStringList(components)}};
}

Decoded<StoredDailyFolder> StoredDailyFolder::fromJson(const QJsonValue& v)
{
    const auto record = versioned(v);
    if (!record)
        return Unexpected(record.error());
    const auto& [o, version] = *record;
    const auto array = json::array(o, QStringLiteral("components"));
    if (!array)
        return Unexpected(array.error());
    QStringList components;
    for (const auto& item : *array) {
        // Checked first because toString() would turn a number into an empty text instead of
        // failing.
        if (!item.isString())
            return json::failure(DecodingError::Kind::typeMismatch, QStringLiteral("a component is not a text"));
        components.append(item.toString());
    }
    return StoredDailyFolder{version, components};
}

bool operator==(const StoredDailyFolder& a, const StoredDailyFolder& b)
{
    // Compares the names by FolderPath's own equality rather than as plain lists. The names are
    // not checked first, so records that folderPath() refuses can still be equal.
    return a.version == b.version && FolderPath(a.components) == FolderPath(b.components);
}

std::optional<NoteFont> StoredNoteFont::noteFont() const
{
    // Gives none rather than a font of its own, because the editing and reading settings share
    // this record type but have different fallbacks.
    return version == currentVersion ? std::optional(font) : std::nullopt;
}

QJsonObject StoredNoteFont::toJson() const { return rawJson(version, QStringLiteral("font"), NoteFonts::raw(font)); }

Decoded<StoredNoteFont> StoredNoteFont::fromJson(const QJsonValue& v)
{
    return decodeRaw<StoredNoteFont>(v, QStringLiteral("font"), &NoteFonts::fromRaw);
}

NoteStart StoredNoteStart::noteStart() const { return known().value_or(NoteStart::title); }

std::optional<NoteStart> StoredNoteStart::known() const
{
    return version == currentVersion ? std::optional(start) : std::nullopt;
}

QJsonObject StoredNoteStart::toJson() const { return rawJson(version, QStringLiteral("start"), NoteStarts::raw(start)); }

Decoded<StoredNoteStart> StoredNoteStart::fromJson(const QJsonValue& v)
{
    return decodeRaw<StoredNoteStart>(v, QStringLiteral("start"), &NoteStarts::fromRaw);
}

}  // namespace pennwick
