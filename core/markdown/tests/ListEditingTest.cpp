#include "core/markdown/ListEditing.h"
#include "core/markdown/tests/MarkedText.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using Key = std::optional<TextChange> (*)(QStringView, text::TextRange, const FenceMap&);

// The text after the key, with its selection marked; "none" when the key does its ordinary work.
QString press(Key key, QStringView marked)
{
    const auto before = MarkedText::parse(marked);
    const auto change = key(before.text, before.selection, FenceMap(before.text, std::nullopt));
    return change ? before.applying(*change) : QStringLiteral("none");
}

struct Case {
    const char16_t* before;
    const char16_t* after;
};

void expectKey(Key key, std::initializer_list<Case> cases)
{
    for (const auto& c : cases) {
        const QString before = QString::fromUtf16(c.before);
        EXPECT_EQ(press(key, before), QString::fromUtf16(c.after)) << before.toStdString();
    }
}

}  // namespace

TEST(ListEditing, ReturnContinuesOrEndsTheList)
{
    expectKey(ListEditing::newline, {
        {u"9. nine‸", u"9. nine\n10. ‸"},
        {u"3) c‸", u"3) c\n4) ‸"},
        {u"- [x] done‸", u"- [x] done\n- [ ] ‸"},
        {u"  *   a‸", u"  *   a\n  *   ‸"},
        {u"+\ta‸", u"+\ta\n+\t‸"},
        {u"- a‸b", u"- a\n- ‸b"},
        {u"- ‸ab‸", u"- \n- ‸"},
        {u"a\n- b‸\r\nc", u"a\n- b\n- ‸\r\nc"},
        {u"999999999. x‸", u"999999999. x\n1000000000. ‸"},
        {u"> quoted‸", u"> quoted\n> ‸"},
        {u">> - [ ] a‸", u">> - [ ] a\n>> - [ ] ‸"},
        // an empty item ends the list; a quote keeps its markers
        {u"- ‸", u"‸"},
        {u"-‸", u"‸"},
        {u"- [ ]  ‸", u"‸"},
        {u"1. \t‸", u"‸"}, {u"1.‸ \t", u"none"},
        {u"> - ‸", u"> ‸"},
        {u"> ‸", u"‸"},
        {u"a\n  - ‸\nb", u"a\n‸\nb"},
        // ordinary newlines
        {u"-‸ a", u"none"},
        {u"plain‸", u"none"},
        {u"1234567890. x‸", u"none"},
        {u"-a‸", u"none"},
        {u"- a‸b\nc‸", u"none"},
        {u"```\n- a‸\n```", u"none"},
        {u"~~~\n> a‸", u"none"},
        {u"```\n```\n- a‸", u"```\n```\n- a\n- ‸"},
    });
}

TEST(ListEditing, TabAndBacktabMoveTheMarker)
{
    expectKey(ListEditing::indent, {
        {u"- a‸", u"    - a‸"},
        {u"‸- a", u"    ‸- a"},
        {u"\t- a‸", u"\t\t- a‸"},
        {u" \t1. a‸", u" \t\t1. a‸"},
        {u"x\n- ‸a‸", u"x\n    - ‸a‸"},
        {u"> - a‸", u"none"},
        {u"a‸", u"none"},
        {u"```\n- a‸", u"none"},
    });
    expectKey(ListEditing::outdent, {
        {u"      - a‸", u"  - a‸"},
        {u"  - a‸", u"- a‸"},
        {u"\t\t- a‸", u"\t- a‸"},
        {u" \t- a‸", u"\t- a‸"},
        {u"  ‸  - a", u"‸- a"},
        {u"‸  - ‸a", u"‸- ‸a"},
        {u"- a‸", u"none"},
        {u"> - a‸", u"none"},
        {u"  text‸", u"none"},
        {u"```\n  - a‸", u"none"},
    });
}

TEST(ListEditing, ChangeCarriesTheSelection)
{
    struct Case { text::TextRange range; const char16_t* replacement; text::TextRange selection; text::TextRange moved; };
    const Case cases[] = {
        {{4, 0}, u"    ", {2, 0}, {2, 0}},   // before the insertion
        {{4, 0}, u"    ", {4, 0}, {8, 0}},   // at it: moves with the text
        {{4, 0}, u"    ", {2, 5}, {2, 9}},
        {{0, 4}, u"", {2, 0}, {0, 0}},       // inside removed units
        {{0, 4}, u"", {2, 6}, {0, 4}},
        {{0, 4}, u"", {4, 1}, {0, 1}},
    };
    for (const auto& c : cases) {
        const TextChange change = ListEditing::change(c.range, QString::fromUtf16(c.replacement), c.selection);
        EXPECT_EQ(change.range, c.range);
        EXPECT_EQ(change.replacement, QString::fromUtf16(c.replacement));
        EXPECT_EQ(change.selection, c.moved) << c.selection.location << "+" << c.selection.length;
    }
}

TEST(ListEditing, ChangesStayInsideTheText)
{
    const QString alphabet = QStringLiteral("-*+1.)> \t[x]a\n\r`");
    std::uint32_t seed = 11;
    const auto next = [&](std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return qsizetype((seed >> 16) % below);
    };
    for (int n = 0; n < 3000; ++n) {
        QString text;
        for (qsizetype length = next(16); text.size() < length;)
            text += alphabet[next(std::uint32_t(alphabet.size()))];
        const qsizetype location = next(std::uint32_t(text.size() + 2));
        const text::TextRange selection{location, next(3)};
        const FenceMap fences(text, std::nullopt);
        for (Key key : {Key(ListEditing::newline), Key(ListEditing::indent), Key(ListEditing::outdent)}) {
            const auto change = key(text, selection, fences);
            if (!change)
                continue;
            ASSERT_TRUE(change->range.location >= 0 && change->range.end() <= text.size()) << text.toStdString();
            const qsizetype after = text.size() - change->range.length + change->replacement.size();
            ASSERT_TRUE(change->selection.location >= 0 && change->selection.end() <= after) << text.toStdString();
        }
    }
}
