#pragma once

#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteListing.h"

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The project's notes as a search starts: copied on the calling thread, which costs
// little, and only read, on other threads, from then on. With the sort and the library's
// revision they were taken at, so what is made from them is known to hold while neither
// changed.
struct SearchedProject {
    std::shared_ptr<const std::vector<NoteEntry>> notes;
    NoteSort sort;
    QString locale;
    std::uint64_t revision = 0;

    static SearchedProject of(const LibraryState& state, const NoteSort& sort, std::uint64_t revision);
};

// The project's notes as the folder's search takes them. The paths are gathered at once,
// on the calling thread, which costs little; hashing them into the set takes several
// frames with tens of thousands of notes, so that is done on the shared pool.
QCoro::Task<std::unordered_set<NotePath>> searchedNotes(const LibraryState& state);
// The same from the notes a search started with.
QCoro::Task<std::unordered_set<NotePath>> searchedNotes(std::shared_ptr<const std::vector<NoteEntry>> notes);

// The text matches of `hits` among the project's notes, made on the shared pool: with tens
// of thousands of hits, finding and sorting them would hold the window for several
// frames. `hits` must outlive the call's end. The project's copy of the notes is let go
// there too.
QCoro::Task<std::shared_ptr<const SearchTextMatches>> textMatches(SearchedProject project, SearchQuery query,
                                                                  const std::unordered_set<NotePath>& hits);

}  // namespace pennwick
