/*
 * Turns dragged notes and folders into JSON bytes and back. Writing wraps each item with toJson.
 * Reading parses the bytes, checks the outer shape and hands each value to fromJson, so a single
 * payload and a list pass the same checks. The first error met is handed back as it is and ends
 * the reading.
 */
#include "core/organizing/DraggedItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace pennwick {
namespace {

// Reports bytes that are not JSON as dataCorrupted, which keeps them apart from valid JSON of the
// wrong shape, reported as typeMismatch.
Decoded<QJsonDocument> parsed(const QByteArray& json)
{
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return json::failure(DecodingError::Kind::dataCorrupted, error.errorString());
    return document;
}

}  // namespace

QJsonObject DraggedItem::toJson() const { return QJsonObject{{QStringLiteral("id"), id.toJson()}}; }

Decoded<DraggedItem> DraggedItem::fromJson(const QJsonValue& value)
{
    auto payload = json::object(value);
    if (!payload)
        return Unexpected(payload.error());
    auto item = json::object(*payload, QStringLiteral("id"));
    if (!item)
        return Unexpected(item.error());
    // A keyed case has exactly one member; anything beside it makes the value ambiguous.
    if (item->size() != 1)
        return json::failure(DecodingError::Kind::typeMismatch,
                             QStringLiteral("Invalid number of keys found, expected one."));
    auto id = ProjectItem::fromJson(*item);
    if (!id)
        return Unexpected(id.error());
    return DraggedItem{std::move(*id)};
}

QByteArray DraggedItem::encoded() const { return QJsonDocument(toJson()).toJson(QJsonDocument::Compact); }

Decoded<DraggedItem> DraggedItem::decode(const QByteArray& json)
{
    auto document = parsed(json);
    if (!document)
        return Unexpected(document.error());
    // object() gives an empty object when the document holds an array, so without this test the
    // error would no longer name the real cause.
    if (!document->isObject())
        return json::failure(DecodingError::Kind::typeMismatch, QStringLiteral("Expected an object."));
    return fromJson(document->object());
}

QByteArray DraggedItem::encodeAll(const std::vector<ProjectItem>& items)
{
    QJsonArray array;
    for (const ProjectItem& item : items)
        array.append(DraggedItem{item}.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

Decoded<std::vector<ProjectItem>> DraggedItem::decodeAll(const QByteArray& json)
{
    auto document = parsed(json);
    if (!document)
        return Unexpected(document.error());
    // A lone payload is read as an array of one. An empty array passes and gives an empty list.
    const QJsonArray array = document->isArray() ? document->array() : QJsonArray{document->object()};
    std::vector<ProjectItem> items;
    items.reserve(std::size_t(array.size()));
    for (const QJsonValue& value : array) {
        auto payload = fromJson(value);
        // Returning here drops the items already read, so the caller gets the full list or none of
        // it.
        if (!payload)
            return Unexpected(payload.error());
        items.push_back(std::move(payload->id));
    }
    return items;
}

}  // namespace pennwick
