/*
 * Measures and paints note cards without showing a window, and compares the results with heights
 * worked out from the app's own font metrics. The fixture supplies an application, a note builder
 * and a line height; the height tests start from a bare card and look at what one longer part adds
 * to it. The paint test compares whole images. The last tests build the place label and the list
 * messages as widgets and read back their texts and sizes.
 */
#include "app/views/browsing-views/NoteCard.h"
#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/views/browsing-views/NotePlace.h"
#include "app/models/browsing/FontRoles.h"
#include "testing/QtPrinters.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

using namespace pennwick;

namespace noteCardTest {

class NoteCardTest : public ::testing::Test {
protected:
    // Fonts, font metrics and widgets need an application object, so the fixture holds one before
    // a test body runs.
    QApplication& app = pennwick::testing::application<QApplication>();

    static NoteEntry note(const QString& file, NotePreview preview, NoteColor color = NoteColor::none)
    {
        return NoteEntry(NotePath(FolderPath::root(), file), Instant::fromSeconds(1'700'000'000), std::nullopt,
                         std::move(preview), color);
    }
    // Expected heights are built from this spacing rather than from fixed pixel numbers, so they
    // follow whichever system font the test machine has.
    static double line(FontRole role)
    {
        return QFontMetricsF(RoleFonts::font(RoleFonts::forRole(TextSize::medium, NoteFont::system, role))).lineSpacing();
    }
};

TEST_F(NoteCardTest, TheExcerptLineSaysWhyThereIsNoText)
{
    // No value in shown means the card has no excerpt line at all, which is what a readable but
    // empty note gives.
    struct Case {
        NotePreview preview;
        std::optional<QString> shown;
    };
    const std::vector<Case> cases = {
        {NotePreview::text("first\nsecond"), QStringLiteral("first\nsecond")},
        {NotePreview::text(""), std::nullopt},
        {NotePreview::cloudOnly(), QStringLiteral("In sync folder")},
        {NotePreview::unreadable(), QStringLiteral("Can’t be read")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteCard::excerpt(note("A.md", c.preview)), c.shown);
}

TEST_F(NoteCardTest, TitlesStopAtTwoLinesAndExcerptsAtEight)
{
    const double width = 220;
    const NoteEntry empty = note("Short.md", NotePreview::text(""));
    const double bare = NoteCard{empty, TextSize::medium, std::nullopt, false}.height(width);
    // Padding, one title line, the gap and the date.
    EXPECT_NEAR(bare, 12 + line(FontRole::headline) + 8 + line(FontRole::subheadline) + 12, 0.01);

    const NoteEntry longTitle = note(QStringLiteral("Word ").repeated(60) + QStringLiteral(".md"), NotePreview::text(""));
    const auto height = [&](const NoteEntry& entry, std::optional<QString> place) {
        return NoteCard{entry, TextSize::medium, std::move(place), false}.height(width);
    };
    // Sixty words need far more than two lines at a width of 220, so growing by exactly one
    // headline line over the one-line title proves the cut at two.
    EXPECT_NEAR(height(longTitle, std::nullopt) - bare,
                line(FontRole::headline), 0.01);

    const NoteEntry longText = note("Long.md", NotePreview::text(QStringLiteral("many words ").repeated(200)));
    // The bare card has no excerpt, so the difference holds both the 4 of spacing that comes with
    // one and its eight lines.
    EXPECT_NEAR(height(longText, std::nullopt) - bare,
                4 + 8 * line(FontRole::subheadline), 0.01);

    EXPECT_NEAR(height(empty, QStringLiteral("Ideas")) - bare,
                4 + NotePlace::height(TextSize::medium), 0.01);
}

// The board keeps the lines it measured a card with and draws the card from them.
TEST_F(NoteCardTest, ACardDrawnFromItsMeasuredLinesLooksAsOneLaidOutAnew)
{
    const NoteEntry entry = note(QStringLiteral("A title long enough to wrap onto a second line.md"),
                                 NotePreview::text(QStringLiteral("first line\n") + QStringLiteral("many words ").repeated(40)),
                                 NoteColor::blue);
    const NoteCard card{entry, TextSize::medium, QStringLiteral("Ideas"), true};
    const double width = 240;
    const NoteCard::Lines lines = card.layOut(width);
    EXPECT_EQ(lines.title.count(), 2);
    EXPECT_EQ(lines.excerpt.count(), 8);
    EXPECT_EQ(card.height(lines), card.height(width));

    const QRectF rect(0, 0, width, card.height(lines));
    const auto drawn = [&](const NoteCard::Lines* given) {
        // toSize rounds a fractional height to whole pixels, but in the same way for both calls,
        // so the images stay comparable.
        QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        card.paint(painter, rect, QPalette(), Instant::fromSeconds(1'700'000'000), given);
        return image;
    };
    // With a null pointer the card lays out its text itself, which gives the reference image.
    EXPECT_EQ(drawn(&lines), drawn(nullptr));
    // Lines laid out for another width are not the card's: they are laid out again.
    const NoteCard::Lines narrow = card.layOut(120);
    EXPECT_EQ(drawn(&narrow), drawn(nullptr));
}

TEST_F(NoteCardTest, ThePlaceIsOneLineWithItsName)
{
    NotePlace place(QStringLiteral("Ideas"), TextSize::medium);
    EXPECT_EQ(place.accessibleName(), u"Ideas");
    // The hint is in whole pixels, so a fractional height is rounded up, for instance 17.3 to 18.
    EXPECT_EQ(place.sizeHint().height(), int(std::ceil(NotePlace::height(TextSize::medium))));
    EXPECT_GT(place.sizeHint().width(), place.sizeHint().height());
}

TEST_F(NoteCardTest, EachMessageShowsItsTexts)
{
    struct Case {
        NoteListMessage message;
        const char* title;
    };
    for (const Case& c : {Case{NoteListMessage::loading, "Reading the folder…"},
                          Case{NoteListMessage::unreadable, "This folder can’t be read"},
                          Case{NoteListMessage::empty, "No notes here yet"},
                          Case{NoteListMessage::emptyTrash, "The Trash is empty"},
                          Case{NoteListMessage::searching, ""},
                          Case{NoteListMessage::noResults, "No Results for “plans”"}}) {
        NoteListMessageView view(c.message, QStringLiteral("plans"));
        EXPECT_EQ(view.title(), QString::fromUtf8(c.title));
    }
    NoteListMessageView empty(NoteListMessage::empty, {});
    EXPECT_EQ(empty.description(), u"Start one with New Note. Every Markdown file in this folder shows up here.");
}

}  // namespace noteCardTest
