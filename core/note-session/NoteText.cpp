/*
 * Guards the way between a note file's bytes and its text, and maps facts about the file to the
 * states a note can be in. checkSize and decode report trouble as platform errors, which
 * NoteFailures::from can narrow to the few reasons a note distinguishes. The other functions are
 * plain decisions over flags, dates and paths.
 */
#include "core/note-session/NoteText.h"

#include "core/project-model/Paths.h"
#include "core/text/Utf8.h"

#include <QDebug>

namespace pennwick {

Expected<void, PlatformError> NoteText::checkSize(std::int64_t size)
{
    if (size > maximumSize)
        return Unexpected{FileError::make(FileError::fileReadTooLarge)};
    return {};
}

Expected<QString, PlatformError> NoteText::decode(QByteArrayView bytes)
{
    std::optional<QString> text = utf8::decode(bytes);
    if (!text)
        return Unexpected{FileError::make(FileError::fileReadInapplicableStringEncoding)};
    return std::move(*text);
}

QByteArray NoteText::encode(QStringView text) { return utf8::encode(text); }

NoteFailure NoteFailures::from(const PlatformError& error)
{
    // An error code has meaning only within its domain, so a code from another one, such as POSIX,
    // is not looked up below.
    if (error.domain != FileError::domain())
        return NoteFailure::unavailable;
    switch (error.code) {
    case FileError::fileReadInapplicableStringEncoding:
    case FileError::fileReadUnknownStringEncoding:
        return NoteFailure::notText;
    case FileError::fileReadTooLarge:
        return NoteFailure::tooLarge;
    case FileError::fileReadNoPermission:
        return NoteFailure::unreadable;
    default:
        return NoteFailure::unavailable;
    }
}

NoteOpening NoteOpenings::forFile(bool isCloudItem, bool isDownloaded)
{
    return isCloudItem && !isDownloaded ? NoteOpening::downloading : NoteOpening::reading;
}

NoteChange NoteChanges::from(std::optional<Instant> documentDate, std::optional<Instant> fileDate,
                             bool hasUnsavedChanges, bool isSaving)
{
    // A save under way can change the file's date itself, which must not pass for an outside edit.
    if (isSaving || !fileDate)
        return NoteChange::none;
    // Equal dates count as unchanged. Without a document date, whatever date the file has counts
    // as newer.
    if (documentDate && *fileDate <= *documentDate)
        return NoteChange::none;
    return hasUnsavedChanges ? NoteChange::conflict : NoteChange::reload;
}

NoteAccess NoteAccesses::fromWritability(bool fileWritable, bool folderWritable)
{
    return fileWritable && folderWritable ? NoteAccess::editable : NoteAccess::readOnly;
}

NoteAccess NoteAccesses::forPath(const NotePath& note, NoteAccess access)
{
    return note.folder.isInTrash() ? NoteAccess::inTrash : access;
}

QDebug operator<<(QDebug debug, NoteFailure value)
{
    const char* name = "unknown";
    switch (value) {
    case NoteFailure::notText:
        name = "notText";
        break;
    case NoteFailure::tooLarge:
        name = "tooLarge";
        break;
    case NoteFailure::unreadable:
        name = "unreadable";
        break;
    case NoteFailure::unavailable:
        name = "unavailable";
        break;
    }
    // Puts the caller's spacing and quoting settings back on return.
    const QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "NoteFailure::" << name;
    return debug;
}

}  // namespace pennwick
