#pragma once

#include "core/markdown/InlineStyles.h"
#include "core/markdown/UnitRange.h"

#include <QStringView>

#include <vector>

namespace pennwick {

// A task box the editor draws as a check box; offsets within its line.
struct TaskBoxShown {
    UnitRange range;
    bool isDone = false;
    friend bool operator==(const TaskBoxShown&, const TaskBoxShown&) = default;
};

// What a line shows while the user is not working on it: link syntax hidden around the
// link's text, and task boxes drawn as check boxes.
struct LineDisplay {
    std::vector<UnitRange> hidden;
    std::vector<TaskBoxShown> boxes;

    LineDisplay() = default;
    // `selection` holds the selected ranges and carets that touch the line, relative to it;
    // leaving it out is an empty selection.
    LineDisplay(QStringView line, const std::vector<MarkdownStyle>& styles, const std::vector<UnitRange>& selection = {});

    friend bool operator==(const LineDisplay&, const LineDisplay&) = default;
};

}  // namespace pennwick
