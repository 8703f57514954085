/*
 * Checks the update card alone, then inside the slot that hosts it, then the lookup that finds a
 * notifier for a widget. The notifier holds the offer, the slot makes a card for it, and the
 * card's Not now button leads back to the notifier, which clears the offer and so empties the
 * slot. Opened links are caught in a vector by a callback. Sizes and positions are read only after
 * pending events have run, because layouts settle through them.
 */
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateCardSlot.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/UpdateNotifierEnvironment.h"
#include "kit/ui/tests/KitTestApp.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include "testing/QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace updateCardTest {

// The version holds markup characters on purpose, to show that they are displayed as they are.
const AvailableUpdate kOffer{QStringLiteral("2.0 beta <b>"), QUrl(QStringLiteral("https://example.org/downloads/x.deb"))};

// The brand's own colour stays at (10, 20, 30), so a test can tell a fallback to it from either
// accent.
CorvaloBrand brand(std::optional<QColor> dark, std::optional<QColor> light)
{
    return {QStringLiteral("Brand"), QColor(10, 20, 30), CorvaloBrand::Connection::online, dark, light};
}

// Lays a widget out at a given width without putting it on the screen. The height is the one it
// needs at that width, or its size hint where heightForWidth gives nothing above 0.
void showAt(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(width, widget.heightForWidth(width) > 0 ? widget.heightForWidth(width) : widget.sizeHint().height());
    QCoreApplication::processEvents();
}

// A missing accent falls back to the brand's colour, never to the accent of the other scheme: with
// only a dark accent, the light scheme gives (10, 20, 30).
TEST(UpdateCardTest, IconTakesTheAccentOfTheScheme)
{
    testing::kitTestApp();
    struct Case {
        std::optional<QColor> dark, light;
        ColorScheme scheme;
        QColor expected;
    };
    const QColor darkAccent(200, 100, 50), lightAccent(20, 40, 160), color(10, 20, 30);
    const Case cases[] = {
        {darkAccent, lightAccent, ColorScheme::dark, darkAccent},
        {darkAccent, lightAccent, ColorScheme::light, lightAccent},
        {darkAccent, std::nullopt, ColorScheme::light, color},
        {std::nullopt, lightAccent, ColorScheme::dark, color},
    };
    for (const Case& c : cases) {
        UpdateCard card(brand(c.dark, c.light), kOffer, [] {});
        // Set after the card is built, so the icon has to follow a scheme that changes later.
        setColorScheme(&card, c.scheme);
        EXPECT_EQ(card.icon()->symbolName(), QStringLiteral("arrow.down.circle"));
        EXPECT_EQ(card.icon()->color(), std::optional<QColor>(c.expected));
    }
}

TEST(UpdateCardTest, ShowsTheVersionVerbatimAndTheWholeExplanation)
{
    testing::kitTestApp();
    UpdateCard card(brand(std::nullopt, std::nullopt), kOffer, [] {});
    EXPECT_EQ(card.title()->text(), QStringLiteral("Version 2.0 beta <b> is here"));
    EXPECT_EQ(card.title()->textFormat(), Qt::PlainText);
    EXPECT_EQ(card.downloadButton()->text(), QStringLiteral("Download"));
    EXPECT_EQ(card.notNowButton()->text(), QStringLiteral("Not now"));

    UpdateCard narrow(brand(std::nullopt, std::nullopt), kOffer, [] {});
    UpdateCard wide(brand(std::nullopt, std::nullopt), kOffer, [] {});
    showAt(narrow, 220);
    showAt(wide, 900);
    // The same text wraps onto more lines at 220 than at 900, so the narrow card must grow taller.
    EXPECT_GT(narrow.explanation()->height(), wide.explanation()->height());
    const QLabel* text = narrow.explanation();
    // The label is at least as high as its text needs at its actual width, so no line is cut off.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_LE(narrow.explanation()->geometry().right(), narrow.width() - UpdateCard::kPadding);
    EXPECT_EQ(narrow.title()->parentWidget(), &narrow);
    EXPECT_EQ(narrow.downloadButton()->geometry().left(), UpdateCard::kPadding);
    EXPECT_LT(narrow.downloadButton()->geometry().right(), narrow.notNowButton()->geometry().left());
}

TEST(UpdateCardTest, DownloadOpensTheLinkAndNotNowSetsAsideOncePerPress)
{
    testing::kitTestApp();
    int asides = 0;
    std::vector<QUrl> opened;
    UpdateCard card(brand(std::nullopt, std::nullopt), kOffer, [&] { ++asides; });
    // Takes the link in place of the default way of opening it, so the test can compare the
    // address.
    card.setOpenUrl([&](const QUrl& url) { opened.push_back(url); });
    card.downloadButton()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{kOffer.download});
    EXPECT_EQ(asides, 0);
    card.notNowButton()->click();
    card.notNowButton()->click();
    // The card does not remove itself or go dead after a press; each press is reported, and taking
    // the card away is left to its host.
    EXPECT_EQ(asides, 2);
}

// Follows one slot through its life: no notifier, an offer, a changed offer, the same offer
// announced again, and an offer set aside.
TEST(UpdateCardSlotTest, ShowsTheOfferInsetAndTakesNoRoomWithoutOne)
{
    testing::kitTestApp();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* slot = new UpdateCardSlot(brand(std::nullopt, std::nullopt), 16);
    auto* below = new QLabel("Main view");
    column->addWidget(slot);
    column->addWidget(below, 1);
    showAt(host, 600);
    EXPECT_FALSE(slot->isVisible());
    // A box layout gives a hidden widget no room, so the view below starts at the very top.
    EXPECT_EQ(below->y(), 0);

    SampleUpdateNotifier notifier;
    std::vector<QUrl> opened;
    slot->setOpenUrl([&](const QUrl& url) { opened.push_back(url); });
    slot->setNotifier(&notifier);
    host.resize(600, 400);
    QCoreApplication::processEvents();
    ASSERT_NE(slot->card(), nullptr);
    EXPECT_TRUE(slot->isVisible());
    EXPECT_EQ(slot->card()->update(), *notifier.available());
    // The inset of 16 given to the slot applies on all four sides.
    EXPECT_EQ(slot->card()->geometry(), slot->rect().adjusted(16, 16, -16, -16));
    // QRect::bottom is the last row inside the rectangle, so the next widget starts one below it.
    EXPECT_EQ(below->y(), slot->geometry().bottom() + 1);
    slot->card()->downloadButton()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{notifier.available()->download});

    // A different offer replaces the card; the same one keeps it.
    UpdateCard* first = slot->card();
    notifier.setAvailable(AvailableUpdate{"1.2", notifier.available()->download});
    EXPECT_NE(slot->card(), first);
    EXPECT_EQ(slot->card()->update().version, QString("1.2"));
    UpdateCard* second = slot->card();
    // The signal is sent by hand with the offer unchanged. The slot must compare offers and not
    // rebuild at every signal, or the user would lose the card in use.
    emit notifier.availableChanged();
    EXPECT_EQ(slot->card(), second);

    // One press has to travel from the card through the slot to the notifier and back: the offer
    // is cleared, then the card goes and the slot hides. All of that holds before events run; only
    // the move of the view below waits for them.
    slot->card()->notNowButton()->click();
    EXPECT_EQ(notifier.available(), std::nullopt);
    EXPECT_EQ(slot->card(), nullptr);
    EXPECT_FALSE(slot->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(below->y(), 0);
}

// The lookup starts at the widget and climbs through its parents to the nearest one where a
// notifier was set.
TEST(UpdateNotifierEnvironmentTest, FoundThroughParentsAndNoneWhereNothingSetIt)
{
    testing::kitTestApp();
    QWidget outside;
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* leaf = new QWidget(middle);
    EXPECT_EQ(updateNotifier(leaf), nullptr);
    EXPECT_EQ(updateNotifier(&outside), nullptr);
    auto sample = std::make_unique<SampleUpdateNotifier>();
    setUpdateNotifier(&root, sample.get());
    EXPECT_EQ(updateNotifier(leaf), sample.get());
    EXPECT_EQ(updateNotifier(&outside), nullptr);
    // A null set on the way up is an answer in itself: it stops the climb, so the notifier at the
    // root no longer reaches the leaf.
    setUpdateNotifier(middle, nullptr);
    EXPECT_EQ(updateNotifier(leaf), nullptr);
    setUpdateNotifier(middle, sample.get());
    // Destroys the notifier while widgets still refer to it. The lookup must then give null, not a
    // dangling pointer.
    sample.reset();
    EXPECT_EQ(updateNotifier(leaf), nullptr);
}

} // namespace updateCardTest
} // namespace pennwick
