#pragma once

#include "core/note-session/NoteText.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QUrl>

#include <memory>
#include <vector>

namespace pennwick {

struct NotePath;

// Where an open note's file is: beneath its project folder, reached only through it.
struct NoteLocation {
    std::shared_ptr<RootedFolder> root;
    RootedPath path;

    // The project folder that holds `url` as the note `note` (the URL less the note's
    // folders and name), opened; none when the URL does not end in that note.
    // A folder among `known` that is that project folder is used rather than opened anew.
    static FileResult<NoteLocation> forFile(const QUrl& url, const NotePath& note,
                                            const std::vector<std::shared_ptr<RootedFolder>>& known = {});
    QString absolutePath() const;
};

}  // namespace pennwick
