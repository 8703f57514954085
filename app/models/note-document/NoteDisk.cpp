#include "app/models/note-document/NoteDisk.h"

#include "app/models/note-document/NoteLocation.h"
#include "core/project-model/FolderReading.h"
#include "platform/coordination/InProcessCoordinator.h"

#include <QSaveFile>

namespace pennwick {

FileResult<NoteFileContents> NoteDisk::read(const NoteLocation& location)
{
    location.root->removeLeftoverSaves(location.path.parent());
    std::optional<FileResult<NoteFileContents>> result;
    const auto coordination = InProcessCoordinator::shared().read(location.absolutePath(), [&](const QString&) {
        auto contents = location.root->read(location.path, NoteText::maximumSize);
        if (!contents) {
            result.emplace(Unexpected(contents.error()));
            return;
        }
        const NoteAccess access = NoteAccesses::fromWritability(location.root->isWritable(location.path),
                                                                location.root->isWritable(location.path.parent()));
        const KnownVersion version{FileStamp::of(contents->facts), KnownVersion::digestOf(contents->bytes)};
        result.emplace(NoteFileContents{std::move(contents->bytes), version, access});
    });
    if (!coordination)
        return Unexpected(coordination.error());
    return std::move(*result);
}

namespace {

// Whether the file now at the location, whose stamp differs from `known`'s only in its
// status, still holds the bytes of `known`.
bool holdsKnownBytes(const NoteLocation& location, const FileStamp& now, const KnownVersion& known)
{
    if (!now.differsOnlyInStatus(known.stamp))
        return false;
    const auto contents = location.root->read(location.path, NoteText::maximumSize);
    return contents && FileStamp::of(contents->facts) == now && KnownVersion::digestOf(contents->bytes) == known.digest;
}

// The regular file at the location, none when there is none.
std::optional<EntryFacts> fileFacts(const NoteLocation& location)
{
    auto facts = location.root->facts(location.path);
    if (!facts || !facts->isRegularFile)
        return std::nullopt;
    return *facts;
}

}  // namespace

FileLook NoteDisk::look(const NoteLocation& location, const std::optional<KnownVersion>& known)
{
    const auto facts = fileFacts(location);
    if (!facts)
        return {};
    const FileStamp now = FileStamp::of(*facts);
    return FileLook{now, known && (now == known->stamp || holdsKnownBytes(location, now, *known))};
}

NoteSaved NoteDisk::save(const NoteLocation& location, const QByteArray& bytes, std::optional<KnownVersion> expected)
{
    NoteSaved saved;
    const auto coordination = InProcessCoordinator::shared().write(
        location.absolutePath(), WritingOptions::forReplacing, [&](const QString&) {
            // The last look happens as the new bytes take the name; a change found then
            // is looked at again here, since it may be only the file's status.
            constexpr int looks = 3;
            for (int attempt = 0; attempt < looks; ++attempt) {
                // Whatever took the note's name stays, and a note deleted elsewhere is
                // written again only once the user keeps it (nothing is expected then).
                const auto found = location.root->facts(location.path);
                if (found && !found->isRegularFile) {
                    saved.kind = NoteSaved::Kind::failed;
                    saved.error = notAFileError();
                    return;
                }
                if (!found && expected && FolderReading::isMissing(found.error().code)) {
                    saved.kind = NoteSaved::Kind::goneFromDisk;
                    return;
                }
                if (!found && !expected && FolderReading::isMissing(found.error().code)
                    && !location.root->makeFolders(location.path.parent())) {
                    // The user kept the note, but where it lived can no longer be made.
                    saved.kind = NoteSaved::Kind::failed;
                    saved.error = folderGoneError();
                    return;
                }
                const std::optional<EntryFacts> facts = found ? std::optional<EntryFacts>(*found) : std::nullopt;
                if (facts && expected) {
                    const FileStamp now = FileStamp::of(*facts);
                    if (now != expected->stamp && !holdsKnownBytes(location, now, *expected)) {
                        saved.kind = NoteSaved::Kind::changedOnDisk;
                        return;
                    }
                }
                auto written = location.root->replaceFileIfUnchanged(location.path, bytes, facts);
                if (written) {
                    saved.version = KnownVersion{FileStamp::of(*written), KnownVersion::digestOf(bytes)};
                    return;
                }
                if (!RootedFolder::isChangedMeanwhile(written.error())) {
                    saved.kind = NoteSaved::Kind::failed;
                    // A kept note's folder that went again between the two steps, or the
                    // project folder itself gone.
                    const bool folderGone = !expected && FolderReading::isMissing(written.error().code);
                    saved.error = folderGone ? folderGoneError() : written.error();
                    return;
                }
            }
            saved.kind = NoteSaved::Kind::changedOnDisk;
        });
    if (!coordination) {
        saved.kind = NoteSaved::Kind::failed;
        saved.error = coordination.error();
    }
    return saved;
}

FileResult<void> NoteDisk::saveCopy(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // Written out before the commit: a commit does not see the error of bytes it still had
    // to write itself, and on a full disk would put an empty file in the copy's place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return Unexpected(FileError::make(FileError::fileWriteUnknown, file.errorString()));
    return {};
}

PlatformError NoteDisk::notAFileError()
{
    return PlatformError{QStringLiteral("app.corvalo.pennwick.note-file"), 1,
                         QStringLiteral("the note's name holds something that is not a file")};
}

bool NoteDisk::isNotAFile(const PlatformError& error) { return error == notAFileError(); }

PlatformError NoteDisk::folderGoneError()
{
    return PlatformError{QStringLiteral("app.corvalo.pennwick.note-file"), 2,
                         QStringLiteral("the note's folder is gone and could not be made again")};
}

bool NoteDisk::isFolderGone(const PlatformError& error) { return error == folderGoneError(); }

std::optional<RootedPath> NoteDisk::findMoved(const NoteLocation& location, const FileStamp& stamp)
{
    if (location.root->facts(location.path))
        return std::nullopt;
    // A bounded walk: a project is thousands of notes, not millions of files.
    constexpr int mostFolders = 20'000;
    std::vector<RootedPath> folders{RootedPath()};
    for (int visited = 0; !folders.empty() && visited < mostFolders; ++visited) {
        const RootedPath folder = std::move(folders.back());
        folders.pop_back();
        auto entries = location.root->entries(folder);
        if (!entries)
            continue;
        for (const FolderEntry& entry : *entries) {
            if (entry.facts.isDirectory)
                folders.push_back(folder.appending(entry.name));
            else if (entry.facts.isRegularFile && entry.facts.device == stamp.device && entry.facts.inode == stamp.inode)
                return folder.appending(entry.name);
        }
    }
    return std::nullopt;
}

}  // namespace pennwick
