#pragma once

#include "core/markdown/WikiTargets.h"
#include "core/organizing/ImageRelocation.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Relocation.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace pennwick {

// What a running move or rename still owes the links of other notes: enough to finish
// the rewriting after the program was stopped midway, when the notes no longer say which
// of them were done.
struct RelocationIntent {
    Relocation relocation;
    std::vector<NotePath> notes;         // the project's notes before the move
    std::vector<ImageFile> images;       // and its pictures
    std::vector<NotePath> candidates;    // the notes to rewrite, at their places before the move
    std::vector<ImageTransfer> carried;  // pictures already gone with their notes
    // The notes and pictures were not kept: at finishing they are those on disk, with
    // what the relocation moved put back where it came from. Writing every path of a
    // large project before each move cost more than the move's own writes.
    bool fromDisk = false;

    QByteArray encode() const;
    static std::optional<RelocationIntent> decode(const QByteArray& bytes);
};

}  // namespace pennwick
