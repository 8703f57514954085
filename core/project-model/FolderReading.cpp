#include "core/project-model/FolderReading.h"

#include "core/file-error/FileError.h"
#include "core/project-model/NoteExcerpt.h"
#include "core/text/Utf8.h"

#include <algorithm>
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


namespace {

// How much of a prefix is decoded first for its excerpt.
constexpr qsizetype excerptHead = 1024;

// The prefix's text written to `out`, which has room for one unit per byte: the units
// written; none when it is not UTF-8.
std::optional<qsizetype> decodePrefix(QByteArrayView bytes, char16_t* out)
{
    if (auto whole = utf8::decodeTo(out, bytes))
        return whole;
    // A shorter read was the whole file: it is not UTF-8 text.
    if (bytes.size() < NotePrefix::length)
        return std::nullopt;
    for (qsizetype cut = 1; cut <= 3; ++cut)
        if (auto units = utf8::decodeTo(out, bytes.first(bytes.size() - cut)))
            return units;
    return std::nullopt;
}

}  // namespace

std::optional<QString> NotePrefix::text(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    const auto units = decodePrefix(bytes, reinterpret_cast<char16_t*>(out.data()));
    if (!units)
        return std::nullopt;
    out.truncate(*units);
    return out;
}

NotePreview NotePrefix::preview(CloudCopy copy, std::optional<QByteArrayView> bytes, QStringView title)
{
    if (!CloudCopies::isOnDisk(copy))
        return NotePreview::cloudOnly();
    if (!bytes)
        return NotePreview::unreadable();
    // The text is only looked at for its excerpt: decoded on the stack, not on the heap,
    // where every note's reading would take and give back as much again.
    if (bytes->size() <= length) {
        const qsizetype valid = utf8::wellFormedLength(*bytes);
        // Only a full-length prefix may end in a character the read cut in two.
        if (valid < bytes->size() && (bytes->size() < length || valid < bytes->size() - 3))
            return NotePreview::unreadable();
        // The excerpt needs only the first lines, which a kilobyte usually holds: the rest
        // is checked above without being decoded, unless those lines are not enough.
        const auto* const data = reinterpret_cast<const unsigned char*>(bytes->data());
        qsizetype head = std::min(valid, excerptHead);
        while (head < valid && (data[head] & 0xC0) == 0x80)
            --head;
        char16_t decoded[length];
        if (head < valid) {
            const auto units = utf8::decodeTo(decoded, bytes->first(head));
            if (auto excerpt = NoteExcerpt::fromStart(QStringView(decoded, *units), title))
                return NotePreview::text(std::move(*excerpt));
        }
        const auto units = utf8::decodeTo(decoded, bytes->first(valid));
        return NotePreview::text(NoteExcerpt::fromText(QStringView(decoded, *units), title));
    }
    std::optional<QString> prefix = text(*bytes);
    if (!prefix)
        return NotePreview::unreadable();
    return NotePreview::text(NoteExcerpt::fromText(*prefix, title));
}

}  // namespace pennwick
