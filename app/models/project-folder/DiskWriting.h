#pragma once

#include "app/models/project-folder/FolderReader.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "platform/execution/CancelToken.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <functional>
#include <vector>

namespace pennwick {

// What the folder's moves, trash and picture carriage share while one of them runs on
// the folder's executor: the rooted folder, its reader, the caller's token, and every
// change made under a claim that keeps the project's other writers (the open note's
// saves among them) out of the same files.
struct DiskWriting {
    RootedFolder& folder;
    FolderReader& reader;
    const CancelToken& cancel;
    // Sends a write's events to every listener.
    std::function<void(std::vector<LibraryEvent>)> broadcast;

    static RootedPath at(const FolderPath& path) { return RootedPath(path.components); }
    static RootedPath at(const NotePath& note) { return RootedPath(note.folder.components + QStringList{note.filename}); }
    static RootedPath at(const ImageFile& image)
    {
        return RootedPath(image.folder.components + QStringList{image.filename});
    }
    static RootedPath at(const ProjectItem& item);

    bool isCancelled() const { return cancel.isCancelled(); }

    // `step` runs while the item is claimed for writing; the claim's own failure comes first.
    FileResult<void> coordinatedWrite(const RootedPath& path, unsigned options,
                                      const std::function<FileResult<void>()>& step) const;
    // The item moved to a free name; a taken one fails and nothing is replaced.
    FileResult<void> coordinatedMove(const RootedPath& from, const RootedPath& to) const;

    // The file's bytes, refused above `cap`, read while no write of ours is on its way.
    FileResult<FileContents> coordinatedRead(const RootedPath& path, qint64 cap) const;

    // A plain file: a regular file, not a link.
    bool isPlainFile(const RootedPath& path) const;

    // noteRead of the note's entry, or noteGone when it cannot be read.
    LibraryEvent noteEvent(const NotePath& note) const;
    // The folder and everything below it, breadth first, shallowest first.
    void appendSubtree(const FolderPath& start, std::vector<LibraryEvent>& events) const;
    LibraryEvent trashRead() const;

private:
    QString absolute(const RootedPath& path) const;
};

}  // namespace pennwick
