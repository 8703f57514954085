#pragma once

#include <QString>

namespace pennwick::bench {

// Mixed Markdown of about `size` units: front matter, headings of both kinds, paragraphs
// that wrap with inline marks and links, lists and tasks, nested quotes, fenced code,
// tables and picture lines.
inline QString mixedNote(qsizetype size)
{
    QString s = QStringLiteral("---\ntitle: Field notes\ntags: [one, two]\n---\n\n");
    for (int i = 0; s.size() < size; ++i) {
        const QString n = QString::number(i);
        s += u"# Chapter "_qs + n + u"\n\nA paragraph long enough to wrap on an ordinary window, with **strong words**, "
             "*emphasis*, `inline code`, a [link to a note](Notes/Other%20note.md) and a [[wiki link]] in the "
             "middle of it, then some ~~struck~~ words to finish the line number "_qs + n + u".\n\n"
             "- first item\n- second item with *emphasis*\n  - nested item\n- [ ] an open task\n- [x] a done task\n\n"
             "> A quote that goes on\n> > and a nested quote inside it\n\n"
             "```swift\nlet value = "_qs + n + u"\nprint(value)\n```\n\n"
             "| name | value |\n| --- | --- |\n| a | 1 |\n| b | 2 |\n\n"
             "Section title\n-------------\n\n![A picture](Attachments/Picture.png)\n\n"_qs;
    }
    return s;
}

}  // namespace pennwick::bench
