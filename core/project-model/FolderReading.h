#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/text/Instant.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace pennwick {

// What a failed read of a folder means to the project.
namespace FolderReading {
// `code` is a file error code (core/file-error).
LibraryFailure failure(std::int64_t code);
bool isMissing(std::int64_t code);
// For the root the whole project fails; any other folder is gone or marked unreadable.
LibraryEvent failureEvent(const FolderPath& folder, LibraryFailure failure);
}  // namespace FolderReading

// How often the events of the first full read of the tree reach the listener: the
// root's events at once, those of the folders below it no more often than `interval`.
namespace ReadingPace {
inline constexpr Duration interval = Duration::fromMilliseconds(200);

bool isDue(const FolderPath& folder, Duration elapsed);
// The folder an event is paced by: its own for a folder read, gone or unreadable, the
// root for every other event.
FolderPath pacedFolder(const LibraryEvent& event);

// The events collected between two sends.
class Pending {
public:
    explicit Pending(Instant readBegan) : lastSent_(readBegan) {}

    // Adds the event; when a send is due, the batch of everything pending, which then
    // counts as sent at `now`.
    std::optional<LibraryEvent> add(LibraryEvent event, Instant now);
    bool isEmpty() const { return events_.empty(); }
    // The events not sent yet, which then count as sent.
    std::vector<LibraryEvent> take() { return std::exchange(events_, {}); }

private:
    std::vector<LibraryEvent> events_;
    Instant lastSent_;
};
}  // namespace ReadingPace

// Whether a file's content is on this computer. Files here are always local; the other
// cases stand for synced folders whose files may exist only as placeholders.
enum class CloudCopy { local, current, downloaded, notDownloaded };

namespace CloudCopies {
// The download status texts a synced file can report.
inline constexpr QStringView statusCurrent = u"NSURLUbiquitousItemDownloadingStatusCurrent";
inline constexpr QStringView statusDownloaded = u"NSURLUbiquitousItemDownloadingStatusDownloaded";
inline constexpr QStringView statusNotDownloaded = u"NSURLUbiquitousItemDownloadingStatusNotDownloaded";

CloudCopy fromStatus(std::optional<QStringView> status);
bool isOnDisk(CloudCopy copy);
}  // namespace CloudCopies

// The text a note's preview is made from: its first bytes, decoded strictly.
namespace NotePrefix {
inline constexpr qsizetype length = 4096;

// None when the bytes are not UTF-8, except for a character that the read cut in two
// at the end of a full-length prefix, which is left out.
std::optional<QString> text(QByteArrayView bytes);

// What rows show of a note: nothing read when its copy is not on this computer, the
// excerpt of its first bytes, or unreadable when there are none (the file could not be
// read) or they are not UTF-8.
NotePreview preview(CloudCopy copy, std::optional<QByteArrayView> bytes, QStringView title);
}  // namespace NotePrefix

}  // namespace pennwick
