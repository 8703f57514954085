#pragma once

#include "app/models/fixture-folder/FixtureFolder.h"

#include <QByteArray>

#include <unordered_map>
#include <unordered_set>

namespace pennwick {

// The fixture's contents and the rules that read and change them. Every member runs under
// the fixture's lock.
struct FixtureFolder::Tree {
    std::unordered_set<FolderPath> folders;  // the root, the Trash and all inside it included
    std::unordered_map<NotePath, Stored> notes;
    std::unordered_map<ImageFile, QByteArray> images;
    std::vector<StreamContinuation<LibraryEvent>> listeners;  // in the order of subscribing

    // The names taken in a folder: its subfolders', then its notes'. Pictures do not count.
    QStringList names(const FolderPath& folder) const;
    // A path that holds no note gives an empty note dated in the distant past.
    NoteEntry entry(const NotePath& note) const;
    FolderContents contents(const FolderPath& folder) const;
    TrashContents trashContents() const;
    // The folder and every folder inside it, shallowest first.
    std::vector<FolderPath> subtree(const FolderPath& folder) const;
    std::vector<LibraryEvent> subtreeRead(const FolderPath& folder) const;
    void insertWithAncestors(const FolderPath& folder);
    // The folder, everything inside it, and the notes and pictures there.
    void removeSubtree(const FolderPath& folder);
    // Removes the Trash's folders that held `location`, innermost first, while they are empty.
    void removeEmptyHolders(const ProjectItem& location);
    bool holdsAnything(const FolderPath& folder) const;

    // A note to a note or a folder to a folder; a move between kinds does nothing.
    Expected<void, WriteFailure> move(const ProjectItem& from, const ProjectItem& to, std::vector<LibraryEvent>& events);

    // Yields the events as one event (a batch when there are several) to every listener.
    void broadcast(std::vector<LibraryEvent> events) const;

private:
    Expected<void, WriteFailure> moveNote(const NotePath& from, const NotePath& to, std::vector<LibraryEvent>& events);
    Expected<void, WriteFailure> moveFolder(const FolderPath& from, const FolderPath& to,
                                            std::vector<LibraryEvent>& events);
    bool nameTaken(const FolderPath& folder, const QString& name, const std::optional<QString>& own) const;
};

}  // namespace pennwick
