#pragma once

#include <QStringView>

namespace pennwick::MarkdownLines {

// How a line of a note begins, read without the parser: what link rewriting needs to
// tell where a paragraph starts and whether a line is a link reference definition.

// A line's content after the marks of the quotes around it and its indentation, without
// its line end.
QStringView lineContent(QStringView text, qsizetype start, qsizetype end);

bool startsListItem(QStringView content);

// A line that is a block of its own and never continues a paragraph: an ATX heading, a
// fence, a rule or a setext underline.
bool standsAlone(QStringView content);

// The start of the line before the one that starts at `start`.
qsizetype previousLineStart(QStringView text, qsizetype start);

// Where the label of a link reference definition ends ("]:" follows), or -1. The
// content starts with "["; a footnote ("[^1]:") is no definition.
qsizetype definitionLabelEnd(QStringView content);

}  // namespace pennwick::MarkdownLines
