#pragma once

#include "core/project-model/NoteListMessage.h"

#include <QString>

namespace pennwick {

// What the note list and the board show in place of their notes.
struct ListMessageLook {
    enum class Kind {
        progress,     // a busy indicator with the title as its label
        unavailable,  // a symbol, a title and a description
        nothing,      // an empty area
        noResults,    // the standard "no results" view for the search text
    };
    Kind kind = Kind::nothing;
    QString title;
    QString symbol;
    QString description;
    friend bool operator==(const ListMessageLook&, const ListMessageLook&) = default;
};

namespace ListMessages {
ListMessageLook look(NoteListMessage message);
// The title of the no-results view for what was searched.
QString noResultsTitle(const QString& searchText);
// The line under a folder's notes naming the files it leaves out and why; empty when it
// leaves none out.
QString leftOutNotice(const QStringList& names);
// The window's notice of the files a reading of the project left out, by their paths below
// the project; empty when there are none.
QString leftOutFilesNotice(const QStringList& paths);
}  // namespace ListMessages

}  // namespace pennwick
