/*
 * Sorts a clicked link by scheme, then by path, then by whether the library holds the note, so
 * that only a known note is ever opened.
 */
#include "core/note-session/LinkOpening.h"

#include "core/markdown/NoteLink.h"

namespace pennwick {

LinkOpening LinkOpening::forUrl(const QUrl& url, const FolderPath& noteFolder, const LibraryState& library)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        return outside();
    const auto path = NoteLink::notePath(url, noteFolder);
    if (!path)
        return ignored();
    if (!library.notes().contains(*path))
        return unavailable();
    return note(*path);
}

bool operator==(const LinkOpening& a, const LinkOpening& b)
{
    // The path counts only for the note kind.
    return a.kind_ == b.kind_ && (a.kind_ != LinkOpening::Kind::note || a.path_ == b.path_);
}

}  // namespace pennwick
