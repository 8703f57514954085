/*
 * Writes Markdown values as short text on a stream. The printers build on one another: the one for
 * ranges serves shown task boxes, styles and wiki links, and a style also takes its word from
 * `styleName`. They are inline, so several sources of one program can include them.
 */
#pragma once

// Readable failure messages for the Markdown values: `os << value` in a test, and what
// GoogleTest prints for a failed expectation.

#include "core/markdown/AttributedText.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/LineDisplay.h"
#include "core/markdown/LineShape.h"
#include "core/markdown/TaskList.h"
#include "core/markdown/UnitRange.h"
#include "core/markdown/WikiLink.h"

#include <optional>
#include <ostream>
#include <string>

namespace pennwick {

// Lower 2 and upper 5 print as 2..<5, the notation for a range that stops short of its upper
// bound.
inline std::ostream& operator<<(std::ostream& os, const UnitRange& r) { return os << r.lower << "..<" << r.upper; }

inline std::ostream& operator<<(std::ostream& os, const TaskBoxShown& b)
{
    return os << (b.isDone ? "done " : "open ") << b.range;
}

inline std::ostream& operator<<(std::ostream& os, const TaskBox& b)
{
    // Start and length here, not two bounds: an open box at location 4 with length 3 prints "open
    // 4+3".
    return os << (b.isDone ? "done " : "open ") << b.range.location << "+" << b.range.length;
}

// A style's name; a style added without one stops the build rather than reading past a table.
inline const char* styleName(MarkdownStyle::Case style)
{
    using Case = MarkdownStyle::Case;
    // clang-format off
    switch (style) {
    case Case::heading: return "heading";
    case Case::taskBox: return "taskBox";
    case Case::strong: return "strong";
    case Case::emphasis: return "emphasis";
    case Case::strikethrough: return "strikethrough";
    case Case::code: return "code";
    case Case::codeBlock: return "codeBlock";
    case Case::tableRow: return "tableRow";
    case Case::linkText: return "linkText";
    case Case::linkAddress: return "linkAddress";
    case Case::link: return "link";
    case Case::wikiLink: return "wikiLink";
    case Case::markup: return "markup";
    }
    // clang-format on
    return "?";
}

inline std::ostream& operator<<(std::ostream& os, const MarkdownStyle& s)
{
    os << styleName(s.kind.styleCase());
    if (const auto level = s.kind.headingLevel())
        os << "(h" << HeadingLevels::raw(*level) << ')';
    // This tests whether there is a state at all, not its value, so a box that is not done still
    // prints "(open)".
    if (const auto done = s.kind.isDone())
        os << (*done ? "(done)" : "(open)");
    return os << ' ' << s.range;
}

inline std::ostream& operator<<(std::ostream& os, const WikiLink& l)
{
    os << (l.isEmbed ? "embed " : "link ") << l.range << " target " << l.target;
    // An absent part prints nothing, not even its name, which sets it apart from a part that is
    // there with an empty range.
    const auto part = [&os](const char* name, const std::optional<UnitRange>& r) {
        if (r)
            os << ' ' << name << ' ' << *r;
    };
    part("heading", l.heading);
    part("text", l.text);
    part("size", l.size);
    return os;
}

inline std::ostream& operator<<(std::ostream& os, const LineShape& s)
{
    // Picked by the number of `codeEdge`, so the names must stay in the order of its values, from
    // 0 to 4; the index is not checked.
    static const char* const edges[] = {"none", "top", "middle", "bottom", "single"};
    return os << "before " << s.spaceBefore << " after " << s.spaceAfter << " quote " << s.quoteLevel << " prefix "
              << s.prefixLength << " indent " << s.indent << ' ' << edges[int(s.codeEdge)];
}

inline std::ostream& operator<<(std::ostream& os, const AttributedText& t)
{
    os << '"';
    for (const AttributedText::Run& r : t.runs()) {
        // `sliced` needs the run to lie wholly within the string.
        const QString part = t.string().sliced(r.start, r.length());
        if (r.attributes.isPlain()) {
            os << part.toStdString();
            continue;
        }
        // A run with attributes stands in braces with its intents as a decimal bit mask: "word"
        // with mask 2 and a link to a.md prints {word|2 link=a.md}.
        os << '{' << part.toStdString() << '|' << int(r.attributes.intents.bits());
        if (r.attributes.link)
            os << " link=" << r.attributes.link->toStdString();
        if (r.attributes.image)
            os << " image=" << r.attributes.image->toStdString();
        os << '}';
    }
    return os << '"';
}

}  // namespace pennwick
