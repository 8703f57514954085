#include "app/models/note-document/FileStamp.h"

#include <QHashFunctions>

namespace pennwick {

std::uint64_t KnownVersion::digestOf(QByteArrayView bytes)
{
    // Compared only within this process, against the bytes of the same file: a fast
    // hash of the whole text is enough, and costs little beside the write itself.
    static_assert(sizeof(std::size_t) == sizeof(std::uint64_t));
    return qHashBits(bytes.data(), static_cast<std::size_t>(bytes.size()), 0x70656e6e77696b);
}

NoteChange FileStamps::change(const FileLook& look, bool hasUnsavedChanges, bool isSaving)
{
    if (isSaving || !look.stamp || look.isKnownVersion)
        return NoteChange::none;
    return hasUnsavedChanges ? NoteChange::conflict : NoteChange::reload;
}

}  // namespace pennwick
