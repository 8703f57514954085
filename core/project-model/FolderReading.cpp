#include "core/project-model/FolderReading.h"

#include "core/file-error/FileError.h"
#include "core/project-model/NoteExcerpt.h"
#include "core/text/Utf8.h"

#include <utility>

namespace pennwick {

LibraryFailure FolderReading::failure(std::int64_t code)
{
    if (isMissing(code))
        return LibraryFailure::missing;
    if (code == FileError::fileReadNoPermission)
        return LibraryFailure::accessLost;
    return LibraryFailure::unreadable;
}

bool FolderReading::isMissing(std::int64_t code)
{
    return code == FileError::fileNoSuchFile || code == FileError::fileReadNoSuchFile;
}

LibraryEvent FolderReading::failureEvent(const FolderPath& folder, LibraryFailure failure)
{
    if (folder.isRoot())
        return LibraryEvent::failed(failure);
    if (failure == LibraryFailure::missing)
        return LibraryEvent::folderGone(folder);
    return LibraryEvent::folderUnreadable(folder);
}

bool ReadingPace::isDue(const FolderPath& folder, Duration elapsed) { return folder.isRoot() || elapsed >= interval; }

FolderPath ReadingPace::pacedFolder(const LibraryEvent& event)
{
    switch (event.kind()) {
    case LibraryEvent::Kind::folderRead:
    case LibraryEvent::Kind::folderGone:
    case LibraryEvent::Kind::folderUnreadable:
        return event.folder();
    default:
        return FolderPath::root();
    }
}

std::optional<LibraryEvent> ReadingPace::Pending::add(LibraryEvent event, Instant now)
{
    const bool due = isDue(pacedFolder(event), now - lastSent_);
    events_.push_back(std::move(event));
    if (!due)
        return std::nullopt;
    lastSent_ = now;
    return LibraryEvent::batch(std::exchange(events_, {}));
}

CloudCopy CloudCopies::fromStatus(std::optional<QStringView> status)
{
    if (!status)
        return CloudCopy::local;
    if (*status == statusCurrent)
        return CloudCopy::current;
    if (*status == statusDownloaded)
        return CloudCopy::downloaded;
    return CloudCopy::notDownloaded;
}

bool CloudCopies::isOnDisk(CloudCopy copy) { return copy != CloudCopy::notDownloaded; }


std::optional<QString> NotePrefix::text(QByteArrayView bytes)
{
    if (auto whole = utf8::decode(bytes))
        return whole;
    // A shorter read was the whole file: it is not UTF-8 text.
    if (bytes.size() < length)
        return std::nullopt;
    for (qsizetype cut = 1; cut <= 3; ++cut)
        if (auto text = utf8::decode(bytes.first(bytes.size() - cut)))
            return text;
    return std::nullopt;
}

NotePreview NotePrefix::preview(CloudCopy copy, std::optional<QByteArrayView> bytes, QStringView title)
{
    if (!CloudCopies::isOnDisk(copy))
        return NotePreview::cloudOnly();
    if (!bytes)
        return NotePreview::unreadable();
    std::optional<QString> prefix = text(*bytes);
    if (!prefix)
        return NotePreview::unreadable();
    return NotePreview::text(NoteExcerpt::fromText(*prefix, title));
}

}  // namespace pennwick
