/*
 * Makes random note texts and checks what the reading code builds from them, reporting a fault as
 * a string. readingFaults turns a text into blocks twice, first without wiki targets and then with
 * a fixed set of them, and passes each result to blockFaults. That function walks the blocks in
 * order, since several rules depend on what came before, and then checks the pieces cut from the
 * same blocks. The first broken rule is kept with a print of the whole block list, and an empty
 * string means none was broken.
 */
#pragma once

// What must hold of the reading blocks of any text whatsoever. Shared by the random-input
// test and the fuzz target.

#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/PictureLine.h"
#include "core/markdown/ReadingPiece.h"
#include "core/markdown/WikiTargets.h"
#include "core/text/ParagraphRange.h"
#include "testing/ReadingPrinters.h"

#include <QString>
#include <QStringView>

#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace pennwick::reading {

// A text that mixes Markdown syntax with line ends of every kind, combining marks, emoji,
// lone surrogates, NUL and other oddities, from a deterministic source of numbers.
template <typename Next>
QString randomNote(Next&& next)
{
    // An entry listed twice, such as the newline, comes up twice as often. The pieces are joined
    // without separators, so longer constructs arise by chance: "[[", "word" and "]]" in a row
    // make a link that someTargets can resolve.
    static const char16_t* const pieces[] = {
        u"# ", u"## ", u"###### ", u"####### ", u"- ", u"* ", u"+ ", u"1. ", u"7) ", u"> ", u">> ", u"  ", u"    ",
        u"\t", u"```", u"~~~", u"```swift\n", u"---", u"***", u"===", u"|", u"| a | b |\n|:-|-:|\n", u":-:", u"[ ] ",
        u"[x] ", u"[X]", u"[y] ", u"![", u"![a](x.png)", u"![](Attachments/p.png)", u"![[e.png]]", u"](", u")", u"[",
        u"]", u"[[", u"]]", u"[l](http://e.com)", u"<", u">", u"<div>", u"</div>", u"<!--", u"-->", u"*", u"**", u"_",
        u"`", u"``", u"~~", u"~", u"\\", u"&amp;", u"&#0;", u"&#x1F600;", u"word", u"two words", u"x", u"caf\u00e9",
        u"e\u0301", u"\U0001F600", u"\U0001F1E9\U0001F1EA", u"\u200D", u"\uFFFC", u"\u0600", u"\n", u"\n", u"\n\n",
        u"\r\n", u"\r", u"\u2029", u"\u2028", u"\u0085", u"\v", u" ", u" ", u"  \n", u"\\\n", u"title: x\n",
    };
    constexpr unsigned count = sizeof(pieces) / sizeof(pieces[0]);
    QString note;
    // Front matter has to open at the very start of a note, so one note in eight gets the opening
    // line here rather than by luck.
    if (next() % 8 == 0)
        note += u"---\n";
    // Between 0 and 59 pieces, so an empty note is possible too.
    const unsigned length = next() % 60;
    for (unsigned i = 0; i < length; ++i) {
        // The four numbers past the table select the single code units made below.
        const unsigned pick = next() % (count + 4);
        if (pick < count)
            note += QString::fromUtf16(pieces[pick]);
        else if (pick == count)
            note += QChar(char16_t(0xD800 + next() % 0x400));  // a high surrogate, maybe alone
        else if (pick == count + 1)
            note += QChar(char16_t(0xDC00 + next() % 0x400));  // a low surrogate, maybe alone
        else if (pick == count + 2)
            note += QChar(char16_t(0));
        else
            note += QChar(char16_t(next() % 0x10000));
    }
    return note;
}

inline std::string describe(const std::vector<MarkdownBlock>& blocks)
{
    std::ostringstream os;
    for (const MarkdownBlock& b : blocks)
        os << "\n  " << b;
    return os.str();
}

// A few notes and pictures for wiki links to find.
inline const WikiTargets& someTargets()
{
    static const WikiTargets targets(
        {NotePath(FolderPath(QStringList{QStringLiteral("Notes")}), QStringLiteral("Idea.md")),
         NotePath(FolderPath(), QStringLiteral("word.md"))},
        {ImageFile(FolderPath(QStringList{QStringLiteral("Notes"), QStringLiteral("Attachments")}),
                   QStringLiteral("e.png"))});
    return targets;
}

// Empty when everything holds of these blocks, else what failed.
inline std::string blockFaults(const std::vector<MarkdownBlock>& blocks)
{
    std::string fault;
    // Only the first fault is recorded; later ones are often its consequences, and the costly
    // description is then built just once.
    const auto fail = [&](const char* what) {
        if (fault.empty())
            fault = std::string(what) + describe(blocks);
    };

    std::unordered_set<std::int64_t> ids;
    std::int64_t lastPositive = 0;
    std::int64_t nextLoose = -1;
    std::int64_t nextTask = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const MarkdownBlock& b = blocks[i];
        if (!ids.insert(b.id).second)
            fail("an id repeats");
        if (b.id == 0 && (i != 0 || b.kind.blockCase() != MarkdownBlock::Kind::Case::properties))
            fail("id 0 is not the properties block");
        // Positive ids must rise strictly but may leave gaps: 1, 2, 5 passes, while 1, 2, 2 fails.
        // Ids of zero or below do not take part.
        if (b.id > 0 && b.id <= lastPositive)
            fail("parser identities are out of order");
        if (b.id > 0)
            lastPositive = b.id;
        // The counter moves only when the id is negative, so 1, -1, 2, -2 passes whatever stands
        // between the loose blocks.
        if (b.id < 0 && b.id != nextLoose--)
            fail("loose ids are not -1, -2, ... in order");
        // The first block has no spacing and each later one has some. Row spacing is refused here
        // because it belongs to the later runs of a cut table, which exist only among the pieces.
        if ((i == 0) != (b.spacing == BlockSpacing::none) || b.spacing == BlockSpacing::row)
            fail("wrong spacing");
        if (b.quoteLevel < 0 || b.quoteLevel > 8)
            fail("quote level out of range");
        if (b.list && (b.list->depth < 1 || b.list->depth > 8))
            fail("list depth out of range");
        if (b.list && b.list->task && !b.list->marker)
            fail("a task without a marker");
        // Tasks are numbered through the whole note, not per list, so the counter is not reset
        // when a new list begins.
        if (b.list && b.list->task && b.list->task->number != nextTask++)
            fail("task numbers are not 0, 1, ... in order");
        if (b.list && b.list->task && b.kind.blockCase() != MarkdownBlock::Kind::Case::paragraph)
            fail("a task on a block that is no paragraph");
        for (const AttributedText::Run& r : b.text.runs()) {
            if (r.attributes.intents.contains(InlineIntent::softBreak))
                fail("a soft break is left in a block's text");
            // Empty runs are refused as well as those that reach past the text.
            if (r.start >= r.end || r.end > b.text.length())
                fail("a run outside its text");
        }
        const bool textless = b.kind.blockCase() == MarkdownBlock::Kind::Case::table ||
                              b.kind.blockCase() == MarkdownBlock::Kind::Case::image ||
                              b.kind.blockCase() == MarkdownBlock::Kind::Case::rule ||
                              b.kind.blockCase() == MarkdownBlock::Kind::Case::properties;
        if (textless && !b.text.isEmpty())
            fail("text on a block that has none");
    }

    std::unordered_set<ReadingPiece::ID> pieceIDs;
    for (const ReadingPiece& p : ReadingPiece::pieces(blocks)) {
        if (!pieceIDs.insert(p.id).second)
            fail("a piece id repeats");
        // Only a table that was cut has runs; each must hold at least one row and at most
        // runLength rows.
        if (const TableRun* run = p.part.run();
            run && (run->rows.upper - run->rows.lower > ReadingPiece::runLength || run->rows.lower >= run->rows.upper))
            fail("a table run of the wrong size");
    }

    return fault;
}

// Empty when everything holds of the reading blocks of `text`, with and without wiki
// targets, else what failed.
inline std::string readingFaults(QStringView text)
{
    const FolderPath folder(QStringList{QStringLiteral("Notes")});
    std::string fault = blockFaults(MarkdownBlock::blocks(text, folder));
    if (fault.empty())
        fault = blockFaults(MarkdownBlock::blocks(text, folder, &someTargets()));

    // Every line as the editor would ask about it.
    for (qsizetype at = 0; at < text.size();) {
        const text::TextRange line = text::paragraphRange(text, {at, 0});
        MarkdownImages::lineImage(text.sliced(line.location, line.length), false, folder, &someTargets());
        // Moves on by at least one unit even if a range comes back empty, so the loop ends for any
        // text.
        at = std::max(line.end(), at + 1);
    }
    MarkdownImages::embedLines(text, FenceMap(text, FrontMatter::range(text)), folder, someTargets());
    MarkdownParser::imageAddresses(text);
    return fault;
}

}  // namespace pennwick::reading
