/*
 * Writes Markdown links to files and finds the link under a position in a line. markdownLinks
 * filters a set of items and has markdownLink write each one that remains, while spacedInsertion
 * pads a text for the place it goes to. urlAt works the other way, from the style ranges of a line
 * back to a destination.
 */
#include "core/organizing/NoteLinks.h"

#include "core/markdown/InlineStyles.h"
#include "core/organizing/ProjectTrash.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"

#include <algorithm>

namespace pennwick {
namespace {

bool wantsSpace(std::optional<char16_t> neighbour)
{
    return neighbour && !QChar::isSurrogate(*neighbour) && !text::isWhiteSpace(*neighbour);
}

}  // namespace

QString NoteLinks::markdownLink(const FolderPath& folder, const QString& filename, const FolderPath& from)
{
    const QStringView base = text::deletingPathExtension(filename);
    // When nothing is left without the extension, the whole filename serves as title, so the
    // link's text is not empty.
    const QString title = base.isEmpty() ? filename : base.toString();
    return u'[' + NoteLink::escapedTitle(title) + QStringLiteral("](") + NoteLink::relativePath(folder, filename, from) + u')';
}

std::optional<QString> NoteLinks::markdownLinks(const std::vector<ProjectItem>& items, const FolderPath& from,
                                               const QString& ownFilename)
{
    const NotePath own(from, ownFilename);
    QStringList links;
    for (const ProjectItem& item : items) {
        // noteIf gives null for a folder, which must be ruled out before the note is compared.
        const NotePath* note = item.noteIf();
        if (!note || *note == own || ProjectTrash::contains(note->folder))
            continue;
        links.append(markdownLink(note->folder, note->filename, from));
    }
    if (links.isEmpty())
        return std::nullopt;
    return links.join(u' ');
}

// "[a](a.md)" between "x" and a line break gets a space in front only. A missing neighbour asks
// for none.
QString NoteLinks::spacedInsertion(const QString& text, std::optional<char16_t> before, std::optional<char16_t> after)
{
    QString result;
    result.reserve(text.size() + 2);
    if (wantsSpace(before))
        result += u' ';
    result += text;
    if (wantsSpace(after))
        result += u' ';
    return result;
}

std::optional<QUrl> NoteLinks::urlAt(qsizetype offset, QStringView line, const std::optional<CodeFence>& fence)
{
    const std::vector<MarkdownStyle> styles = MarkdownStyle::styles(line, fence);
    std::vector<UnitRange> texts;
    for (const MarkdownStyle& style : styles)
        if (style.kind.styleCase() == MarkdownStyle::Case::linkText)
            texts.push_back(style.range);
    if (texts.empty())
        return std::nullopt;
    for (const MarkdownStyle& style : styles) {
        if (style.kind.styleCase() != MarkdownStyle::Case::linkAddress)
            continue;
        const UnitRange address = style.range;
        // The text whose "](" leads into this address.
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [&](const UnitRange& t) { return t.upper == address.lower - 2; });
        // Offsets 0 to 9 count in that example: one below the text takes in the "[", and the
        // address's upper end is included, just before the ")".
        if (text != texts.end() && offset >= text->lower - 1 && offset <= address.upper)
            return NoteLink::url(line.mid(address.lower, address.length()));
    }
    return std::nullopt;
}

}  // namespace pennwick
