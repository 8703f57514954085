#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/ProjectSearch.h"
#include "platform/execution/CancelToken.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <memory>
#include <unordered_set>

namespace pennwick {

// The notes among `notes` whose title or saved text hold every word of `query`, found
// by reading each one. Reads run at once on the shared pool, the calling thread taking
// part; the token is looked at before every few notes, and once cancelled the notes found so
// far are returned. A note that is a link, not a regular file, larger than a note may
// be, unreadable or not UTF-8 is left out.
std::unordered_set<NotePath> searchByReading(const std::shared_ptr<const RootedFolder>& root,
                                             const SearchQuery& query, const std::unordered_set<NotePath>& notes,
                                             const CancelToken& cancel);

}  // namespace pennwick
