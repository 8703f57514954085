#pragma once

#include "core/project-model/FolderSelection.h"
#include "core/project-model/NoteEntry.h"
#include "core/project-model/NoteSort.h"
#include "core/project-model/ProjectSearch.h"
#include "core/project-model/Selection.h"
#include "core/project-model/TodaysNote.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

class LibraryState;

// The first two groups of a search's results, the notes whose titles hold every word:
// those holding the words exactly, then the others, each in the sort's order, the open
// note's own match not yet applied. They follow from the words, the sort and the
// library's notes alone, so a listing keeps them while those stay and the text search's
// hits arriving add only the third group.
struct SearchTitleMatches {
    std::vector<QString> foldedWords;
    NoteSort sort;
    std::vector<NoteEntry> exact;
    std::vector<NoteEntry> others;
    // Whether each of the library's notes, in the order its table gives them, is in either
    // group; the table they were made from, which must not have changed since.
    std::vector<char> matching;
    const void* notes = nullptr;

    static SearchTitleMatches make(const LibraryState& library, const NoteSort& sort, const SearchQuery& query);
    // Whether these are the title matches of `query` under `sort` among the library's
    // notes, which the caller knows have stayed as they were when these were made.
    bool areFor(const SearchQuery& query, const NoteSort& sort, const LibraryState& library) const;
};

// The third group of a search's results made away from the window's thread, from a copy
// of the library's notes taken when the search started: the hits whose titles do not
// hold every word, in the sort's order, the open note's own match not yet applied. It
// stands for the group only while the library is as it was at `revision`.
struct SearchTextMatches {
    std::vector<QString> foldedWords;
    NoteSort sort;
    QString locale;
    std::uint64_t revision = 0;
    std::vector<NoteEntry> notes;

    static SearchTextMatches make(const std::vector<NoteEntry>& notes, const std::unordered_set<NotePath>& hits,
                                  const SearchQuery& query, const NoteSort& sort, const QString& locale,
                                  std::uint64_t revision);
    bool areFor(const SearchQuery& query, const NoteSort& sort, const QString& locale, std::uint64_t revision) const;
};

// What the note list and the board show: the notes in display order, today's row above
// them, or a message in place of notes.
struct NoteListing {
    std::optional<TodayRow> today;
    std::vector<NoteEntry> notes;
    std::optional<NoteListMessage> message;  // none while there is a row or a note
    // Names in the selected folder that are not shown (LibraryState::leftOut).
    QStringList leftOut = {};

    // A search, whatever the row; else the trash; else the folder or all notes, with
    // today's row under the project folder.
    static NoteListing make(const FolderSelection& selected, const ProjectSearch& search, const NoteSort& sort,
                            const std::optional<FolderPath>& dailyFolder, const QString& todaysTitle,
                            const TrashNotes& trash, const LibraryState& library);
    // Notes whose title holds the words exactly first, then the other title matches,
    // then the notes whose text matches; each group in the sort's order. Trashed notes
    // are never results.
    static std::vector<NoteEntry> searchResults(const LibraryState& library, const NoteSort& sort,
                                                const ProjectSearch& search);
    // The same from the search's title matches, made from the same notes, and from its
    // text matches when they are given, made from the same notes too.
    static std::vector<NoteEntry> searchResults(const SearchTitleMatches& titles, const LibraryState& library,
                                                const ProjectSearch& search,
                                                const SearchTextMatches* texts = nullptr);
    // A search's listing of `results`: its message when there are none.
    static NoteListing ofSearch(std::vector<NoteEntry> results, const ProjectSearch& search,
                                const LibraryState& library);
    // What a folder or all notes show when they list no notes.
    static std::optional<NoteListMessage> folderMessage(const FolderSelection& selected, const LibraryState& library);
    // The names a folder's listing tells are left out; none for all notes and the Trash.
    static QStringList leftOutIn(const FolderSelection& selected, const LibraryState& library);

    friend bool operator==(const NoteListing&, const NoteListing&) = default;
};

}  // namespace pennwick
