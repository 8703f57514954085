#include "core/text/FoldedText.h"
#include "core/text/Text.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick::text;

TEST(FoldCaseDiacritics, IgnoresCaseAndDiacriticsButNotWidth)
{
    struct Case {
        const char16_t* text;
        const char16_t* folded;
    } cases[] = {
        {u"Caf\u00e9", u"cafe"},
        {u"Cafe\u0301", u"cafe"},
        {u"\u00c9cole", u"ecole"},
        {u"Stra\u00dfe", u"strasse"},
        {u"\u0130stanbul", u"istanbul"},
        {u"\u03a3\u039f\u03a6\u0399\u0391", u"\u03c3\u03bf\u03c6\u03b9\u03b1"},
        {u"\uff30ort", u"\uff50ort"},  // a wide letter stays wide
        {u"\u00f8", u"\u00f8"},        // a letter of its own, not a letter with an accent
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(foldCaseDiacritics(c.text), QStringView(c.folded)) << QString::fromUtf16(c.text).toStdString();
}

TEST(FoldedText, MapsFoldedOffsetsBackToCharacters)
{
    // "Straße" folds to "strasse": "ß" becomes two units, one character.
    const FoldedText street(u"Stra\u00dfe"_qs);
    EXPECT_EQ(street.folded(), u"strasse");
    EXPECT_EQ(street.characterCount(), 6);
    EXPECT_EQ(street.characterStartingAt(4), 4);
    EXPECT_EQ(street.characterStartingAt(5), std::nullopt);  // inside the fold of "ß"
    EXPECT_EQ(street.characterStartingAt(6), 5);
    EXPECT_FALSE(street.isBoundary(5));
    EXPECT_TRUE(street.isBoundary(7));

    // A decomposed accent folds away with its letter.
    const FoldedText cafe(u"Cafe\u0301 ok"_qs);
    EXPECT_EQ(cafe.folded(), u"cafe ok");
    EXPECT_EQ(cafe.characterStartingAt(4), 4);
    EXPECT_EQ(cafe.sourceStart(4), 5);

    // A lone mark folds to nothing: the letter after it starts at the same offset.
    const FoldedText mark(u"\u0301port"_qs);
    EXPECT_EQ(mark.folded(), u"port");
    EXPECT_EQ(mark.characterStartingAt(0), 1);
    EXPECT_EQ(mark.sourceStart(1), 1);

    // CR LF is one character: nothing starts between its two units.
    const FoldedText lines(u"a\r\nb"_qs);
    EXPECT_EQ(lines.characterCount(), 3);
    EXPECT_EQ(lines.characterStartingAt(2), std::nullopt);
    EXPECT_EQ(lines.characterStartingAt(3), 2);
    EXPECT_EQ(lines.sourceStart(2), 3);

    // Plain ASCII maps unit for unit.
    const FoldedText ascii(u"Hello World"_qs);
    EXPECT_EQ(ascii.folded(), u"hello world");
    EXPECT_EQ(ascii.characterStartingAt(6), 6);
    EXPECT_EQ(ascii.sourceStart(6), 6);
}

TEST(FoldedText, FoldsLikeTheWholeText)
{
    const char16_t* texts[] = {
        u"Hello, World",
        u"R\u00e9sum\u00e9 \u2014 Stra\u00dfe\r\nnext",
        u"\ud55c\uad6d\uc5b4 \u1112\u1161\u11ab",          // composed and conjoining Hangul
        u"\U0001F469\u200D\U0001F4BB and \U0001F1E9\U0001F1EA",
        u"\u1F80\u0345 \u0390 \u01F0",
        u"\uFB01ne \u212B",
    };
    for (const char16_t* t : texts)
        EXPECT_EQ(FoldedText(QString::fromUtf16(t)).folded(), foldCaseDiacritics(t)) << QString::fromUtf16(t).toStdString();
}
