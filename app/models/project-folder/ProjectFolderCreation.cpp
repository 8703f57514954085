/*
 * Creates notes and folders under names that are free, and replaces a note's text. A creation
 * validates the name first, then lists the parent on the folder's executor, picks a name and tries
 * it on disk, picking again when that name turns out to be taken. The events it gathers are
 * broadcast before the caller resumes. Saving text goes straight to the disk, with no executor and
 * no event.
 */
#include "app/models/project-folder/ProjectFolder.h"

#include "app/models/project-folder/RootedPaths.h"
#include "app/models/project-folder/WriteResults.h"
#include "core/project-model/ItemName.h"
#include "platform/execution/RunOn.h"

#include <QDateTime>

namespace pennwick {

namespace {

// Another program may take a free name between the listing and the creation; each such
// name is skipped, a few times over, before the write gives up.
constexpr int creationAttempts = 10;

PlatformError nameTaken() { return FileError::make(FileError::fileWriteFileExists); }

bool isNameTaken(const PlatformError& error)
{
    // Both parts must match, since an error code has a meaning only within its domain.
    return error.domain == FileError::domain() && error.code == FileError::fileWriteFileExists;
}

}  // namespace

PortWrite<NoteEntry> ProjectFolder::createNote(FolderPath folder, QString title, NoteNaming naming, CancelToken)
{
    const auto name = ItemName::validate(title);
    // A name that fails validation returns here, before any work is queued or any event sent.
    if (!name)
        co_return Unexpected(name.error());
    const auto self = shared_from_this();
    const auto work = [&] {
        // The events are an out parameter, so they are broadcast whether writeNote returns an
        // entry or an error.
        std::vector<LibraryEvent> events;
        auto made = writeNote(folder, *name, naming, events);
        broadcast(std::move(events));
        return asWriteResult(std::move(made));
    };
    co_return co_await runOn(*executor_, work);
}

PortWrite<FolderPath> ProjectFolder::createFolder(FolderPath parent, QString name, CancelToken)
{
    const auto cleaned = ItemName::validate(name);
    if (!cleaned)
        co_return Unexpected(cleaned.error());
    const auto self = shared_from_this();
    const auto work = [&] {
        std::vector<LibraryEvent> events;
        auto made = writeFolder(parent, *cleaned, events);
        broadcast(std::move(events));
        return asWriteResult(std::move(made));
    };
    co_return co_await runOn(*executor_, work);
}

Expected<NoteEntry, AnyError> ProjectFolder::writeNote(const FolderPath& folder, const QString& name, NoteNaming naming,
                                                       std::vector<LibraryEvent>& events)
{
    const auto listed = rooted_->names(rooted(folder));
    if (!listed)
        return Unexpected(AnyError(listed.error()));
    // A local copy that grows with each collision, so the next pick avoids names the listing did
    // not have.
    QStringList taken = listed->taken();
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        const NoteCreation creation = NoteName::filename(name, naming, taken);
        const NotePath path(folder, creation.filename());
        if (creation.kind() == NoteCreation::Kind::existing) {
            // The name may belong to a folder, or the file may have gone since the listing.
            auto entry = reader_.readNote(path);
            if (!entry)
                break;
            // The event takes a copy because the entry itself is moved out on the next line.
            events.push_back(LibraryEvent::noteRead(*entry));
            return std::move(*entry);
        }
        if (auto created = rooted_->createFile(rooted(path), {}); !created) {
            if (!isNameTaken(created.error()))
                return Unexpected(AnyError(created.error()));
            // Without this the next attempt would pick the same filename again. If ten attempts in
            // a row collide, the loop ends and the caller gets the name-taken error.
            taken.append(path.filename);
            continue;
        }
        // Read back for its dates; a note that cannot be read yet is still new and empty.
        std::optional<NoteEntry> entry = reader_.readNote(path);
        if (!entry) {
            const Instant now = *Instant::fromDateTime(QDateTime::currentDateTimeUtc());
            entry = NoteEntry(path, now, now, NotePreview::text({}), NoteColor::none);
        }
        events.push_back(LibraryEvent::noteRead(*entry));
        return std::move(*entry);
    }
    return Unexpected(AnyError(nameTaken()));
}

Expected<FolderPath, AnyError> ProjectFolder::writeFolder(const FolderPath& parent, const QString& name,
                                                          std::vector<LibraryEvent>& events)
{
    const auto listed = rooted_->names(rooted(parent));
    if (!listed)
        return Unexpected(AnyError(listed.error()));
    QStringList taken = listed->taken();
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        // Unlike a note, a folder is never answered with an existing one: a taken name leads to
        // another name or to an error.
        const FolderPath path = parent.appending(NoteName::freeFolderName(name, taken));
        if (auto made = rooted_->makeFolder(rooted(path)); !made) {
            if (!isNameTaken(made.error()))
                return Unexpected(AnyError(made.error()));
            taken.append(path.components.last());
            continue;
        }
        // Reported as empty without reading it back, as it has just been made.
        events.push_back(LibraryEvent::folderRead(path, FolderContents{}));
        return path;
    }
    return Unexpected(AnyError(nameTaken()));
}

FileResult<void> ProjectFolder::saveText(const NotePath& note, QByteArrayView bytes) const
{
    // Runs on the calling thread, and the result goes back as it is, so telling listeners is left
    // to others.
    return rooted_->replaceFile(rooted(note), bytes);
}

void ProjectFolder::setFileFaults(FileFaults faults) { rooted_->setFaults(std::move(faults)); }

}  // namespace pennwick
