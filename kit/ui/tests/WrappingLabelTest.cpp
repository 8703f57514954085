// A wrapping label answers every height for width as a plain QLabel does, whatever
// changed since it was last asked.

#include "kit/ui/WrappingLabel.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QEvent>
#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace pennwick;

namespace {

const QString kLong = QStringLiteral("Every note is a plain Markdown file that any app can open, today and in ten years.");

TEST(WrappingLabel, AnswersAsAPlainLabelAfterEveryChange)
{
    pennwick::testing::kitTestApp();
    struct Case {
        const char* what;
        std::function<void(QLabel&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](QLabel&) {}},
        {"a longer text", [](QLabel& l) { l.setText(kLong + QStringLiteral(" ") + kLong); }},
        {"a shorter text", [](QLabel& l) { l.setText(QStringLiteral("Short")); }},
        {"a larger font",
         [](QLabel& l) {
             QFont font = l.font();
             font.setPointSizeF(font.pointSizeF() * 1.55);
             l.setFont(font);
         }},
        {"a margin", [](QLabel& l) { l.setMargin(9); }},
        {"an indent", [](QLabel& l) { l.setIndent(30); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(12, 4, 12, 4); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
    };
    for (const Case& c : cases) {
        WrappingLabel cached(kLong);
        QLabel plain;
        plain.setTextFormat(Qt::PlainText);
        plain.setText(kLong);
        plain.setWordWrap(true);
        // Asked before the change, at the widths asked after it.
        for (int width : {80, 200, 440})
            cached.heightForWidth(width);
        c.change(cached);
        c.change(plain);
        for (int width : {80, 200, 440, 1000}) {
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << c.what << " at " << width;
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << c.what << " again at " << width;
        }
    }
}

TEST(WrappingLabel, ShowsItsTextPlainAndWraps)
{
    pennwick::testing::kitTestApp();
    WrappingLabel label(QStringLiteral("<b>not bold</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_TRUE(label.wordWrap());
    EXPECT_TRUE(label.hasHeightForWidth());
    EXPECT_GT(label.heightForWidth(40), label.heightForWidth(1000));
}

}  // namespace
