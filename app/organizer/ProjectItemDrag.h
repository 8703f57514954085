#pragma once

#include "app/project-models/WriteCheck.h"
#include "core/project-model/FolderSelection.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/ProjectItem.h"
#include "core/text/Json.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

// The one drag payload of the window: notes and folders dragged from the note list, the
// board or the sidebar. Each item travels as {"id": {"note": {"_0": {"folder":
// {"components": [...]}, "filename": "..."}}}} or {"id": {"folder": {"_0": {"components":
// [...]}}}}; a drag of several items carries an array of them. Paths read back are checked
// as every path from outside is: no empty, ".", ".." or "/"-holding names.
namespace ProjectItemDrag {

// The content type of the payload, also offered to the editor for note links.
QString mimeType();
// The mark of this process: a drop carrying another process's items (another window on
// another project, which may have notes of the same relative paths) is never performed.
QString processMimeType();

QByteArray encode(const ProjectItem& item);
Decoded<ProjectItem> decode(const QByteArray& json);

// The drag's data: the items in order, marked as this process's.
std::unique_ptr<QMimeData> mimeData(const std::vector<ProjectItem>& items);
// The items of a drag that began in this process; none for any other drag, or a payload
// that does not decode.
std::optional<std::vector<ProjectItem>> localItems(const QMimeData* data);

}  // namespace ProjectItemDrag

namespace ProjectDrop {

// Whether the dragged items may be dropped on the target now: they came from this
// process, the project may be organized, and the organizing rules plan a move.
bool accepts(const QMimeData* data, const FolderSelection& target, const WriteCheck& check,
             const LibraryState& library);

}  // namespace ProjectDrop

}  // namespace pennwick
