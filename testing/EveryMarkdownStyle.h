/*
 * Returns one fixed Markdown text as a QString. It takes no input and keeps no state, so each call
 * gives the same text, and pictures drawn from it differ only by how it was drawn.
 */
#pragma once

#include <QString>

namespace pennwick::testing {

// A note that uses every inline and line style of the editor, the reading view and the
// printed note once, for pictures of the three to be compared and looked at.
inline QString everyMarkdownStyle()
{
    // The compiler joins the pieces into one literal, so each line of the note needs its own "\n",
    // or it would run into the next. Line breaks carry meaning here: "===" turns the line above it
    // into a heading, and the empty line before "---" keeps that a rule of its own rather than an
    // underline for text above.
    return QStringLiteral("# Heading one\n"
                          "## Heading two\n"
                          "### Heading three\n"
                          "#### Heading four\n"
                          "##### Heading five\n"
                          "###### Heading six\n"
                          "Setext heading\n"
                          "===\n"
                          "\n"
                          "Plain, *emphasis*, **strong**, ***both***, ~~struck~~ and `code` words.\n"
                          "**Strong with `code` inside** and *emphasis with `code`* and ~~**struck strong**~~.\n"
                          "A [link to a note](Other%20note.md), a [[Wiki link]] and an address <https://example.org>.\n"
                          "\n"
                          "## Heading with `code` and *emphasis*\n"
                          "\n"
                          "- [ ] an open task with **strong** words\n"
                          "- [x] a done task\n"
                          "- a bullet with *emphasis*\n"
                          "1. a numbered item with `code`\n"
                          "\n"
                          "> A quote with **strong** and *emphasis* and a [link](Quoted.md).\n"
                          "\n"
                          "```\n"
                          "let answer = 42\n"
                          "```\n"
                          "\n"
                          "| Name | **Size** |\n"
                          "| :--- | ---: |\n"
                          "| `one` | *1* |\n"
                          "\n"
                          "---\n"
                          "\n"
                          "The caret waits on this line.\n");
}

}  // namespace pennwick::testing
