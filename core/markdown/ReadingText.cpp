/*
 * Rewrites the wiki links of a note's body as Markdown links or pictures, one paragraph at a time.
 * The body pass cuts off the front matter, asks the Markdown parser once where code lies, and
 * hands each paragraph that holds "[[" outside code lines to the line pass. That pass finds the
 * links, drops those touching inline code, and has the rest built one by one from their shown text
 * and the destination the targets give. Offsets into the code view count from the body's start,
 * while the loop's own count from the whole text's.
 */
#include "core/markdown/ReadingText.h"

#include "core/markdown/InlineStyles.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/NoteLink.h"
#include "core/project-model/NoteFile.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <algorithm>
#include <vector>

namespace pennwick::WikiLinks {

namespace {

// Lone surrogates become U+FFFD.
QString repaired(QStringView units)
{
    QString out = units.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        // A proper pair is stepped over whole; in high, high, low only the first unit is replaced.
        // Each swap is one unit for one, so the length stays the same.
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

// The name a target ends in: its last part between slashes that is not blank, trimmed of
// spaces and tabs; the whole target when there is none.
QStringView targetName(QStringView target)
{
    QStringView name;
    for (QStringView part : target.split(u'/', Qt::SkipEmptyParts)) {
        qsizetype from = 0;
        qsizetype to = part.size();
        while (from < to && (part[from] == u' ' || part[from] == u'\t'))
            ++from;
        while (to > from && (part[to - 1] == u' ' || part[to - 1] == u'\t'))
            --to;
        // A blank part never overwrites an earlier name: "a/b / " gives "b".
        if (to > from)
            name = part.sliced(from, to - from);
    }
    return name.isEmpty() ? target : name;
}

}  // namespace

QString markdownLink(const WikiLink& link, QStringView shownText, QStringView line, const FolderPath& folder,
                     const WikiTargets& targets)
{
    const QStringView target = line.sliced(link.target.lower, link.target.length());
    // Lowercased before the lookup, so the case in which an extension is written makes no
    // difference.
    const QString extension = text::pathExtension(targetName(target)).toString().toLower();
    const bool picture = link.isEmbed && NoteFile::imageExtensions().contains(extension);
    QString markdown;
    if (picture)
        markdown += u'!';
    markdown += u'[';
    markdown += NoteLink::escapedTitle(shownText);
    markdown += u"](";
    markdown += targets.destination(link, line, folder);
    markdown += u')';
    return markdown;
}

QString markdownLine(QStringView line, const std::optional<CodeFence>& fence, const FolderPath& folder,
                     const WikiTargets& targets, std::optional<std::pair<qsizetype, qsizetype>> code)
{
    std::vector<WikiLink> links = WikiLinks::links(line, fence);
    if (code) {
        std::erase_if(links, [&](const WikiLink& link) {
            // Both ranges are half-open, so mere contact is no overlap: a link at [5, 12) stays in
            // the list beside code at [12, 15).
            return link.range.lower < code->second && code->first < link.range.upper;
        });
    }
    if (links.empty())
        return line.toString();
    std::vector<UnitRange> linkTexts;
    for (const MarkdownStyle& style : MarkdownStyle::styles(line, fence, LineRole::plain())) {
        if (style.kind.styleCase() == MarkdownStyle::Case::linkText)
            linkTexts.push_back(style.range);
    }
    // From the last link to the first, so each replacement leaves the ranges before it.
    QString units = line.toString();
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        // Without a link text starting inside the link, the target itself is shown.
        UnitRange shown = link->target;
        const auto text = std::find_if(linkTexts.begin(), linkTexts.end(),
                                       [&](const UnitRange& r) { return link->range.contains(r.lower); });
        if (text != linkTexts.end())
            shown = *text;
        // Cut from the untouched line, whose offsets the ranges refer to, not from the string
        // being rewritten.
        const QString shownText = repaired(line.sliced(shown.lower, shown.length()));
        units.replace(link->range.lower, link->range.length(), markdownLink(*link, shownText, line, folder, targets));
    }
    return repaired(units);
}

QString markdownBody(QStringView text, std::optional<text::TextRange> frontMatter, const FolderPath& folder,
                     const WikiTargets& targets)
{
    // The clamp keeps the slice below within the text even if the front matter's end lies past it.
    const qsizetype bodyStart = frontMatter ? std::clamp<qsizetype>(frontMatter->end(), 0, text.size()) : 0;
    const QStringView body = text.sliced(bodyStart);
    if (!body.contains(u"[["))
        return body.toString();

    // Code is what the parser that reads the result takes for code, in whatever container.
    const MarkdownParser::CodeView code = MarkdownParser::code(body);
    QString result;
    result.reserve(body.size());
    for (qsizetype start = bodyStart; start < text.size();) {
        // At least one unit is taken each time, so the loop always moves on.
        const qsizetype end = std::max(text::paragraphEnd(text, start), start + 1);
        const QStringView paragraph = text.sliced(start, end - start);
        if (!paragraph.contains(u"[[") || MarkdownParser::holds(code.lines, start - bodyStart))
            result += paragraph;
        else
            result += markdownLine(paragraph, std::nullopt, folder, targets,
                                   MarkdownParser::codeIn(code, body, start - bodyStart, end - bodyStart));
        start = end;
    }
    return result;
}

}  // namespace pennwick::WikiLinks
