#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/project-model/SharedEntry.h"
#include "core/text/Hashing.h"

#include <QStringView>

#include <cstddef>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace pennwick {

// Every note of a project, each entry kept once, in a table of its folder's notes keyed
// by the entry's own file name. An open project keeps one of these records per note: a
// table of paths to entries besides a set of names per folder held each note's path
// twice and its name a third time, some hundred bytes a note more. The entries are
// shared (SharedEntry), so that the rows showing them hold no copies.
class NoteTable {
public:
    // File names as paths compare and hash them: canonically equivalent names are one name.
    struct ByName {
        using is_transparent = void;
        std::size_t operator()(QStringView name) const;
        std::size_t operator()(const SharedEntry& entry) const { return (*this)(QStringView(entry->path.filename)); }
    };
    struct SameName {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const;
        bool operator()(const SharedEntry& a, const SharedEntry& b) const
        {
            return (*this)(a->path.filename, b->path.filename);
        }
        bool operator()(QStringView a, const SharedEntry& b) const { return (*this)(a, b->path.filename); }
        bool operator()(const SharedEntry& a, QStringView b) const { return (*this)(a->path.filename, b); }
    };
    // One folder's notes; never empty while the table holds it.
    using FolderNotes = std::unordered_set<SharedEntry, ByName, SameName>;
    using Folders = std::unordered_map<FolderPath, FolderNotes, KeptHash<FolderPath>>;

    // A note as a table of paths to entries would give it.
    using Item = std::pair<const NotePath&, const NoteEntry&>;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Item;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Item;

        const_iterator() = default;
        Item operator*() const { return {(*note_)->path, **note_}; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++*this;
            return was;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.folder_ == b.folder_ && (a.folder_ == a.end_ || a.note_ == b.note_);
        }

    private:
        friend class NoteTable;
        const_iterator(Folders::const_iterator folder, Folders::const_iterator end);
        Folders::const_iterator folder_;
        Folders::const_iterator end_;
        FolderNotes::const_iterator note_;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const_iterator begin() const { return const_iterator(folders_.begin(), folders_.end()); }
    const_iterator end() const { return const_iterator(folders_.end(), folders_.end()); }

    // The note's entry, or none.
    const NoteEntry* find(const NotePath& path) const;
    bool contains(const NotePath& path) const { return find(path) != nullptr; }
    // The table's own entry of the note, to share; none when the note is not there.
    SharedEntry held(const NotePath& path) const;
    // The table's own entry when it is the same as `entry`, to share; else none.
    SharedEntry shared(const NoteEntry& entry) const;
    // Throws std::out_of_range when the note is not there.
    const NoteEntry& at(const NotePath& path) const;

    // The folder's own notes, or none when it holds none.
    const FolderNotes* in(const FolderPath& folder) const;
    // Every folder that holds notes, with them.
    const Folders& folders() const { return folders_; }

    enum class Put { added, changed, same };
    // Puts the entry under its path; an entry already there is replaced. A folder that
    // held no notes is given room for `room` of them.
    Put put(const NoteEntry& entry, std::size_t room = 0);
    bool erase(const NotePath& path);
    // Takes the folder's notes out of the table, for `gone` to see each.
    template <typename Gone>
    void eraseFolder(const FolderPath& folder, Gone gone)
    {
        auto own = folders_.find(folder);
        if (own == folders_.end())
            return;
        for (const NoteEntry& entry : own->second)
            gone(entry);
        size_ -= own->second.size();
        folders_.erase(own);
    }
    // Makes room in the table of a folder that holds notes for `count` of them in all.
    void reserve(const FolderPath& folder, std::size_t count);

    // The same entries under the same paths.
    friend bool operator==(const NoteTable& a, const NoteTable& b);

private:
    Folders folders_;
    std::size_t size_ = 0;
};

}  // namespace pennwick
