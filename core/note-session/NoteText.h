#pragma once

#include "core/file-error/FileError.h"
#include "core/text/Expected.h"
#include "core/text/Instant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

class QDebug;

namespace pennwick {

struct NotePath;

// How note files become text and text becomes note files.
namespace NoteText {

// The largest note file that is read: 64 MiB.
inline constexpr std::int64_t maximumSize = 67'108'864;

// Fails with fileReadTooLarge above the limit, so an oversized note is never loaded.
Expected<void, PlatformError> checkSize(std::int64_t size);

// The text of strictly well-formed UTF-8, every byte kept (a leading BOM stays as U+FEFF,
// line ends stay as they are); fails with fileReadInapplicableStringEncoding otherwise,
// so a file that is not UTF-8 is never rewritten.
Expected<QString, PlatformError> decode(QByteArrayView bytes);

// The text's UTF-8 bytes, nothing added. A lone surrogate becomes U+FFFD.
QByteArray encode(QStringView text);

}  // namespace NoteText

// Why a note cannot be shown.
enum class NoteFailure {
    notText,      // its bytes are not UTF-8
    tooLarge,     // over the 64 MiB a note may have
    unreadable,   // the system refuses to let it be read
    unavailable,  // gone, or out of reach for any other reason
};

// Prints NoteFailure::notText and so on, as log lines carry it.
QDebug operator<<(QDebug debug, NoteFailure failure);

namespace NoteFailures {
// notText for the two string-encoding errors, tooLarge and unreadable for theirs,
// unavailable for every other error.
NoteFailure from(const PlatformError& error);
}  // namespace NoteFailures

// What a note shows while it opens.
enum class NoteOpening { reading, downloading };

namespace NoteOpenings {
NoteOpening forFile(bool isCloudItem, bool isDownloaded);
}  // namespace NoteOpenings

// The answer to a new modification date of the open note's file.
enum class NoteChange { none, reload, conflict };

namespace NoteChanges {
// Reload (or report a conflict, with unsaved edits) only when the file is strictly
// newer than the document and none of the document's own saves is on its way.
NoteChange from(std::optional<Instant> documentDate, std::optional<Instant> fileDate, bool hasUnsavedChanges,
                bool isSaving);
}  // namespace NoteChanges

// Whether the open note may be edited.
enum class NoteAccess { editable, readOnly, inTrash };

namespace NoteAccesses {
NoteAccess fromWritability(bool fileWritable, bool folderWritable);
// A note in the trash is never edited, whatever its file allows.
NoteAccess forPath(const NotePath& note, NoteAccess access);
}  // namespace NoteAccesses

}  // namespace pennwick
