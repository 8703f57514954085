// What a drag carries into the window, which may come from another program: the bytes of
// the payload as they arrive, read as one item or several.

#include "core/organizing/DraggedItem.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>

using namespace pennwick;

namespace {

bool isSafe(const FolderPath& folder)
{
    for (const QString& name : folder.components)
        if (!isSafeComponent(name))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto items = DraggedItem::decodeAll(bytes);
    if (!items)
        return 0;
    for (const ProjectItem& item : *items) {
        // A name from outside becomes a path here: it may never climb out of the project.
        if (const NotePath* note = item.noteIf())
            fuzz::check(isSafe(note->folder) && isSafeComponent(note->filename), "a dragged note's path is safe");
        else
            fuzz::check(isSafe(*item.folderIf()), "a dragged folder's path is safe");
    }
    fuzz::check(DraggedItem::decodeAll(DraggedItem::encodeAll(*items)) == items, "a drag reads back as it was sent");
    return 0;
}
