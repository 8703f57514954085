#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/TargetsByName.h"
#include "core/markdown/WikiLink.h"
#include "core/project-model/Paths.h"
#include "core/project-model/Relocation.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// Every note and image of the project outside the trash, keyed by a folded name, so a
// wiki link's name resolves with one lookup. The names are the only index: a path is
// found among the few of its name, so an open project keeps each path once here.
struct WikiTargets {
    TargetsByName<NotePath> notesByName;
    TargetsByName<ImageFile> imagesByName;

    WikiTargets() = default;
    WikiTargets(const std::vector<NotePath>& notes, const std::unordered_set<ImageFile>& images);
    static const WikiTargets& empty();

    bool contains(const NotePath& note) const;
    bool contains(const ImageFile& image) const;
    // Every target, in no particular order.
    std::vector<NotePath> notes() const;
    std::vector<ImageFile> images() const;

    // Each says whether the targets changed.
    bool addNote(const NotePath& note);
    // The note of the entry, held by that entry, which the library's table shares.
    bool addNote(const SharedEntry& entry);
    bool addImage(const ImageFile& image);
    bool removeNote(const NotePath& note);
    bool removeImage(const ImageFile& image);
    WikiTargets applying(const Relocation& relocation) const;

    // Letter case, diacritics and width do not count; the result is composed.
    static QString fold(QStringView name);

    struct Target {
        std::optional<QStringList> folders;  // folded; absent when the target has no "/"
        QString name;
        friend bool operator==(const Target&, const Target&) = default;
    };
    static std::optional<Target> parseTarget(QStringView target);
    // The name without a note extension.
    static QString noteName(const QString& name);
    // The candidates all fold to one name; among them a name that is `written` itself
    // (canonically) comes first, then one that differs from it only in letter case; then
    // one in the linking note's folder, the shallowest, the first in path order. An empty
    // `written` leaves the names out of it. `written` is a note's name without its
    // extension, a picture's whole file name.
    static std::optional<NotePath> pickNote(std::span<const NotePath> candidates,
                                            const std::optional<QStringList>& folders,
                                            const FolderPath& linkingFolder, QStringView written = {});
    static std::optional<ImageFile> pickImage(std::span<const ImageFile> candidates,
                                              const std::optional<QStringList>& folders,
                                              const FolderPath& linkingFolder, QStringView written = {});

    // The relative, percent-encoded destination of a wiki link parsed from `text`, written
    // in a note of `linkingFolder`. A link that names nothing still gets one.
    QString destination(const WikiLink& link, QStringView text, const FolderPath& linkingFolder) const;

    std::optional<std::vector<NotePath>> notesNamed(const QString& foldedName) const;
    std::optional<std::vector<ImageFile>> imagesNamed(const QString& foldedName) const;

    // The same targets, whatever the order of the paths under each name.
    friend bool operator==(const WikiTargets& a, const WikiTargets& b);
};

namespace WikiLinks {
// Every wiki link of one line, in line order; none inside fenced code.
std::vector<WikiLink> links(QStringView line, const std::optional<CodeFence>& fence);
// The link URL under a click at `location` of the line, when a wiki link holds it.
std::optional<QUrl> url(qsizetype location, QStringView line, const std::optional<CodeFence>& fence,
                        const FolderPath& noteFolder, const WikiTargets& targets);
}  // namespace WikiLinks

}  // namespace pennwick
