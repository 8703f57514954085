#pragma once

#include "core/organizing/ImageRelocation.h"
#include "core/organizing/ProjectTrash.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace pennwick {

// A move to the trash or a put back while it runs: enough to finish it after the program
// was stopped midway. Each item is either still at its start, and moves then, or already
// gone from there; the pictures do what they would have done once every item had moved.
struct TrashIntent {
    enum class Kind { trash, putBack };
    Kind kind = Kind::trash;
    // Trashing: each item with the place wished for it in the trash; putting back: each
    // trashed item as given, its `location` the start.
    std::vector<TrashedItem> items;
    ImagePlan pictures;

    QByteArray encode() const;
    static std::optional<TrashIntent> decode(const QByteArray& bytes);
};

}  // namespace pennwick
