#pragma once

#include "core/project-model/ProjectItem.h"
#include "core/text/Json.h"

#include <QByteArray>
#include <QJsonObject>

#include <vector>

namespace pennwick {

// The one drag payload of the window: a note or a folder, as the JSON {"id": item}, where
// the item is {"note": {"_0": {"folder": {"components": [...]}, "filename": "..."}}} or
// {"folder": {"_0": {"components": [...]}}}. Paths read back are checked as every path
// from outside is: no empty, ".", ".." or "/"-holding names.
struct DraggedItem {
    ProjectItem id;

    QJsonObject toJson() const;
    static Decoded<DraggedItem> fromJson(const QJsonValue& value);
    QByteArray encoded() const;
    static Decoded<DraggedItem> decode(const QByteArray& json);

    // A drag of several items carries a JSON array of payloads; one payload alone is read
    // as well. One payload that does not decode fails the whole drag: moving or linking
    // only part of what the user dragged would surprise them.
    static QByteArray encodeAll(const std::vector<ProjectItem>& items);
    static Decoded<std::vector<ProjectItem>> decodeAll(const QByteArray& json);

    friend bool operator==(const DraggedItem&, const DraggedItem&) = default;
};

}  // namespace pennwick
