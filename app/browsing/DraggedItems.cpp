/*
 * Turns project items into the bytes of a drag and back again. encoded and decoded mirror each
 * other, so a change to the JSON shape has to be made in both, and mimeData files the bytes under
 * mimeType, the format name a drop target looks for.
 */
#include "app/browsing/DraggedItems.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace pennwick {

QString DraggedItems::mimeType()
{
    return QStringLiteral("application/x-app.corvalo.pennwick.item");
}

QByteArray DraggedItems::encoded(const std::vector<ProjectItem>& items)
{
    QJsonArray all;
    for (const ProjectItem& item : items)
        all.append(QJsonObject{{QStringLiteral("id"), item.toJson()}});
    return QJsonDocument(all).toJson(QJsonDocument::Compact);
}

std::unique_ptr<QMimeData> DraggedItems::mimeData(const std::vector<ProjectItem>& items)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(mimeType(), encoded(items));
    return data;
}

std::optional<std::vector<ProjectItem>> DraggedItems::decoded(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    // An empty array is valid and yields an empty list, which is not the same as none.
    std::vector<ProjectItem> items;
    for (const QJsonValue& payload : document.array()) {
        if (!payload.isObject() || !payload.toObject().contains(u"id"))
            return std::nullopt;
        Decoded<ProjectItem> item = ProjectItem::fromJson(payload.toObject().value(u"id"));
        // One malformed item refuses the whole drag, so a caller never gets part of it.
        if (!item)
            return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

}  // namespace pennwick
