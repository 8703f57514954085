#pragma once

#include "app/models/project-models/WriteCheck.h"
#include "core/project-model/FolderSelection.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/ProjectItem.h"

#include <QMimeData>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

// The drag data of notes and folders dragged from the note list, the board or the sidebar,
// and dropped on the sidebar or into the editor: the items' payloads (`DraggedItem`)
// under one content type, with the mark of the process they were dragged in.
namespace ProjectItemDrag {

// The content type of the payload, also offered to the editor for note links.
QString mimeType();
// The mark of this process: a drop carrying another process's items (another window on
// another project, which may have notes of the same relative paths) is never performed.
QString processMimeType();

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
