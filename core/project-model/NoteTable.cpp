#include "core/project-model/NoteTable.h"

#include "core/text/Text.h"

#include <stdexcept>

namespace pennwick {

std::size_t NoteTable::ByName::operator()(QStringView name) const { return text::hash(name); }

bool NoteTable::SameName::operator()(QStringView a, QStringView b) const { return text::equal(a, b); }

NoteTable::const_iterator::const_iterator(Folders::const_iterator folder, Folders::const_iterator end)
    : folder_(folder), end_(end)
{
    if (folder_ != end_)
        note_ = folder_->second.begin();
}

NoteTable::const_iterator& NoteTable::const_iterator::operator++()
{
    if (++note_ == folder_->second.end() && ++folder_ != end_)
        note_ = folder_->second.begin();
    return *this;
}

const NoteEntry* NoteTable::find(const NotePath& path) const
{
    const FolderNotes* own = in(path.folder);
    if (!own)
        return nullptr;
    const auto found = own->find(QStringView(path.filename));
    return found == own->end() ? nullptr : &**found;
}

SharedEntry NoteTable::held(const NotePath& path) const
{
    const FolderNotes* own = in(path.folder);
    if (!own)
        return {};
    const auto found = own->find(QStringView(path.filename));
    return found == own->end() ? SharedEntry() : *found;
}

SharedEntry NoteTable::shared(const NoteEntry& entry) const
{
    const FolderNotes* own = in(entry.path.folder);
    if (!own)
        return {};
    const auto found = own->find(QStringView(entry.path.filename));
    return found != own->end() && **found == entry ? *found : SharedEntry();
}

const NoteEntry& NoteTable::at(const NotePath& path) const
{
    if (const NoteEntry* entry = find(path))
        return *entry;
    throw std::out_of_range("no such note");
}

const NoteTable::FolderNotes* NoteTable::in(const FolderPath& folder) const
{
    const auto own = folders_.find(folder);
    return own == folders_.end() ? nullptr : &own->second;
}

NoteTable::Put NoteTable::put(const NoteEntry& entry, std::size_t room)
{
    auto own = folders_.find(entry.path.folder);
    if (own == folders_.end()) {
        own = folders_.try_emplace(entry.path.folder).first;
        if (room > 0)
            own->second.reserve(room);
    }
    const auto at = own->second.find(QStringView(entry.path.filename));
    if (at == own->second.end()) {
        own->second.insert(SharedEntry(entry));
        ++size_;
        return Put::added;
    }
    if (**at == entry)
        return Put::same;
    // The name, all the set looks at, stays the name it was, so the entry is replaced in
    // place: a set's elements are read-only only to keep their keys. Rows that share the
    // old entry keep it until they take the change.
    const_cast<SharedEntry&>(*at) = SharedEntry(entry);
    return Put::changed;
}

bool NoteTable::erase(const NotePath& path)
{
    auto own = folders_.find(path.folder);
    if (own == folders_.end())
        return false;
    const auto found = own->second.find(QStringView(path.filename));
    if (found == own->second.end())
        return false;
    own->second.erase(found);
    --size_;
    if (own->second.empty())
        folders_.erase(own);
    return true;
}

void NoteTable::reserve(const FolderPath& folder, std::size_t count)
{
    // The standard table lays its buckets out anew whenever the count asked for gives
    // another number of them, fewer too: a table with room already is left as it is.
    if (auto own = folders_.find(folder);
        own != folders_.end() && double(count) > double(own->second.bucket_count()) * own->second.max_load_factor())
        own->second.reserve(count);
}

bool operator==(const NoteTable& a, const NoteTable& b)
{
    if (a.size_ != b.size_ || a.folders_.size() != b.folders_.size())
        return false;
    for (const auto& [folder, notes] : a.folders_) {
        const NoteTable::FolderNotes* other = b.in(folder);
        if (!other || other->size() != notes.size())
            return false;
        for (const NoteEntry& entry : notes) {
            const auto found = other->find(QStringView(entry.path.filename));
            if (found == other->end() || !(**found == entry))
                return false;
        }
    }
    return true;
}

}  // namespace pennwick
