#include "core/markdown/TaskList.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(TaskList, FindsTheBoxesOfListItems)
{
    struct Case { const char16_t* text; std::vector<TaskBox> boxes; };
    const Case cases[] = {
        {u"- [ ] a\n- [x] b", {{{2, 3}, false}, {{10, 3}, true}}},
        {u"- [X] c", {{{2, 3}, true}}},
        {u"[ ] x\n-[ ] y\n- [ ]z", {}},
        {u"> 1. [ ] quoted\r\n\r\n  * [x]", {{{5, 3}, false}, {{23, 3}, true}}},
        {u"", {}},
        // only where the editor draws them: not in fenced code, front matter or setext headings
        {u"```\n- [ ] code\n```\n- [ ] a", {{{21, 3}, false}}},
        {u"---\ntodo: - [ ] x\n- [x] y\n---\n- [ ] a", {{{32, 3}, false}}},
        {u"Title\n2. [ ] x\n===\n\n2. [ ] y", {{{23, 3}, false}}},
        {u"~~~\n- [ ] never closed", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskList::boxes(QString::fromUtf16(c.text)), c.boxes) << QString::fromUtf16(c.text).toStdString();
}

TEST(TaskList, TogglesTheBoxTheReaderCounted)
{
    const QString text = QStringLiteral("- [ ] a\n- [x] b\n- [X] c");
    const text::TextRange selection{3, 2};
    struct Case { qsizetype index; qsizetype count; std::optional<TextChange> change; };
    const Case cases[] = {
        {0, 3, TextChange{{3, 1}, QStringLiteral("x"), selection}},
        {1, 3, TextChange{{11, 1}, QStringLiteral(" "), selection}},
        {2, 3, TextChange{{19, 1}, QStringLiteral(" "), selection}},
        {0, 2, std::nullopt},   // the text changed since it was counted
        {0, 4, std::nullopt},
        {3, 3, std::nullopt},
        {-1, 3, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskList::toggle(c.index, c.count, text, selection), c.change) << c.index << " of " << c.count;
}

TEST(TaskList, TogglesABoxOfTheFirstScreensShownBeforeTheRest)
{
    // The reader read "- [ ] a\n- [x] b\n" (16 units) before the whole note arrived.
    const QString text = QStringLiteral("- [ ] a\n- [x] b\n\n- [ ] c");
    const text::TextRange selection{0, 0};
    struct Case { qsizetype index; qsizetype count; std::optional<qsizetype> reach; std::optional<TextChange> change; };
    const Case cases[] = {
        {0, 2, 16, TextChange{{3, 1}, QStringLiteral("x"), selection}},
        {1, 2, 16, TextChange{{11, 1}, QStringLiteral(" "), selection}},
        {0, 2, std::nullopt, std::nullopt},  // the whole note holds three
        {0, 3, 16, std::nullopt},            // the first screens no longer hold what was shown
        {2, 2, 16, std::nullopt},
        {0, 2, 99, std::nullopt},            // the text is shorter than what was read
        {0, 2, -1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaskList::toggle(c.index, c.count, text, selection, c.reach), c.change)
            << c.index << " of " << c.count << " in " << c.reach.value_or(-1);
}
