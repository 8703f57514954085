/*
 * Exercises the preferences page with a sidebar: column geometry, selection, section headings, row
 * styling and the focus ring. The fixture's make() builds a shown and laid-out page whose content
 * callback notes each requested pane id in a shared list, so a test can tell which content was
 * asked for and in what order. Selection enters through the constructor, a click on a row or
 * setSelection(), and the tests follow it to the title, the rows and the callback. One case skips
 * the page and fits the title font of a lone row.
 */
#include "kit/ui/AppIcon.h"
#include "kit/ui/PreferencesLayout.h"
#include "kit/ui/PaneRowButton.h"
#include "kit/ui/PreferencesPane.h"
#include "kit/ui/PreferencesPaneLayout.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace pennwick {
namespace preferencesPanesTest {

const CorvaloBrand kPanesBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
                          std::nullopt};

// The first two panes carry the same section text, yet each is expected to get its own heading.
// The third has no section but brings its own symbol colour.
std::vector<PreferencesPane> samplePanes()
{
    return {
        {"general", "General", "gearshape", QString("Settings"), std::nullopt},
        {"sync", "Sync", "icloud", QString("Settings"), std::nullopt},
        {"updates", "Updates", "arrow.down.circle", std::nullopt, QColor(Qt::darkGreen)},
    };
}

// Supplies the application and a page factory. Its members outlive the test body, which matters
// because the callback given to the page writes into the fixture.
class PaneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testing::kitTestApp(); }

    // Pass activatable as true only when the test needs a window that can take keyboard focus. The
    // returned pointer owns the page.
    std::unique_ptr<PreferencesPaneLayout> make(std::vector<PreferencesPane> panes, QString selection,
                                                bool activatable = false)
    {
        // The lambda captures this, so the page must not outlive the fixture. It returns a new
        // widget without a parent on each call.
        auto layout = std::make_unique<PreferencesPaneLayout>(kPanesBrand, std::move(panes), std::move(selection),
                                                              [this](const QString& id) {
                                                                  asked << id;
                                                                  auto* content = new QWidget;
                                                                  content->setFixedSize(200, 100);
                                                                  return content;
                                                              });
        // Offscreen windows that are never shown cannot become active.
        layout->setAttribute(Qt::WA_DontShowOnScreen, !activatable);
        layout->show();
        layout->adjustSize();
        QCoreApplication::processEvents();
        return layout;
    }

    // Ids the page has requested content for, oldest first.
    QStringList asked;
};

TEST_F(PaneLayoutTest, ColumnsAddUpToSevenHundredSixtyEight)
{
    auto page = make(samplePanes(), "sync");
    // The columns add up as 32 + 176 + 32 + 496 + 32 = 768.
    EXPECT_EQ(page->width(), 768);
    EXPECT_EQ(page->sidebar()->mapTo(page.get(), QPoint(0, 0)), QPoint(32, 48));
    EXPECT_EQ(page->sidebar()->width(), 176);
    EXPECT_EQ(page->detail()->mapTo(page.get(), QPoint(0, 0)), QPoint(32 + 176 + 32, 48));
    EXPECT_EQ(page->detail()->width(), 496);
    // geometry() is relative to the detail's parent, not to the page. In page coordinates the last
    // column is 240 + 496 - 1 = 735, but this sum gives 32 only for a right edge of 703, so the
    // parent itself starts 32 in.
    EXPECT_EQ(768 - page->detail()->geometry().right() - 1 - 32, 32);
}

TEST_F(PaneLayoutTest, TitleAndContentFollowTheSelection)
{
    auto page = make(samplePanes(), "sync");
    EXPECT_EQ(page->header()->titleLabel()->text(), QString("Sync"));
    // Content is requested once, and only for the selected pane.
    EXPECT_EQ(asked, QStringList{"sync"});
    std::vector<bool> selected;
    for (PaneRowButton* row : page->rows())
        selected.push_back(row->isSelected());
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false}));

    QString chosen;
    // The handler only stores the id, so the new title and content request after the click come
    // from the page itself.
    page->selectionChosen = [&](const QString& id) { chosen = id; };
    QTest::mouseClick(page->rows()[2], Qt::LeftButton);
    EXPECT_EQ(chosen, QString("updates"));
    EXPECT_EQ(page->header()->titleLabel()->text(), QString("Updates"));
    EXPECT_EQ(asked.back(), QString("updates"));
    EXPECT_FALSE(page->rows()[2]->hasFocus()); // a click selects without taking focus
}

TEST_F(PaneLayoutTest, AnUnknownSelectionHasNoTitleButStillAsksForContent)
{
    // An id that matches no pane is passed to the callback unchanged, while the title stays empty
    // and no row is marked.
    auto page = make(samplePanes(), "gone");
    EXPECT_TRUE(page->header()->titleLabel()->text().isEmpty());
    EXPECT_EQ(asked, QStringList{"gone"});
    for (PaneRowButton* row : page->rows())
        EXPECT_FALSE(row->isSelected());

    // With no panes at all the sidebar still holds the app icon.
    auto empty = make({}, "x");
    EXPECT_TRUE(empty->rows().empty());
    EXPECT_NE(testing::findWidget<AppIcon>(empty->sidebar()), nullptr);
    EXPECT_TRUE(empty->header()->titleLabel()->text().isEmpty());
}

TEST_F(PaneLayoutTest, SectionHeadingsAboveEachPaneThatCarriesOne)
{
    auto page = make(samplePanes(), "general");
    // Stops here on a wrong count, because the lines below index both headings.
    ASSERT_EQ(page->sectionHeadings().size(), 2u);
    EXPECT_LT(page->sectionHeadings()[0]->y(), page->rows()[0]->y());
    EXPECT_LT(page->sectionHeadings()[1]->y(), page->rows()[1]->y());
    // Together with the line above, this places the second heading between the first and second
    // rows.
    EXPECT_GT(page->sectionHeadings()[1]->y(), page->rows()[0]->y());
}

TEST_F(PaneLayoutTest, RowColoursFontsAndHeight)
{
    auto page = make(samplePanes(), "general");
    PaneRowButton* general = page->rows()[0];
    PaneRowButton* sync = page->rows()[1];
    PaneRowButton* updates = page->rows()[2];
    // A row without its own colour takes the primary colour when selected and the brand accent
    // otherwise. A pane's own colour wins in both states, as the third row shows before and after
    // it is selected.
    EXPECT_EQ(general->symbolColor(), BrandPalette::primary(ColorScheme::light));
    EXPECT_EQ(sync->symbolColor(), QColor(167, 44, 94));
    EXPECT_EQ(updates->symbolColor(), QColor(Qt::darkGreen));
    page->setSelection("updates");
    EXPECT_EQ(updates->symbolColor(), QColor(Qt::darkGreen));
    EXPECT_EQ(general->symbolColor(), QColor(167, 44, 94));
    EXPECT_EQ(updates->titleFont().weight(), QFont::DemiBold);
    EXPECT_EQ(general->titleFont().weight(), QFont::Normal);
    for (PaneRowButton* row : page->rows())
        EXPECT_EQ(row->height(), 40);
    // In the dark scheme the accent is the brand's dark accent.
    setColorScheme(page.get(), ColorScheme::dark);
    // This row lost the selection above, so it shows the accent rather than the primary colour.
    EXPECT_EQ(general->symbolColor(), QColor(217, 106, 150));
}

TEST_F(PaneLayoutTest, ALongTitleShrinksToFourFifthsThenTruncates)
{
    PaneRowButton row({"long", "A very long pane title that cannot fit", "gearshape", {}, {}}, kPanesBrand);
    const QFont natural = row.titleFont();
    // 60 is too narrow for this title even when shrunk, so the size stops at the lower limit of
    // 0.8. A natural size of 10 points would give 8. With 2000 available nothing shrinks.
    const QFont fitted = row.fittedTitleFont(60);
    EXPECT_NEAR(fitted.pointSizeF(), natural.pointSizeF() * 0.8, 0.01);
    const QFont roomy = row.fittedTitleFont(2000);
    EXPECT_EQ(roomy.pointSizeF(), natural.pointSizeF());
}

TEST_F(PaneLayoutTest, TheFocusedRowShowsItsRingOnlyAfterAKeyPress)
{
    // Needs an activatable page, since focus and key presses depend on an active window.
    auto page = make(samplePanes(), "general", true);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QTest::mouseClick(page->rows()[1], Qt::LeftButton);
    EXPECT_TRUE(page->focusRingBounds().isEmpty());
    // Focus alone is not enough, even with the Tab reason. The ring waits for a real key press.
    page->rows()[1]->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(page->focusRingBounds().isEmpty());
    // Shift counts as a key press but does not move the focus, so the ring must appear around this
    // same row.
    QTest::keyClick(page->rows()[1], Qt::Key_Shift);
    const QRectF row(page->rows()[1]->mapTo(page.get(), QPoint(0, 0)), QSizeF(page->rows()[1]->size()));
    // The ring stands 4 outside the row on each side, so a row 40 tall gets a ring 48 tall.
    EXPECT_EQ(page->focusRingBounds(), row.adjusted(-4, -4, 4, 4));
}

} // namespace preferencesPanesTest
} // namespace pennwick
