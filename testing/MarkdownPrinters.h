#pragma once

// Readable failure messages for the Markdown values: `os << value` in a test, and what
// GoogleTest prints for a failed expectation.

#include "core/markdown/AttributedText.h"
#include "core/markdown/ImageReference.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/LineDisplay.h"
#include "core/markdown/LineShape.h"
#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/TaskList.h"
#include "core/markdown/UnitRange.h"
#include "core/markdown/WikiLink.h"

#include <optional>
#include <ostream>
#include <string>

namespace pennwick {

inline std::ostream& operator<<(std::ostream& os, const UnitRange& r) { return os << r.lower << "..<" << r.upper; }

inline std::ostream& operator<<(std::ostream& os, const TaskBoxShown& b)
{
    return os << (b.isDone ? "done " : "open ") << b.range;
}

inline std::ostream& operator<<(std::ostream& os, const TaskBox& b)
{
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
    if (const auto done = s.kind.isDone())
        os << (*done ? "(done)" : "(open)");
    return os << ' ' << s.range;
}

inline std::ostream& operator<<(std::ostream& os, const WikiLink& l)
{
    os << (l.isEmbed ? "embed " : "link ") << l.range << " target " << l.target;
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
    static const char* const edges[] = {"none", "top", "middle", "bottom", "single"};
    return os << "before " << s.spaceBefore << " after " << s.spaceAfter << " quote " << s.quoteLevel << " prefix "
              << s.prefixLength << " indent " << s.indent << ' ' << edges[int(s.codeEdge)];
}

inline std::ostream& operator<<(std::ostream& os, const AttributedText& t)
{
    os << '"';
    for (const AttributedText::Run& r : t.runs()) {
        const QString part = t.string().sliced(r.start, r.length());
        if (r.attributes.isPlain()) {
            os << part.toStdString();
            continue;
        }
        os << '{' << part.toStdString() << '|' << int(r.attributes.intents.bits());
        if (r.attributes.link)
            os << " link=" << r.attributes.link->toStdString();
        if (r.attributes.image)
            os << " image=" << r.attributes.image->toStdString();
        os << '}';
    }
    return os << '"';
}

inline std::ostream& operator<<(std::ostream& os, BlockSpacing spacing)
{
    static const char* const names[] = {"none", "item", "paragraph", "section", "row"};
    return os << names[std::size_t(spacing)];
}

inline std::ostream& operator<<(std::ostream& os, const ListPlace& place)
{
    os << "depth " << place.depth;
    if (place.marker)
        os << (place.marker->ordinal() ? " #" + std::to_string(*place.marker->ordinal()) : std::string(" bullet"));
    if (place.task)
        os << " task " << place.task->number << (place.task->isDone ? " done" : " open");
    return os;
}

inline std::ostream& operator<<(std::ostream& os, const MarkdownBlock::Kind& kind)
{
    using Case = MarkdownBlock::Kind::Case;
    switch (kind.blockCase()) {
    case Case::heading:
        return os << "heading h" << HeadingLevels::raw(*kind.headingLevel());
    case Case::code:
        return os << "code " << (kind.language() ? kind.language()->toStdString() : "(none)");
    case Case::table:
        return os << "table " << kind.table()->columns.size() << " columns, " << kind.table()->rows.size()
                  << " rows";
    case Case::image:
        return os << "image '" << kind.image()->alt.toStdString() << "' "
                  << (kind.image()->file ? kind.image()->file->description().toStdString() : "(no file)");
    case Case::properties:
        return os << "properties " << kind.properties()->size();
    case Case::paragraph:
        return os << "paragraph";
    case Case::rule:
        return os << "rule";
    }
    return os;
}

inline std::ostream& operator<<(std::ostream& os, const MarkdownBlock& block)
{
    os << "{id " << block.id << ", " << block.kind << ", " << block.text << ", quote " << block.quoteLevel;
    if (block.list)
        os << ", list " << *block.list;
    return os << ", " << block.spacing << '}';
}

}  // namespace pennwick
