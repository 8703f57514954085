/*
 * Checks the edit that replaces a range of a text, and the decision whether a typed title renames
 * a note. A change is asked whether it fits the text as it stands, by its range alone or also by
 * the characters expected there. A separate calculation carries the selection past an edit. Ranges
 * are a location and a length in UTF-16 units, so an emoji takes two.
 */
#include "core/markdown/TextChange.h"
#include "core/project-model/Paths.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;
using text::TextRange;

namespace {
TextChange replacing(TextRange range, QString by = {}) { return TextChange{range, std::move(by), {}}; }
}  // namespace

TEST(TextChange, FitsOnlyARangeInsideTheText)
{
    struct Case {
        TextRange range;
        bool fits;
    };
    const QString text = u"hello"_qs;
    // Location 5 with length 0 is the end of the five units, where text can still be inserted,
    // while 3 + 3 reaches past it. In the last case location plus length would overflow, so the
    // bounds can't be checked by a plain sum.
    for (const Case& c : std::vector<Case>{{{5, 0}, true},
                                           {{0, 5}, true},
                                           {{2, 3}, true},
                                           {{6, 0}, false},
                                           {{3, 3}, false},
                                           {{-1, 1}, false},
                                           {{1, -1}, false},
                                           {{1, std::numeric_limits<qsizetype>::max()}, false}})
        EXPECT_EQ(replacing(c.range).canApply(text), c.fits) << c.range.location << "," << c.range.length;
}

TEST(TextChange, FitsOnlyWhenTheRangeStillHoldsTheExpectedText)
{
    const QString text = QStringLiteral("- [ ] Cafe\u0301");
    EXPECT_TRUE(replacing({3, 1}, u"x"_qs).canApply(text, u" "));
    EXPECT_FALSE(replacing({3, 1}, u"x"_qs).canApply(text, u"x"));
    EXPECT_TRUE(replacing({6, 5}).canApply(text, QStringLiteral("Caf\u00e9")));  // canonically equal
    EXPECT_FALSE(replacing({6, 4}).canApply(text, u"Caf"));
}

TEST(TextChange, NeverCutsASurrogatePair)
{
    const QString text = QStringLiteral("a\U0001F600b");  // the emoji takes units 1 and 2
    EXPECT_TRUE(replacing({1, 2}, u"x"_qs).canApply(text));
    // An insertion at 2 falls between the halves; the next range ends there and the one after
    // starts there.
    EXPECT_FALSE(replacing({2, 0}, u"x"_qs).canApply(text));
    EXPECT_FALSE(replacing({0, 2}).canApply(text));
    EXPECT_FALSE(replacing({2, 2}).canApply(text));
    // The range is fine here, but the replacement is itself half a pair.
    EXPECT_FALSE(replacing({0, 0}, QString(QChar(0xD83D))).canApply(text));
}

TEST(TextChange, CarriesASelectionAcrossAnEditElsewhere)
{
    // Three units become one, so what lies behind moves back by 2: a caret at 10 goes to 8. A
    // selection ending at or before 2 stays, and one that overlaps the range collapses to the end
    // of the replacement, 2 + 1 = 3.
    struct Case {
        TextRange selection, expected;
    };
    // The range (2, 3) replaced by one unit.
    for (const Case& c : std::vector<Case>{{{10, 0}, {8, 0}},
                                           {{10, 4}, {8, 4}},
                                           {{2, 0}, {2, 0}},
                                           {{1, 0}, {1, 0}},
                                           {{0, 2}, {0, 2}},
                                           {{3, 0}, {3, 0}},
                                           {{5, 0}, {3, 0}},
                                           {{1, 3}, {3, 0}},
                                           {{4, 6}, {3, 0}}})
        EXPECT_EQ(TextChange::movedSelection(c.selection, {2, 3}, 1), c.expected)
            << c.selection.location << "," << c.selection.length;

    EXPECT_EQ(TextChange::movedSelection({4, 0}, {4, 0}, 3), (TextRange{7, 0}));  // behind an insertion
}

TEST(TitleEdit, RenamesOnlyToANewNonEmptyTitle)
{
    struct Case {
        QString typed, filename;
        TitleEdit expected;
    };
    // The old title is the filename without its note extension, so "Report" is new beside
    // "Report.final". A change of letter case renames; another composition of the same accent does
    // not.
    const std::vector<Case> cases{
        {u"  Groceries \n"_qs, u"Groceries.md"_qs, TitleEdit::keep()},
        {u"Shopping"_qs, u"Groceries.md"_qs, TitleEdit::rename(u"Shopping"_qs)},
        {u"\t Shopping list\u2028"_qs, u"Groceries.md"_qs, TitleEdit::rename(u"Shopping list"_qs)},
        {u""_qs, u"Groceries.md"_qs, TitleEdit::keep()},
        {u"   "_qs, u"Groceries.md"_qs, TitleEdit::keep()},
        {u"groceries"_qs, u"Groceries.md"_qs, TitleEdit::rename(u"groceries"_qs)},
        {QStringLiteral("Cafe\u0301"), QStringLiteral("Caf\u00e9.markdown"), TitleEdit::keep()},
        {u".md"_qs, u".md"_qs, TitleEdit::keep()},
        {u"Report"_qs, u"Report.final.md"_qs, TitleEdit::rename(u"Report"_qs)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleEdit::forTitle(c.typed, NotePath(FolderPath(), c.filename)), c.expected) << c.typed.toStdString();
}
