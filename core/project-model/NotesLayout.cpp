/*
 * Turns the notes layout into a small versioned JSON record and back. Reading takes two steps:
 * fromJson checks only that both keys are there with the right types, while known and notesLayout
 * judge the version and the text afterwards. A record with another version or an unfamiliar layout
 * therefore still decodes, and encodes again with the values it came with.
 */
#include "core/project-model/NotesLayout.h"

#include "core/text/Text.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace pennwick {

QString NotesLayouts::rawValue(NotesLayout layout)
{
    return layout == NotesLayout::board ? QStringLiteral("board") : QStringLiteral("list");
}

std::optional<NotesLayout> NotesLayouts::fromRaw(QStringView raw)
{
    if (raw == u"list")
        return NotesLayout::list;
    if (raw == u"board")
        return NotesLayout::board;
    return std::nullopt;
}

StoredNotesLayout StoredNotesLayout::make(NotesLayout layout)
{
    return StoredNotesLayout{currentVersion, NotesLayouts::rawValue(layout)};
}

NotesLayout StoredNotesLayout::notesLayout() const { return known().value_or(NotesLayout::list); }

std::optional<NotesLayout> StoredNotesLayout::known() const
{
    // The version is judged first: a version 2 record holding "board" gives none here, and
    // notesLayout then falls back to the list.
    return version == currentVersion ? NotesLayouts::fromRaw(layout) : std::nullopt;
}

QJsonObject StoredNotesLayout::toJson() const
{
    return QJsonObject{{QStringLiteral("version"), static_cast<qint64>(version)}, {QStringLiteral("layout"), layout}};
}

QByteArray StoredNotesLayout::encoded() const
{
    // QJsonObject sorts its keys; the record is written in its own order, the text
    // escaped by the JSON writer.
    QByteArray quoted = QJsonDocument(QJsonArray{layout}).toJson(QJsonDocument::Compact);
    // The one-item array comes out as ["board"]; without its first and last byte, "board" is left
    // with its quotes and escapes.
    quoted = quoted.mid(1, quoted.size() - 2);
    return "{\"version\":" + QByteArray::number(static_cast<qlonglong>(version)) + ",\"layout\":" + quoted + '}';
}

Decoded<StoredNotesLayout> StoredNotesLayout::fromJson(const QJsonValue& v)
{
    const auto object = json::object(v);
    if (!object)
        return Unexpected(object.error());
    const auto version = json::integer(*object, QStringLiteral("version"));
    if (!version)
        return Unexpected(version.error());
    const auto layout = json::string(*object, QStringLiteral("layout"));
    if (!layout)
        return Unexpected(layout.error());
    return StoredNotesLayout{*version, *layout};
}

bool operator==(const StoredNotesLayout& a, const StoredNotesLayout& b)
{
    return a.version == b.version && text::equal(a.layout, b.layout);
}

}  // namespace pennwick
