#include "core/markdown/InlineWrap.h"
#include "core/markdown/tests/MarkedText.h"
#include "testing/MarkdownPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Applies the toggle to a text whose selection is marked, and marks the selection after it.
QString toggled(InlineMark mark, QStringView marked)
{
    const auto before = MarkedText::parse(marked);
    return before.applying(InlineWrap::toggle(mark, before.text, before.selection));
}

}  // namespace

TEST(InlineWrap, WrapsOrUnwrapsTheTrimmedSelection)
{
    struct Case { InlineMark mark; const char16_t* before; const char16_t* after; };
    const InlineMark strong = InlineMark::strong, emphasis = InlineMark::emphasis;
    const Case cases[] = {
        {strong, u"a ‸word‸ b", u"a **‸word‸** b"},
        {strong, u"a‸  word ‸b", u"a  **‸word‸** b"},
        {strong, u"‸**word**‸", u"‸word‸"},
        {strong, u"**‸word‸**", u"‸word‸"},
        {emphasis, u"‸**word**‸", u"***‸word‸***"},
        {emphasis, u"‸*it*‸", u"‸it‸"},
        {emphasis, u"***‸x‸***", u"**‸x‸**"},
        {strong, u"***‸x‸***", u"*‸x‸*"},
        {strong, u"‸**x**‸ more", u"‸x‸ more"},
        {emphasis, u"**‸x‸**", u"***‸x‸***"},
        // carets and blank selections wrap nothing at the selection's end
        {strong, u"a‸", u"a**‸**"},
        {strong, u"**‸**", u"‸"},
        {emphasis, u"*‸*", u"‸"},
        {strong, u"a‸ \n‸b", u"a \n**‸**b"},
        // a selection of asterisks alone is text to wrap
        {strong, u"‸**‸", u"**‸**‸**"},
        // surrogates are not white space; U+3000 is
        {strong, u"‸\u3000\U0001F600\u3000‸", u"\u3000**‸\U0001F600‸**\u3000"},
    };
    for (const auto& c : cases) {
        const QString before = QString::fromUtf16(c.before);
        EXPECT_EQ(toggled(c.mark, before), QString::fromUtf16(c.after)) << before.toStdString();
    }
}

TEST(InlineWrap, ClampsASelectionPastTheText)
{
    const TextChange change = InlineWrap::toggle(InlineMark::emphasis, u"ab", {1, 10});
    EXPECT_EQ(change, (TextChange{{1, 1}, QStringLiteral("*b*"), {2, 1}}));
}
