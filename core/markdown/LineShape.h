#pragma once

#include "core/markdown/BlockMap.h"

#include <QStringView>

#include <cstdint>

namespace pennwick {

// A line's paragraph geometry in the editor: spacing, quote indentation and its place in
// a fenced code block. Lengths are points.
struct LineShape {
    enum class CodeEdge { none, top, middle, bottom, single };

    double spaceBefore = 0;
    double spaceAfter = 0;
    std::int64_t quoteLevel = 0;
    std::int64_t prefixLength = 0;  // units before the line's text
    double indent = 0;
    CodeEdge codeEdge = CodeEdge::none;

    LineShape() = default;
    LineShape(double spaceBefore, double spaceAfter, std::int64_t quoteLevel, std::int64_t prefixLength, double indent,
              CodeEdge codeEdge)
        : spaceBefore(spaceBefore), spaceAfter(spaceAfter), quoteLevel(quoteLevel), prefixLength(prefixLength),
          indent(indent), codeEdge(codeEdge)
    {
    }
    // The shape of one paragraph (its line break included or not); `isFirst` when it starts
    // the note, `isLast` when it reaches the note's end.
    LineShape(QStringView line, const LineContext& context, bool isFirst, bool isLast);

    static LineShape plain() { return {}; }

    friend bool operator==(const LineShape&, const LineShape&) = default;
};

}  // namespace pennwick
