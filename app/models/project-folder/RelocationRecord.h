#pragma once

#include "core/markdown/WikiTargets.h"
#include "core/organizing/ImageRelocation.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Relocation.h"

#include <QByteArray>
#include <QString>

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

    QByteArray encode() const;
    static std::optional<RelocationIntent> decode(const QByteArray& bytes);
};

// The intent of the one relocation running in a project, kept outside the project's
// folder (under the user's state folder, one file per project) so that the notes hold
// nothing of ours. Written before anything moves, removed once the links are rewritten.
class RelocationRecord {
public:
    // `$XDG_STATE_HOME/Pennwick`, or `~/.local/state/Pennwick` without it.
    static QString stateFolder();
    // The record of the project whose folder is `canonicalRoot`.
    static RelocationRecord forProject(const QString& canonicalRoot);
    explicit RelocationRecord(QString file) : file_(std::move(file)) {}

    const QString& file() const { return file_; }
    // Whether the record reached the disk whole; a failure leaves the last one (or none).
    bool save(const RelocationIntent& intent) const;
    // None when there is none or it cannot be read.
    std::optional<RelocationIntent> load() const;
    void remove() const;

private:
    QString file_;
};

}  // namespace pennwick
