// A wrapping label answers every size hint and height for width as a plain QLabel does,
// whatever changed since it was last asked.

#include "kit/ui/WrappingLabel.h"
#include "kit/ui/tests/KitTestApp.h"

#include <QEvent>
#include <QFont>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

using namespace pennwick;

namespace {

// Long enough to take several lines at the narrow widths and fewer at the wide ones, so a wrong
// height shows.
const QString kLong = QStringLiteral("Every note is a plain Markdown file that any app can open, today and in ten years.");

// Makes the same change to a wrapping label and to a plain QLabel, then compares their answers.
// The plain label is the measure, so no expected sizes are written down and the test does not
// depend on the fonts installed.
TEST(WrappingLabel, AnswersAsAPlainLabelAfterEveryChange)
{
    pennwick::testing::kitTestApp();
    struct Case {
        const char* what;
        // Takes a QLabel so that one function serves both labels. The setters are not virtual, so
        // the wrapping label cannot catch these calls by declaring its own versions; it has to
        // notice the changes some other way.
        std::function<void(QLabel&)> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [](QLabel&) {}},
        {"a longer text", [](QLabel& l) { l.setText(kLong + QStringLiteral(" ") + kLong); }},
        {"a shorter text", [](QLabel& l) { l.setText(QStringLiteral("Short")); }},
        {"a larger font",
         [](QLabel& l) {
             QFont font = l.font();
             // Scales a size given in points; for a font sized in pixels, pointSizeF is -1.
             font.setPointSizeF(font.pointSizeF() * 1.55);
             l.setFont(font);
         }},
        {"a margin", [](QLabel& l) { l.setMargin(9); }},
        {"an indent", [](QLabel& l) { l.setIndent(30); }},
        {"contents margins", [](QLabel& l) { l.setContentsMargins(12, 4, 12, 4); }},
        {"no wrapping", [](QLabel& l) { l.setWordWrap(false); }},
        {"a short text", [](QLabel& l) { l.setText(QStringLiteral("No note open")); }},
        {"a single long word", [](QLabel& l) { l.setText(QStringLiteral("Supercalifragilisticexpialidocious")); }},
        {"lines of their own", [](QLabel& l) { l.setText(QStringLiteral("First line\nA second, longer line")); }},
        {"right-to-left text", [](QLabel& l) { l.setText(QStringLiteral("שלום עולם, זוהי הערה ארוכה למדי")); }},
        {"centred", [](QLabel& l) { l.setAlignment(Qt::AlignHCenter | Qt::AlignTop); }},
        {"right and bottom with an indent",
         [](QLabel& l) {
             l.setAlignment(Qt::AlignRight | Qt::AlignBottom);
             l.setIndent(7);
         }},
        {"a frame", [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"a minimum width", [](QLabel& l) { l.setMinimumWidth(260); }},
        {"a maximum width", [](QLabel& l) { l.setMaximumWidth(150); }},
        {"a bold title font",
         [](QLabel& l) {
             QFont font = l.font();
             // Sets the size in pixels, where the larger font above is set in points, so both ways
             // of sizing are tried. The text changes too before anything is asked again.
             font.setPixelSize(20);
             font.setBold(true);
             l.setFont(font);
             l.setText(QStringLiteral("No note open"));
         }},
        {"selectable text", [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"no text", [](QLabel& l) { l.setText(QString()); }},
    };
    for (const Case& c : cases) {
        WrappingLabel cached(kLong);
        QLabel plain;
        // A QLabel guesses the format by default, while the wrapping label is always plain, so the
        // two must be made alike before comparing.
        plain.setTextFormat(Qt::PlainText);
        plain.setText(kLong);
        plain.setWordWrap(true);
        // Asked before the change, at the widths asked after it.
        for (int width : {80, 200, 440})
            cached.heightForWidth(width);
        // Asked for its effect only: an answer remembered from before the change would now give
        // itself away below.
        cached.sizeHint();
        c.change(cached);
        c.change(plain);
        EXPECT_EQ(cached.sizeHint(), plain.sizeHint()) << c.what;
        EXPECT_EQ(cached.minimumSizeHint(), plain.minimumSizeHint()) << c.what;
        // The widths 80, 200 and 440 were asked before the change and could have old answers; the
        // others are new. The 0, 1 and QWIDGETSIZE_MAX test the extremes.
        for (int width : {0, 1, 80, 200, 440, 1000, QWIDGETSIZE_MAX}) {
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << c.what << " at " << width;
            // Asked a second time because the first answer may be worked out and the next one
            // remembered; both must match the plain label.
            EXPECT_EQ(cached.heightForWidth(width), plain.heightForWidth(width)) << c.what << " again at " << width;
        }
    }
}

// The text looks like markup, which a QLabel left to guess would show in bold without the tags.
TEST(WrappingLabel, ShowsItsTextPlainAndWraps)
{
    pennwick::testing::kitTestApp();
    WrappingLabel label(QStringLiteral("<b>not bold</b>"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_TRUE(label.wordWrap());
    EXPECT_TRUE(label.hasHeightForWidth());
    // At 40 the text needs more lines than at 1000, so the label must answer with a greater
    // height.
    EXPECT_GT(label.heightForWidth(40), label.heightForWidth(1000));
}

}  // namespace
