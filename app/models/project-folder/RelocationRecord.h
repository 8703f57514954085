#pragma once

#include "app/models/project-folder/RelocationIntent.h"
#include "core/markdown/WikiTargets.h"

#include <QString>

#include <optional>

namespace pennwick {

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
