/*
 * Works out which link syntax to hide and which task boxes to draw for one line, from styles
 * already computed for it. The constructor first collects the boxes that no selection touches.
 * Then, only when the line has no selection and no table row, it pairs links with their text
 * ranges and hides what lies on either side.
 */
#include "core/markdown/LineDisplay.h"

#include <algorithm>

namespace pennwick {
namespace {

using Case = MarkdownStyle::Case;

// Both ends count, so a caret at 3..3 touches a box at 0..3.
bool touches(const UnitRange& selection, const UnitRange& box)
{
    return selection.lower <= box.upper && box.lower <= selection.upper;
}

// The result points into styles, so it is valid only while that vector stays unchanged; null when
// nothing matches.
const MarkdownStyle* firstText(const std::vector<MarkdownStyle>& styles, auto&& matches)
{
    const auto it = std::find_if(styles.begin(), styles.end(), [&](const MarkdownStyle& s) {
        return s.kind.styleCase() == Case::linkText && matches(s.range.lower);
    });
    return it == styles.end() ? nullptr : &*it;
}

// A blank text, or a linked image, keeps its link syntax in view.
bool showsSyntax(QStringView line, const UnitRange& text)
{
    if (text.isEmpty())
        return true;
    const QStringView units = line.sliced(text.lower, text.length());
    if (units.size() >= 2 && units.startsWith(u"!["))
        return true;
    return std::all_of(units.begin(), units.end(), [](QChar c) { return MarkdownLine::isWhitespace(c.unicode()); });
}

}  // namespace

LineDisplay::LineDisplay(QStringView line, const std::vector<MarkdownStyle>& styles,
                         const std::vector<UnitRange>& selection)
{
    for (const MarkdownStyle& style : styles) {
        if (style.kind.styleCase() != Case::taskBox)
            continue;
        if (std::none_of(selection.begin(), selection.end(),
                         [&](const UnitRange& s) { return touches(s, style.range); }))
            boxes.push_back({style.range, *style.kind.isDone()});
    }

    // Boxes are judged one by one above, but a caret anywhere on the line keeps all of its link
    // syntax in view.
    if (!selection.empty()
        || std::any_of(styles.begin(), styles.end(), [](const MarkdownStyle& s) { return s.kind.styleCase() == Case::tableRow; }))
        return;
    for (const MarkdownStyle& style : styles) {
        const UnitRange link = style.range;
        const MarkdownStyle* text = nullptr;
        if (style.kind.styleCase() == Case::link)
            text = firstText(styles, [&](qsizetype lower) { return lower == link.lower + 1; });
        else if (style.kind.styleCase() == Case::wikiLink && line[link.lower] != u'!')
            text = firstText(styles, [&](qsizetype lower) { return link.contains(lower); });
        if (!text || showsSyntax(line, text->range))
            continue;
        // A link at 0..7 with its text at 1..3 hides 0..1 and 3..7.
        hidden.push_back({link.lower, text->range.lower});
        hidden.push_back({text->range.upper, link.upper});
    }
}

}  // namespace pennwick
