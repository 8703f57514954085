/*
 * Packs dragged items into MIME data and reads them back at the drop. The items go out as a JSON
 * array beside a mark made once per process, and on the way back the mark is compared before
 * anything is parsed. Decoding a single item reports what was wrong, while reading a whole drag
 * turns every failure into no items, which the drop check then refuses.
 */
#include "app/organizer/ProjectItemDrag.h"

#include "core/organizing/Organizing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QUuid>

namespace pennwick {
namespace {

// Created at first use and kept until the process ends, so a drag and its drop see the same mark.
const QString& processMark()
{
    static const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark;
}

QJsonObject payload(const ProjectItem& item) { return QJsonObject{{QStringLiteral("id"), item.toJson()}}; }

Decoded<ProjectItem> fromPayload(const QJsonValue& value)
{
    auto object = json::object(value);
    if (!object)
        return Unexpected(object.error());
    // Only what "id" holds must have a single member; other members beside "id" are not looked at.
    auto id = json::object(*object, QStringLiteral("id"));
    if (!id)
        return Unexpected(id.error());
    // A keyed case has exactly one member; extra members make the value ambiguous.
    if (id->size() != 1)
        return json::failure(DecodingError::Kind::typeMismatch,
                             QStringLiteral("Invalid number of keys found, expected one."));
    return ProjectItem::fromJson(*id);
}

Decoded<QJsonValue> parse(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return json::failure(DecodingError::Kind::dataCorrupted, error.errorString());
    if (document.isArray())
        return QJsonValue(document.array());
    return QJsonValue(document.object());
}

}  // namespace

QString ProjectItemDrag::mimeType() { return QStringLiteral("application/x-app.corvalo.pennwick.item"); }

QString ProjectItemDrag::processMimeType() { return QStringLiteral("application/x-app.corvalo.pennwick.process"); }

QByteArray ProjectItemDrag::encode(const ProjectItem& item)
{
    return QJsonDocument(payload(item)).toJson(QJsonDocument::Compact);
}

Decoded<ProjectItem> ProjectItemDrag::decode(const QByteArray& json)
{
    auto value = parse(json);
    if (!value)
        return Unexpected(value.error());
    return fromPayload(*value);
}

std::unique_ptr<QMimeData> ProjectItemDrag::mimeData(const std::vector<ProjectItem>& items)
{
    QJsonArray payloads;
    for (const ProjectItem& item : items)
        payloads.append(payload(item));
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType(), QJsonDocument(payloads).toJson(QJsonDocument::Compact));
    data->setData(processMimeType(), processMark().toUtf8());
    return data;
}

std::optional<std::vector<ProjectItem>> ProjectItemDrag::localItems(const QMimeData* data)
{
    // Data without a mark gives an empty byte array here, which never equals the UUID text, so it
    // is refused like a wrong mark.
    if (!data || !data->hasFormat(mimeType()) || data->data(processMimeType()) != processMark().toUtf8())
        return std::nullopt;
    auto value = parse(data->data(mimeType()));
    if (!value)
        return std::nullopt;
    // A lone object, as encode() writes it, is read as an array of one.
    const QJsonArray payloads = value->isArray() ? value->toArray() : QJsonArray{*value};
    std::vector<ProjectItem> items;
    for (const QJsonValue& one : payloads) {
        auto item = fromPayload(one);
        // One bad item refuses the whole drag, so a caller never gets a part of it.
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

bool ProjectDrop::accepts(const QMimeData* data, const FolderSelection& target, const WriteCheck& check,
                          const LibraryState& library)
{
    const auto items = ProjectItemDrag::localItems(data);
    // An empty array decodes to an empty list, not to none, and needs its own test.
    if (!items || items->empty() || !check.canOrganize())
        return false;
    // The plan is made only to learn whether there is one, and is then dropped.
    return Organizing::moveItems(*items, target, library).has_value();
}

}  // namespace pennwick
