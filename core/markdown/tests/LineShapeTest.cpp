#include "core/markdown/LineShape.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using Edge = LineShape::CodeEdge;
const CodeFence backticks{u'`', 3};

LineContext context(LineRole role, LineRole above = LineRole::plain(), std::optional<CodeFence> fence = std::nullopt)
{
    return {fence, role, above};
}

}  // namespace

TEST(LineShape, SpacesHeadingsAndIndentsQuotes)
{
    const LineRole plain = LineRole::plain();
    const LineRole setext = LineRole::setextHeading(HeadingLevel::h1);
    struct Case { const char16_t* line; LineContext context; bool isFirst; LineShape shape; };
    const Case cases[] = {
        {u"# Title\n", context(plain), true, {0, 0, 0, 0, 0, Edge::none}},
        {u"# Title\n", context(plain), false, {12, 0, 0, 0, 0, Edge::none}},
        {u"#tag\n", context(plain), false, LineShape::plain()},
        {u"Title\n", context(setext), false, {12, 0, 0, 0, 0, Edge::none}},
        {u"Title\n", context(setext), true, {0, 0, 0, 0, 0, Edge::none}},
        {u"more\n", context(setext, setext), false, {0, 0, 0, 0, 0, Edge::none}},
        {u"===\n", context(LineRole::setextUnderline(), setext), false, LineShape::plain()},
        {u"> > quoted\n", context(plain), false, {0, 0, 2, 4, 32, Edge::none}},
        {u"> # quoted heading", context(plain), false, {12, 0, 1, 2, 16, Edge::none}},
        {u"  - [x] task\n", context(plain), false, {0, 0, 0, 8, 0, Edge::none}},
        {u"| a | b |\n", context(LineRole::table(LineRole::TablePart::header)), false, LineShape::plain()},
        {u"# not a heading\n", context(LineRole::frontMatter(LineRole::FrontMatterPart::property)), false,
         LineShape::plain()},
        {u"---\n", context(LineRole::frontMatter(LineRole::FrontMatterPart::closing), plain, backticks), false,
         LineShape::plain()},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(LineShape(line, c.context, c.isFirst, false), c.shape) << line.toStdString();
    }
}

TEST(LineShape, PlacesCodeLinesInTheirBlock)
{
    const LineRole plain = LineRole::plain();
    const LineShape top{12, 0, 0, 0, 12, Edge::top};
    const LineShape middle{0, 0, 0, 0, 12, Edge::middle};
    const LineShape bottom{0, 12, 0, 0, 12, Edge::bottom};
    struct Case { const char16_t* line; std::optional<CodeFence> fence; bool isFirst; bool isLast; LineShape shape; };
    const Case cases[] = {
        {u"```swift\n", std::nullopt, true, false, top},
        {u"# code\n", backticks, false, false, middle},
        {u"``` info\n", backticks, false, false, middle},
        {u"~~~\n", backticks, false, false, middle},
        {u"````  \n", backticks, false, false, bottom},
        {u"```", backticks, false, true, bottom},
        {u"still code", backticks, false, true, bottom},
        {u"```", std::nullopt, false, true, {12, 12, 0, 0, 12, Edge::single}},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(LineShape(line, context(plain, plain, c.fence), c.isFirst, c.isLast), c.shape) << line.toStdString();
    }
}
