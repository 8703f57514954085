#include "core/markdown/InlineWrap.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

constexpr QChar caret(0x2038);  // ‸ marks the selection: one for a caret, two around a range

// Applies the toggle to a text whose selection is marked, and marks the selection after it.
QString toggled(InlineMark mark, QStringView marked)
{
    QString text = marked.toString();
    const qsizetype first = text.indexOf(caret);
    text.remove(first, 1);
    const qsizetype second = text.indexOf(caret);
    if (second >= 0)
        text.remove(second, 1);
    const TextChange change = InlineWrap::toggle(mark, text, {first, second >= 0 ? second - first : 0});
    text.replace(change.range.location, change.range.length, change.replacement);
    if (change.selection.length > 0)
        text.insert(change.selection.end(), caret);
    text.insert(change.selection.location, caret);
    return text;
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
