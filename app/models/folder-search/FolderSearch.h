#pragma once

#include "app/models/folder-search/ContentIndex.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectSearch.h"
#include "platform/execution/CancelToken.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The project folder's search: a content index when there is one and it answers for the
// folder, otherwise reading every note (always, on Linux, where there is none). One per
// open folder; it remembers whether the index has been seen to cover the folder. Blocks its caller until done: call it from the
// folder's own thread, never from the GUI thread.
class FolderSearch {
public:
    // `root` the open folder; `givenPath` the folder's path as the user chose it, for
    // index answers that name it instead of its canonical path; `index` none where the
    // desktop has no content index.
    FolderSearch(std::shared_ptr<const RootedFolder> root, QString givenPath,
                 std::shared_ptr<ContentIndex> index = nullptr);

    // The notes among `notes` holding every word of the query; a subset of `notes`.
    // Never fails: a note that cannot be read is left out. Cancelled, it answers what
    // it has (nothing, while the index is asked) and logs nothing.
    SearchHits search(const SearchQuery& query, const std::unordered_set<NotePath>& notes, const CancelToken& cancel);

    // The notes among `notes` that the index names for any of `terms`: where a relocation
    // looks for the links to rewrite. None when there is no index, it does not answer for
    // this folder, or the waiting was cancelled; then every note has to be read.
    std::optional<std::unordered_set<NotePath>> notesNamingAny(const QStringList& terms,
                                                               const std::unordered_set<NotePath>& notes,
                                                               const CancelToken& cancel);
    // The same among the notes `among` holds, which are some.
    using Among = std::function<bool(const NotePath&)>;
    std::optional<std::unordered_set<NotePath>> notesNamingAny(const QStringList& terms, const Among& among,
                                                               const CancelToken& cancel);

    // Whether a probe has found note files in the index for this folder.
    bool indexReaches() const { return indexReaches_.load(); }
    // Asks the index for any note file of the folder and records whether it found one;
    // an answer of none or cancelled changes nothing.
    void probe(const CancelToken& cancel);

private:
    // The index's hits among `notes`; none when there is no index or it does not answer for
    // this folder: no answer, cancelled, or nothing found in a folder no probe has seen it reach.
    std::optional<std::unordered_set<NotePath>> indexHits(const std::vector<QString>& words, IndexMatch match,
                                                          const Among& among, const CancelToken& cancel);
    std::unordered_set<NotePath> notesOf(const QStringList& paths, const Among& among) const;

    std::shared_ptr<const RootedFolder> root_;
    QString givenPath_;
    std::shared_ptr<ContentIndex> index_;
    std::atomic<bool> indexReaches_{false};
};

}  // namespace pennwick
