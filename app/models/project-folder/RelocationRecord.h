#pragma once

#include "app/models/project-folder/RelocationIntent.h"
#include "core/markdown/WikiTargets.h"

#include <QString>

#include <optional>

namespace pennwick {

// The intent of the one relocation running in a project, kept outside the project's
// folder (under the user's state folder, one file per project and kind of write) so that
// the notes hold nothing of ours. Written before anything moves, removed once the links
// are rewritten. The trash keeps its moves in a record of the same kind.
class RelocationRecord {
public:
    // `$XDG_STATE_HOME/Pennwick`, or `~/.local/state/Pennwick` without it.
    static QString stateFolder();
    // The record of the project whose folder is `canonicalRoot`, for writes of `kind`.
    static RelocationRecord forProject(const QString& canonicalRoot, const QString& kind = QStringLiteral("relocation"));
    explicit RelocationRecord(QString file) : file_(std::move(file)) {}

    const QString& file() const { return file_; }
    // Whether the record reached the disk whole; a failure leaves the last one (or none).
    bool save(const RelocationIntent& intent) const { return saveBytes(intent.encode()); }
    bool saveBytes(const QByteArray& bytes) const;
    // None when there is none or it cannot be read.
    std::optional<RelocationIntent> load() const;
    std::optional<QByteArray> loadBytes() const;
    void remove() const;

private:
    QString file_;
};

}  // namespace pennwick
