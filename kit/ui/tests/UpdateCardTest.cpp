#include "kit/ui/UpdateCard.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/UpdateNotifierEnvironment.h"
#include "kit/ui/tests/KitTestApp.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include "testing/QtPrinters.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pennwick {
namespace {

const AvailableUpdate kOffer{QStringLiteral("2.0 beta <b>"), QUrl(QStringLiteral("https://example.org/downloads/x.deb"))};

CorvaloBrand brand(std::optional<QColor> dark, std::optional<QColor> light)
{
    return {QStringLiteral("Brand"), QColor(10, 20, 30), CorvaloBrand::Connection::online, dark, light};
}

void showAt(QWidget& widget, int width)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(width, widget.heightForWidth(width) > 0 ? widget.heightForWidth(width) : widget.sizeHint().height());
    QCoreApplication::processEvents();
}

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
    EXPECT_GT(narrow.explanation()->height(), wide.explanation()->height());
    const QLabel* text = narrow.explanation();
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
    card.setOpenUrl([&](const QUrl& url) { opened.push_back(url); });
    card.downloadButton()->click();
    EXPECT_EQ(opened, std::vector<QUrl>{kOffer.download});
    EXPECT_EQ(asides, 0);
    card.notNowButton()->click();
    card.notNowButton()->click();
    EXPECT_EQ(asides, 2);
}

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
    setUpdateNotifier(middle, nullptr);
    EXPECT_EQ(updateNotifier(leaf), nullptr);
    setUpdateNotifier(middle, sample.get());
    sample.reset();
    EXPECT_EQ(updateNotifier(leaf), nullptr);
}

} // namespace
} // namespace pennwick
