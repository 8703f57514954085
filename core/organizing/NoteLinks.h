#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/NoteLink.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>
#include <vector>

namespace pennwick::NoteLinks {

// "[title](relative path)" to the file from a note in `from`.
QString markdownLink(const FolderPath& folder, const QString& filename, const FolderPath& from);

// The links to the dropped notes, joined by one space; folders, the linking note itself
// and notes in the Trash are left out. None when no link is left.
std::optional<QString> markdownLinks(const std::vector<ProjectItem>& items, const FolderPath& from,
                                     const QString& ownFilename);

// The text with a space on each side that touches a character other than white space.
// Half of a surrogate pair counts as no character: an emoji neighbour gets no space.
QString spacedInsertion(const QString& text, std::optional<char16_t> before, std::optional<char16_t> after);

// The destination of the Markdown link (or image) whose text or address holds the
// UTF-16 offset of the line, from its "[" up to the end of its address.
std::optional<QUrl> urlAt(qsizetype offset, QStringView line, const std::optional<CodeFence>& fence);

}  // namespace pennwick::NoteLinks
