#include "core/markdown/CaseChange.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace caseChangeTest {

struct Case {
    const char* text;
    qsizetype location;
    qsizetype length;
    CaseChange::Kind kind;
    const char* expected;  // the whole text after the change; nullptr for no change
};

TEST(CaseChange, SelectionOrTheWordAtTheCursor)
{
    using K = CaseChange::Kind;
    const Case cases[] = {
        {"pack the bags", 0, 13, K::upper, "PACK THE BAGS"},
        {"pack the bags", 6, 0, K::upper, "pack THE bags"},          // inside a word
        {"pack the bags", 8, 0, K::upper, "pack THE bags"},          // just after a word
        {"pack the bags", 5, 0, K::capitalized, "pack The bags"},    // at a word's start
        {"pack  the", 5, 0, K::upper, nullptr},                      // between two spaces
        {"PACK THE BAGS", 0, 13, K::lower, "pack the bags"},
        {"hELLO wORLD, again", 0, 18, K::capitalized, "Hello World, Again"},
        {"straße", 0, 6, K::upper, "STRASSE"},                        // full case mapping
        {"already", 0, 7, K::lower, nullptr},
        {"one\ntwo", 4, 0, K::upper, "one\nTWO"},                    // the cursor's line only
        {"", 0, 0, K::upper, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        const auto change = CaseChange::apply(text, {c.location, c.length}, c.kind);
        if (!c.expected) {
            EXPECT_FALSE(change.has_value());
            continue;
        }
        ASSERT_TRUE(change.has_value());
        ASSERT_TRUE(change->canApply(text));
        QString after = text;
        after.replace(change->range.location, change->range.length, change->replacement);
        EXPECT_EQ(after, QString::fromUtf8(c.expected));
        EXPECT_EQ(change->selection, (text::TextRange{change->range.location, change->replacement.size()}));
    }
}

TEST(CaseChange, ALetterOutsideTheBasicPlaneStaysWhole)
{
    // DESERET SMALL LETTER LONG I titles to its capital, also a surrogate pair.
    const QString word = QString::fromUcs4(U"\U00010428\U00010429x");
    const QString capitalized = CaseChange::transformed(word, CaseChange::Kind::capitalized);
    EXPECT_EQ(capitalized, QString::fromUcs4(U"\U00010400\U00010429x"));
}

TEST(CaseChange, AnOutOfRangeSelectionChangesNothing)
{
    EXPECT_FALSE(CaseChange::apply(u"abc", {2, 5}, CaseChange::Kind::upper).has_value());
}

}  // namespace caseChangeTest
