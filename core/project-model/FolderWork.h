#pragma once

#include "core/project-model/FolderEvent.h"
#include "core/project-model/Paths.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// What the project folder reads again for a batch of file-system events.
class FolderWork {
public:
    enum class Kind { rescan, checkNote, checkImage, checkFolder, checkRoot, readTrash };

    // The folder and everything below it, or folderGone when it no longer exists.
    static FolderWork rescan(FolderPath folder) { return {Kind::rescan, std::move(folder), {}}; }
    static FolderWork checkNote(NotePath note) { return {Kind::checkNote, std::move(note.folder), std::move(note.filename)}; }
    static FolderWork checkImage(ImageFile image)
    {
        return {Kind::checkImage, std::move(image.folder), std::move(image.filename)};
    }
    // The path and everything below it when it is a folder, else folderGone.
    static FolderWork checkFolder(FolderPath folder) { return {Kind::checkFolder, std::move(folder), {}}; }
    static FolderWork checkRoot() { return {Kind::checkRoot, {}, {}}; }
    static FolderWork readTrash() { return {Kind::readTrash, {}, {}}; }

    Kind kind() const { return kind_; }
    // The folder of rescan and checkFolder, the folder holding the file of checkNote and
    // checkImage; the root otherwise.
    const FolderPath& folder() const { return folder_; }
    NotePath notePath() const { return NotePath(folder_, filename_); }
    ImageFile image() const { return ImageFile(folder_, filename_); }

    std::size_t hash() const;
    friend bool operator==(const FolderWork& a, const FolderWork& b);

private:
    FolderWork(Kind k, FolderPath f, QString name) : kind_(k), folder_(std::move(f)), filename_(std::move(name)) {}

    Kind kind_;
    FolderPath folder_;
    QString filename_;
};

// The rules that turn the watcher's events into work: what is worth reading at all, and
// a short list of it, with no folder or file read twice for one batch.
namespace FolderChange {

// The work for one batch, in order. `root` is the absolute path of the project folder.
std::vector<FolderWork> work(const std::vector<FolderEvent>& events, QStringView root);
std::optional<FolderWork> workForEvent(const FolderEvent& event, QStringView root);
// Whether an event inside the trash needs the trash read again; `components` are those
// below ".trash".
bool trashMatters(const QStringList& components, const FolderSignals& flags);
// The components of `path` below `root`: empty for the root itself, none outside it.
std::optional<QStringList> relativePath(QStringView path, QStringView root);

}  // namespace FolderChange

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::FolderWork);
