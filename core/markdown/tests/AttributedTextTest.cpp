/*
 * Checks that attributed text keeps its characters in maximal runs of equal attributes, however it
 * was put together, and that equality looks at characters and attributes alike. Expected values
 * are appended by hand and compared whole with the slices.
 */
#include "core/markdown/AttributedText.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

const InlineAttributes emphasized{InlineIntent::emphasized, {}, {}};
const InlineAttributes linked{{}, u"https://a.example"_qs, {}};

AttributedText sample()
{
    AttributedText t;
    t.append(u"ab", {});
    t.append(u"cd", emphasized);
    t.append(u"ef", emphasized);  // joins the run before
    t.append(u"gh", linked);
    return t;
}

}  // namespace

TEST(AttributedText, KeepsMaximalRunsWhenAppendingAndSlicing)
{
    const AttributedText t = sample();
    ASSERT_EQ(t.runs().size(), 3u);
    EXPECT_EQ(t.runs()[1].start, 2);
    EXPECT_EQ(t.runs()[1].end, 6);
    // A run's end is exclusive: the emphasized run goes from 2 to 6, so 5 is still in it and 6
    // opens the linked run.
    EXPECT_EQ(t.runIndexAt(5), 1u);
    EXPECT_EQ(t.runIndexAt(6), 2u);

    AttributedText middle;
    middle.append(u"b", {});
    middle.append(u"cdef", emphasized);
    middle.append(u"g", linked);
    EXPECT_EQ(t.sliced(1, 7), middle);
    AttributedText inner;
    inner.append(u"de", emphasized);
    EXPECT_EQ(t.sliced(3, 5), inner);
    EXPECT_TRUE(t.sliced(4, 4).isEmpty());
    // Bounds outside the text are clamped to its 8 characters.
    EXPECT_EQ(t.sliced(-3, 100), t);

    // The cut at 3 falls inside the emphasized run, so appending must merge "c" with "def" again,
    // or four runs would result.
    AttributedText joined = t.sliced(0, 3);
    joined.append(t.sliced(3, 8));
    EXPECT_EQ(joined, t);
    EXPECT_EQ(joined.runs().size(), 3u);
}

TEST(AttributedText, EqualityComparesAttributesAndCanonicalCharacters)
{
    AttributedText composed;
    composed.append(u"caf\u00e9", emphasized);
    AttributedText decomposed;
    decomposed.append(u"cafe\u0301", emphasized);
    EXPECT_EQ(composed, decomposed);

    AttributedText plain(u"caf\u00e9"_qs);
    EXPECT_NE(composed, plain);
    AttributedText split;
    split.append(u"ca", emphasized);
    split.append(u"f\u00e9", {});
    EXPECT_NE(composed, split);
    EXPECT_EQ(AttributedText(QString()), AttributedText());
}
