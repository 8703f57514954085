#include "core/organizing/DraggedItem.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace pennwick {

const QString& DraggedItem::mimeType()
{
    static const QString type = QStringLiteral("application/x-app.corvalo.pennwick.item");
    return type;
}

QByteArray DraggedItem::encoded() const
{
    return QJsonDocument(QJsonObject {{QStringLiteral("id"), id.toJson()}}).toJson(QJsonDocument::Compact);
}

namespace {

Decoded<DraggedItem> fromValue(const QJsonValue& value)
{
    auto payload = json::object(value);
    if (!payload)
        return Unexpected(payload.error());
    auto member = json::member(*payload, QStringLiteral("id"));
    if (!member)
        return Unexpected(member.error());
    auto item = ProjectItem::fromJson(*member);
    if (!item)
        return Unexpected(item.error());
    return DraggedItem {std::move(*item)};
}

}  // namespace

Decoded<DraggedItem> DraggedItem::decode(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return json::failure(DecodingError::Kind::dataCorrupted, error.errorString());
    if (!document.isObject())
        return json::failure(DecodingError::Kind::typeMismatch, QStringLiteral("Expected an object."));
    return fromValue(document.object());
}

QByteArray DraggedItem::encodeAll(const std::vector<ProjectItem>& items)
{
    QJsonArray array;
    for (const ProjectItem& item : items)
        array.append(QJsonObject {{QStringLiteral("id"), item.toJson()}});
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

std::vector<ProjectItem> DraggedItem::decodeAll(const QByteArray& json)
{
    std::vector<ProjectItem> items;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject()) {
        if (auto one = fromValue(document.object()))
            items.push_back(std::move(one->id));
        return items;
    }
    for (const QJsonValue& value : document.array())
        if (auto one = fromValue(value))
            items.push_back(std::move(one->id));
    return items;
}

}  // namespace pennwick
