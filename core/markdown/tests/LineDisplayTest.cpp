/*
 * Checks what the editor hides and draws in a line, given its styles and the selection.
 * LineDisplay hides link syntax while the selection is off the line, and lists task boxes to draw
 * unless the selection touches the box itself. The styles come from MarkdownStyle, so these cases
 * also depend on its ranges.
 */
#include "core/markdown/LineDisplay.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

LineDisplay display(const QString& line, const std::vector<UnitRange>& selection = {},
                    LineRole role = LineRole::plain())
{
    return LineDisplay(line, MarkdownStyle::styles(line, std::nullopt, role), selection);
}

}  // namespace

TEST(LineDisplay, HidesLinkSyntaxAroundTheShownText)
{
    struct Case { const char16_t* line; std::vector<UnitRange> hidden; };
    // Adjoining markup merges into one range: target and bar in \"[[Note#Part|shown]]\" join the
    // brackets as 0 to 12. Links whose text is blank or holds an image hide nothing, since little
    // or nothing would be left to see.
    const Case cases[] = {
        {u"[a](b)", {{0, 1}, {2, 6}}},
        {u"[ ](b)", {}},
        {u"[](b)", {}},
        {u"[\u3000](b)", {}},
        {u"[![i](p)](u)", {}},
        {u"![i](p)", {}},
        {u"[[Note.md]]", {{0, 2}, {6, 11}}},
        {u"[[Note#Part|shown]]", {{0, 12}, {17, 19}}},
        {u"[[a|]]", {{0, 2}, {3, 6}}},
        {u"![[pic.png]]", {}},
        {u"x [a](b) and [[c]]\n", {{2, 3}, {4, 8}, {13, 15}, {16, 18}}},
        {u"**a** `[b](c)`", {}},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(display(line).hidden, c.hidden) << line.toStdString();
    }

    // Any selection on the line shows the whole syntax; so does a table row.
    EXPECT_TRUE(display(u"[a](b)"_qs, {{6, 6}}).hidden.empty());
    // A caret is an empty range, and one at either end of the line counts as on it.
    EXPECT_TRUE(display(u"[a](b)"_qs, {{0, 0}}).hidden.empty());
    EXPECT_TRUE(display(u"| [a](b) |"_qs, {}, LineRole::table(LineRole::TablePart::row)).hidden.empty());
}

TEST(LineDisplay, DrawsTaskBoxesTheSelectionDoesNotTouch)
{
    const QString line = QStringLiteral("- [ ] a word");
    const std::vector<TaskBoxShown> box{{{2, 5}, false}};
    struct Case { std::vector<UnitRange> selection; std::vector<TaskBoxShown> boxes; };
    // The box spans 2 to 5, and both ends count as touching: carets at 2 and 5 remove it, those at
    // 1 and 6 do not. With several selections, one that touches is enough.
    const Case cases[] = {
        {{}, box},
        {{{2, 2}}, {}},
        {{{5, 5}}, {}},
        {{{1, 1}}, box},
        {{{6, 6}}, box},
        {{{8, 12}}, box},
        {{{0, 3}}, {}},
        {{{8, 12}, {4, 4}}, {}},
    };
    for (const auto& c : cases) {
        const LineDisplay d = display(line, c.selection);
        EXPECT_EQ(d.boxes, c.boxes) << (c.selection.empty() ? -1 : c.selection[0].lower);
        EXPECT_TRUE(d.hidden.empty());
    }
    EXPECT_EQ(display(u"> * [X] done"_qs).boxes, (std::vector<TaskBoxShown>{{{4, 7}, true}}));
}
