/*
 * Checks from a table of cases how StyledSpans keeps its list of ranges while ranges are added and
 * removed and while the text beneath them is edited. A case builds its starting spans, runs its
 * change on them and compares the whole resulting list, order included.
 */
#include "app/views/note-view/StyledSpans.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pennwick;

namespace {

using Span = StyledSpans::Span;
using Spans = std::vector<Span>;

// Adds the spans in the order given, without sorting or joining them first, so the starting state
// already exercises add().
StyledSpans spansOf(const Spans& spans)
{
    StyledSpans s;
    for (const Span& span : spans)
        s.add(span.from, span.to);
    return s;
}

struct SpansCase {
    std::string name;
    Spans before;
    std::function<void(StyledSpans&)> change;
    Spans after;
};

class StyledSpansCases : public ::testing::TestWithParam<SpansCase> {};

TEST_P(StyledSpansCases, FollowTheChange)
{
    StyledSpans spans = spansOf(GetParam().before);
    GetParam().change(spans);
    EXPECT_EQ(spans.spans(), GetParam().after);
}

// The arguments of edited() are the position, the units removed and the units added. An edit of
// (2, 1, 4) is a gain of 3, so {10, 20} becomes {13, 23}. An edit of (5, 20, 2) replaces 5 to 25:
// the first span keeps 5 units, gains the 2 new ones and the 5 left of the second span, giving {0,
// 12}, and {50, 60} moves back by 18 to {32, 42}.
INSTANTIATE_TEST_SUITE_P(
    StyledSpans, StyledSpansCases,
    ::testing::Values(
        SpansCase{"BlocksStyledInTurnMakeOneSpan", {{10, 20}, {20, 25}, {0, 10}}, [](StyledSpans&) {}, {{0, 25}}},
        SpansCase{"ASpanBetweenTwoJoinsThem", {{0, 5}, {30, 40}}, [](StyledSpans& s) { s.add(5, 30); }, {{0, 40}}},
        SpansCase{"ApartSpansStayApart", {{30, 40}, {0, 5}}, [](StyledSpans&) {}, {{0, 5}, {30, 40}}},
        SpansCase{"RemovingTheMiddleSplits", {{0, 30}}, [](StyledSpans& s) { s.remove(10, 20); }, {{0, 10}, {20, 30}}},
        SpansCase{"RemovingAcrossSpansTrimsAndDrops",
             {{0, 10}, {12, 14}, {20, 30}},
             [](StyledSpans& s) { s.remove(5, 25); },
             {{0, 5}, {25, 30}}},
        SpansCase{"AnEditBeforeMovesTheSpans", {{10, 20}, {30, 40}}, [](StyledSpans& s) { s.edited(2, 1, 4); },
             {{13, 23}, {33, 43}}},
        SpansCase{"AnEditAfterLeavesThem", {{10, 20}}, [](StyledSpans& s) { s.edited(25, 3, 0); }, {{10, 20}}},
        // The text typed at a block's start may go into the block or into a new one above it.
        SpansCase{"TextTypedAtTheStartIsCovered", {{10, 20}}, [](StyledSpans& s) { s.edited(10, 0, 3); }, {{10, 23}}},
        SpansCase{"TextTypedRightAfterIsCovered", {{10, 20}}, [](StyledSpans& s) { s.edited(20, 0, 3); }, {{10, 23}}},
        SpansCase{"ADeletionOverTheEndKeepsWhatIsLeft", {{10, 20}}, [](StyledSpans& s) { s.edited(15, 10, 0); },
             {{10, 15}}},
        SpansCase{"AReplacementOverTwoSpansJoinsThem",
             {{0, 10}, {20, 30}, {50, 60}},
             [](StyledSpans& s) { s.edited(5, 20, 2); },
             {{0, 12}, {32, 42}}},
        SpansCase{"AReplacementOfAllOfASpanKeepsItsPlace", {{10, 20}}, [](StyledSpans& s) { s.edited(8, 14, 1); },
             {{8, 9}}}),
    [](const ::testing::TestParamInfo<SpansCase>& info) { return info.param.name; });

}  // namespace
