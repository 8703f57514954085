/*
 * Runs single reads, writes and moves in the rooted folder under claims from the process-wide
 * coordinator, and reads the folder back as events. A claim names its file by absolute path, while
 * the work inside it goes through the rooted folder with relative paths. The event methods take no
 * claim themselves.
 */
#include "app/models/project-folder/DiskWriting.h"

#include "platform/coordination/InProcessCoordinator.h"

namespace pennwick {

RootedPath DiskWriting::at(const ProjectItem& item)
{
    if (const NotePath* note = item.noteIf())
        return at(*note);
    // An item that is no note must hold a folder, as this is dereferenced untested.
    return at(*item.folderIf());
}

QString DiskWriting::absolute(const RootedPath& path) const
{
    // The open note claims its file by the same spelling.
    return path.isRoot() ? folder.canonicalPath() : folder.canonicalPath() + u'/' + path.description();
}

FileResult<void> DiskWriting::coordinatedWrite(const RootedPath& path, unsigned options,
                                               const std::function<FileResult<void>()>& step) const
{
    FileResult<void> result;
    // The step's outcome leaves the callback through `result`, captured by reference, so the
    // callback must have ended when write() returns.
    const auto coordination = InProcessCoordinator::shared().write(absolute(path), options,
                                                                   [&](const QString&) { result = step(); });
    return coordinatedOutcome<PlatformError>(coordination, std::move(result));
}

FileResult<void> DiskWriting::coordinatedMove(const RootedPath& from, const RootedPath& to) const
{
    FileResult<void> result;
    const auto coordination = InProcessCoordinator::shared().move(
        absolute(from), absolute(to), [&](const QString&, const QString&) { result = folder.move(from, to); });
    return coordinatedOutcome<PlatformError>(coordination, std::move(result));
}

FileResult<FileContents> DiskWriting::coordinatedRead(const RootedPath& path, qint64 cap) const
{
    // Empty until the callback has run; a failed claim returns before the dereference below.
    std::optional<FileResult<FileContents>> result;
    const auto coordination =
        InProcessCoordinator::shared().read(absolute(path), [&](const QString&) { result = folder.read(path, cap); });
    if (!coordination)
        return Unexpected(coordination.error());
    return std::move(*result);
}

bool DiskWriting::isPlainFile(const RootedPath& path) const
{
    // Facts that cannot be read count as not plain, so a missing file gives false.
    const auto facts = folder.facts(path);
    return facts && facts->isRegularFile && !facts->isSymbolicLink;
}

LibraryEvent DiskWriting::noteEvent(const NotePath& note) const
{
    if (auto entry = reader.readNote(note))
        return LibraryEvent::noteRead(std::move(*entry));
    return LibraryEvent::noteGone(note);
}

void DiskWriting::appendSubtree(const FolderPath& start, std::vector<LibraryEvent>& events) const
{
    // A cancelled walk stops before its next folder, so the events may cover only part of the
    // subtree.
    for (LibraryEvent& event : reader.readSubtree(start, cancel))
        events.push_back(std::move(event));
}

LibraryEvent DiskWriting::trashRead() const
{
    // The trash is read whole even after a cancellation: it tells what the trash holds now.
    static const CancelToken never;
    return LibraryEvent::trashRead(reader.readTrash(never));
}

}  // namespace pennwick
