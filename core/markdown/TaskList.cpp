/*
 * Finds the task boxes of a note's text and makes the edit that ticks or unticks one. Boxes are
 * read afresh from the text on each call, paragraph by paragraph, and an index counts only while
 * the number of boxes is the one expected.
 */
#include "core/markdown/TaskList.h"

#include "core/markdown/BlockMap.h"
#include "core/markdown/InlineStyles.h"

namespace pennwick {

TextChange TaskBox::toggled(text::TextRange selection) const
{
    // Only the middle unit is replaced: for a box at 10 the change covers the one unit at 11, so
    // no later position shifts.
    return {{range.location + 1, 1}, isDone ? QStringLiteral(" ") : QStringLiteral("x"), selection};
}

std::vector<TaskBox> TaskList::boxes(QStringView text)
{
    std::vector<TaskBox> boxes;
    const BlockMap map(text);
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text::paragraphEnd(text, start);
        const QStringView line = text.sliced(start, end - start);
        // Only a line with a bracket can hold a box.
        if (line.contains(u'[')) {
            for (const MarkdownStyle& style : MarkdownStyle::styles(line, map.context(start))) {
                // Style ranges count from the line's start, so `start` is added to get positions
                // in the note.
                if (const auto isDone = style.kind.isDone())
                    boxes.push_back({{start + style.range.lower, style.range.length()}, *isDone});
            }
        }
        start = end;
    }
    return boxes;
}

std::optional<TextChange> TaskList::toggle(qsizetype index, qsizetype expectedCount, QStringView text,
                                           text::TextRange selection, std::optional<qsizetype> reach)
{
    if (reach && (*reach < 0 || *reach > text.size()))
        return std::nullopt;
    const std::vector<TaskBox> found = boxes(reach ? text.first(*reach) : text);
    if (qsizetype(found.size()) != expectedCount || index < 0 || index >= expectedCount)
        return std::nullopt;
    return found[std::size_t(index)].toggled(selection);
}

}  // namespace pennwick
