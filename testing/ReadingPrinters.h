/*
 * Stream operators that build up one line of text for a reading block. The block's operator is the
 * outermost: it writes the id, text and quote level and hands the kind, list place and spacing to
 * the operators above it. Parts a block lacks are mostly left out, so a shorter line means an
 * absent value.
 */
#pragma once

// Readable failure messages for the reading blocks, apart from the other Markdown values:
// a picture's block prints its file, which takes the path types.

#include "core/markdown/ImageReference.h"
#include "core/markdown/MarkdownBlock.h"
#include "testing/MarkdownPrinters.h"

#include <ostream>
#include <string>

namespace pennwick {

inline std::ostream& operator<<(std::ostream& os, BlockSpacing spacing)
{
    // Indexed by the enumerator's number, so the names must keep the enum's order, and a new
    // enumerator needs its name here or the lookup runs past the end.
    static const char* const names[] = {"none", "item", "paragraph", "section", "row"};
    return os << names[std::size_t(spacing)];
}

inline std::ostream& operator<<(std::ostream& os, const ListPlace& place)
{
    os << "depth " << place.depth;
    // Depth 1 with ordinal 3 and an open task 2 prints "depth 1 #3 task 2 open"; a marker without
    // an ordinal prints "bullet".
    if (place.marker)
        os << (place.marker->ordinal() ? " #" + std::to_string(*place.marker->ordinal()) : std::string(" bullet"));
    if (place.task)
        os << " task " << place.task->number << (place.task->isDone ? " done" : " open");
    return os;
}

inline std::ostream& operator<<(std::ostream& os, const MarkdownBlock::Kind& kind)
{
    using Case = MarkdownBlock::Kind::Case;
    // Each accessor is dereferenced only under its own case. With no default label, compilers can
    // warn when a new case is not handled.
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
