/*
 * Finds the lines of a note that stand for a single picture. The scan for wiki embeds hands each
 * candidate paragraph to the one-line check, which tests the line's two ends before it pays for a
 * parse into blocks. The caller supplies the fence state, as a line alone cannot show it.
 */
#include "core/markdown/PictureLine.h"

#include "core/markdown/ImageReference.h"
#include "core/markdown/MarkdownBlock.h"
#include "core/project-model/Paths.h"
#include "core/text/ParagraphRange.h"
#include "core/text/Text.h"

namespace pennwick::MarkdownImages {

std::optional<ImageFile> lineImage(QStringView line, bool fenceOpen, const FolderPath& folder,
                                   const WikiTargets* targets)
{
    if (fenceOpen)
        return std::nullopt;
    const QString trimmed = text::trimmedWhitespaceAndNewlines(line);
    const bool markdown = trimmed.startsWith(u"![") && trimmed.endsWith(u')');
    const bool embed = targets && trimmed.startsWith(u"![[") && trimmed.endsWith(u"]]");
    if (!markdown && !embed)
        return std::nullopt;
    const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(trimmed, folder, targets);
    // The ends prove little, since "![a](x) or (y)" passes them too; the parsed block decides.
    if (blocks.size() != 1 || blocks.front().quoteLevel != 0 || blocks.front().list)
        return std::nullopt;
    const MarkdownImage* image = blocks.front().kind.image();
    return image ? image->file : std::nullopt;
}

std::vector<qsizetype> embedLines(QStringView text, const FenceMap& fences, const FolderPath& folder,
                                  const WikiTargets& targets)
{
    std::vector<qsizetype> starts;
    qsizetype from = 0;
    for (qsizetype hit; (hit = text.indexOf(u"![[", from)) >= 0;) {
        const text::TextRange paragraph = text::paragraphRange(text, {hit, 0});
        const QStringView line = text.sliced(paragraph.location, paragraph.length);
        // The check takes Markdown images as well, so "]]" is required here: "![[a](b)" is no
        // embed.
        if (text::trimmedWhitespaceAndNewlines(line).endsWith(u"]]") &&
            lineImage(line, fences.fence(paragraph.location).has_value(), folder, &targets))
            starts.push_back(paragraph.location);
        // A paragraph with several embeds is tested once.
        from = std::max(paragraph.end(), hit + 3);
    }
    return starts;
}

}  // namespace pennwick::MarkdownImages
