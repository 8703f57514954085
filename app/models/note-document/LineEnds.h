#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace pennwick {

// Every way a note's file may end a line. Qt's text document turns each of them into one
// block break and forgets which it was, so the note keeps its own list, one entry per
// break, to write the very bytes back.
enum class LineEnd : std::uint8_t {
    lf,                  // "\n"
    crlf,                // "\r\n"
    cr,                  // "\r"
    paragraphSeparator,  // U+2029
    frameStart,          // U+FDD0, which the text document swallows
    frameEnd,            // U+FDD1, likewise
};

namespace LineEnds {

// How the text document's raw text shows a block break.
inline constexpr char16_t blockBreak = u'\u2029';

// The text with every break written as U+2029 (how the text document's raw text shows a
// block break), and the break kinds in order.
struct Split {
    QString text;
    std::vector<LineEnd> ends;
};
Split split(QStringView text);
// The same, written over the text's own units.
Split split(QString&& text);

// The file's text again: each U+2029 of `text` written as the next of `ends` (LF once the
// list runs out).
QString join(QStringView text, const std::vector<LineEnd>& ends);

// The plain kind new lines take: the most common of LF, CR LF and CR in the note, LF when
// it has none of them.
LineEnd dominant(const std::vector<LineEnd>& ends);
inline bool isPlain(LineEnd end) { return end == LineEnd::lf || end == LineEnd::crlf || end == LineEnd::cr; }

}  // namespace LineEnds
}  // namespace pennwick
