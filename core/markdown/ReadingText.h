#pragma once

#include "core/markdown/CodeFence.h"
#include "core/markdown/WikiLink.h"
#include "core/markdown/WikiTargets.h"
#include "core/project-model/Paths.h"
#include "core/text/ParagraphRange.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace pennwick {

// The reading view's parser knows Markdown links and pictures but not wiki links: before a
// note is read, its wiki links become Markdown links and its picture embeds Markdown
// pictures. Wiki links in code stay as written.
namespace WikiLinks {

// The note's body (the text after its front matter) with its wiki links rewritten. Lines
// without "[[" are kept as they are.
QString markdownBody(QStringView text, std::optional<text::TextRange> frontMatter, const FolderPath& folder,
                     const WikiTargets& targets);

// One line, its line end included, with its wiki links rewritten; `fence` is the code fence
// open at the line's start. Links that touch `code` (a part of the line, [first, second))
// stay as written.
QString markdownLine(QStringView line, const std::optional<CodeFence>& fence, const FolderPath& folder,
                     const WikiTargets& targets, std::optional<std::pair<qsizetype, qsizetype>> code = std::nullopt);

// The Markdown that stands for one wiki link of `line`, showing `shownText`: a picture for
// an embed of an image file, a link otherwise.
QString markdownLink(const WikiLink& link, QStringView shownText, QStringView line, const FolderPath& folder,
                     const WikiTargets& targets);

}  // namespace WikiLinks

}  // namespace pennwick
