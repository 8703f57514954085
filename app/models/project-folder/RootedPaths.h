#pragma once

#include "core/project-model/Paths.h"
#include "platform/rooted-fs/RootedPath.h"

namespace pennwick {

// Where a project's folder, note or picture lies below the rooted folder.
inline RootedPath rooted(const FolderPath& folder) { return RootedPath(folder.components); }
inline RootedPath rooted(const NotePath& note) { return RootedPath(note.folder.components + QStringList{note.filename}); }
inline RootedPath rooted(const ImageFile& image)
{
    return RootedPath(image.folder.components + QStringList{image.filename});
}

}  // namespace pennwick
