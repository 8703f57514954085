#pragma once

#include "core/markdown/TextChange.h"
#include "core/text/ParagraphRange.h"

#include <QStringView>

#include <optional>
#include <vector>

namespace pennwick {

// A task box "[ ]", "[x]" or "[X]" of a note's text.
struct TaskBox {
    text::TextRange range;  // the three units, in the note's text
    bool isDone = false;

    // Writes "x" into an open box or a space into a done one; the selection stays.
    TextChange toggled(text::TextRange selection) const;

    friend bool operator==(const TaskBox&, const TaskBox&) = default;
};

// The task boxes of a whole note, found exactly where the editor draws them, so that the
// reading view can tick the N-th one in the text.
namespace TaskList {
std::vector<TaskBox> boxes(QStringView text);
// None when the text no longer has `expectedCount` boxes or `index` is not one of them.
// With a `reach`, the boxes are counted in the text's first `reach` units only: a view
// that shows a long note's first screens before the rest knows the boxes of those.
std::optional<TextChange> toggle(qsizetype index, qsizetype expectedCount, QStringView text,
                                 text::TextRange selection, std::optional<qsizetype> reach = std::nullopt);
}  // namespace TaskList

}  // namespace pennwick
