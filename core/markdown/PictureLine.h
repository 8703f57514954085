#pragma once

#include "core/markdown/CodeFence.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

struct FolderPath;
struct ImageFile;
struct WikiTargets;

// The editor's lines that show a picture under them.
namespace MarkdownImages {

// The image file a line shows: the line holds nothing but one picture (a Markdown image,
// or with wiki targets a wiki embed) outside code, quotes and lists. The file is none
// also when the picture's address names no image of the project.
std::optional<ImageFile> lineImage(QStringView line, bool fenceOpen, const FolderPath& folder,
                                   const WikiTargets* targets = nullptr);

// The starts of the paragraphs whose wiki embed shows a picture; they change with the
// wiki targets.
std::vector<qsizetype> embedLines(QStringView text, const FenceMap& fences, const FolderPath& folder,
                                  const WikiTargets& targets);

}  // namespace MarkdownImages

}  // namespace pennwick
