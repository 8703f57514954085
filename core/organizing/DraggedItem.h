#pragma once

#include "core/project-model/ProjectItem.h"
#include "core/text/Json.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace pennwick {

// The one drag payload of the window: a note or a folder, as the JSON {"id": item}.
struct DraggedItem {
    ProjectItem id;

    // The MIME type the payload travels under, inside the application and to its editor.
    static const QString& mimeType();
    QByteArray encoded() const;
    static Decoded<DraggedItem> decode(const QByteArray& json);

    // Several items travel as a JSON array of payloads; one payload alone is read as well.
    // Items that do not decode are skipped.
    static QByteArray encodeAll(const std::vector<ProjectItem>& items);
    static std::vector<ProjectItem> decodeAll(const QByteArray& json);

    friend bool operator==(const DraggedItem&, const DraggedItem&) = default;
};

}  // namespace pennwick
