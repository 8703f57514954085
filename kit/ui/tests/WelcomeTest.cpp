/*
 * Checks the welcome screens: the single page with permission rows, the step-by-step pages in
 * their shared window, and the buttons and rows they are built from. Button presses are recorded
 * in counters or in a vector of names, and login state comes from a fake service. A steps page is
 * refilled through showStep; it reports the heights of its step and footer, and the shared window
 * sizes itself from these up to the screen's limit. Geometry is therefore read only after events
 * have been processed.
 */
#include "kit/ui/CapsuleButton.h"
#include "kit/ui/FixedWindowGeometry.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/KitWindows.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PermissionRow.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/WelcomeButton.h"
#include "kit/ui/WelcomeLayout.h"
#include "kit/ui/WelcomeStep.h"
#include "kit/ui/WelcomeStepDetail.h"
#include "kit/ui/WelcomeStepRow.h"
#include "kit/ui/WelcomeStepRows.h"
#include "kit/ui/WelcomeSteps.h"
#include "kit/ui/WelcomeStepsLayout.h"
#include "kit/ui/tests/FakeLoginItemService.h"
#include "kit/ui/tests/KitTestApp.h"

#include "kit/ui/PreferencesToggleRow.h"
#include "testing/QtPrinters.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pennwick {
namespace welcomeTest {

const CorvaloBrand kBrand{"Pennwick", QColor(167, 44, 94), CorvaloBrand::Connection::offline, QColor(217, 106, 150),
                          std::nullopt};

// A block of exactly known height, so that height differences between steps come from the test and
// not from fonts.
QWidget* tall(int height)
{
    auto* block = new QWidget;
    block->setFixedHeight(height);
    return block;
}

// Stacks the views with no outer margins. The layout makes them children of the returned widget,
// so they are deleted with it.
QWidget* column(const std::vector<QWidget*>& views)
{
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* view : views)
        layout->addWidget(view);
    return list;
}

// Keeps the width the widget already has and works out only the height, so a caller that needs a
// certain width must set it first. A fixed height set beforehand wins over the one computed here.
void showOffscreen(QWidget& widget)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    widget.resize(widget.width(), widget.heightForWidth(widget.width()) > 0 ? widget.heightForWidth(widget.width())
                                                                          : widget.sizeHint().height());
    QCoreApplication::processEvents();
}

// Walks through the whole page: what the rows show, the login switch being read again on showing,
// the height for a long message, the keys, and a failed registration.
TEST(WelcomePageTest, NumberedAndGrantedRowsAndReturnGetsStarted)
{
    testing::kitTestApp();
    auto service = std::make_unique<testing::FakeLoginItemService>();
    testing::FakeLoginItemService* fake = service.get();
    LoginItem login(std::move(service));
    int starts = 0;
    int asks = 0;
    auto* granted = new PermissionRow(1, true, true, "Notes folder", "Where your notes live.", "Choose…",
                                      QColor(0, 0, 255), [] {});
    // The long message has to wrap, which makes the height check further down mean something.
    auto* twelfth = new PermissionRow(12, false, false, "Sync folder",
                                      "Share your settings between computers through a folder your own sync tool "
                                      "keeps in step; it may take a while to wrap onto a few more lines.",
                                      "Choose Sync Folder…", QColor(0, 0, 255), [&asks] { ++asks; });
    WelcomeLayout page(kBrand, "Welcome", "Notes as plain files in a folder you choose.", "Private", "lock",
                       [&starts] { ++starts; }, nullptr, column({granted, twelfth}), login);

    EXPECT_EQ(granted->symbol()->symbolName(), QString("checkmark.circle.fill"));
    EXPECT_EQ(granted->symbol()->color(), PermissionRow::grantedColor(ColorScheme::light));
    EXPECT_EQ(granted->symbol()->accessibleName(), QString("Allowed"));
    // An allowed row has nothing left to ask for, so its button is not created at all, and the
    // check mark takes the place of the number.
    EXPECT_EQ(granted->button(), nullptr);
    ASSERT_NE(granted->optionalLabel(), nullptr);
    EXPECT_EQ(granted->optionalLabel()->text(), QString("Optional"));
    // The symbol's name is built from the row's number, here one with two digits.
    EXPECT_EQ(twelfth->symbol()->symbolName(), QString("12.circle"));
    EXPECT_EQ(twelfth->symbol()->color(), QColor(0, 0, 255));
    EXPECT_EQ(twelfth->symbol()->accessibleName(), QString("Not allowed yet"));
    EXPECT_EQ(twelfth->optionalLabel(), nullptr);
    ASSERT_NE(twelfth->button(), nullptr);
    twelfth->button()->click();
    EXPECT_EQ(asks, 1);

    // Shown: the switch reads the system's state again.
    fake->current = LoginItemStatus::enabled;
    login.refresh();
    // The item was last refreshed while enabled, so it still holds that. The service now says
    // otherwise and no refresh is called; the switch can be off below only if showing the page
    // reads the state again.
    fake->current = LoginItemStatus::notRegistered;
    // The welcome window is one per process and keeps its first content; the page shows
    // here in a plain window of its own, as large as the page.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.show();
    // Gives the page its preferred size, since no window is there to do it.
    page.adjustSize();
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.loginSwitch()->isChecked());
    EXPECT_EQ(page.width(), WelcomeLayout::kWidth);
    // The page grows for the long message instead of widening or cutting it.
    EXPECT_GE(page.height(), page.heightForWidth(WelcomeLayout::kWidth));

    // Nothing between the header and the card but the page's spacing.
    const int subtitleBottom = page.subtitle()->mapTo(&page, QPoint(0, page.subtitle()->height())).y();
    // The point at the label's full height is the first row beneath it, so the difference is the
    // plain gap with nothing to add or take away.
    EXPECT_EQ(page.card()->y() - subtitleBottom, WelcomeLayout::kSpacing);

    QTest::keyClick(&page, Qt::Key_Return);
    QTest::keyClick(&page, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&page, Qt::Key_Return, Qt::ShiftModifier);
    // Return and the keypad's Enter each start; Return with Shift does not, so three key presses
    // make two starts.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(page.startButton()->fill(), kBrand.color);

    // Turning the switch on when registration fails leaves it off.
    fake->refusal = QString("No autostart folder");
    // The click tries to register, the fake refuses with a message, and the switch has to show the
    // real state instead of the wanted one.
    page.loginSwitch()->click();
    EXPECT_FALSE(page.loginSwitch()->isChecked());
}

// The label is black on light brand colours and white on dark ones: yellow (250, 214, 92) gets
// black, crimson (167, 44, 94) gets white. Pure white and pure black cover the two ends.
TEST(WelcomeButtonTest, TheProminentLabelReadsOnTheBrandColour)
{
    testing::kitTestApp();
    struct Case {
        QColor brand;
        QColor label;
    };
    const Case cases[] = {
        {QColor(250, 214, 92), Qt::black},
        {QColor(167, 44, 94), Qt::white},
        {QColor(255, 255, 255), Qt::black},
        {QColor(0, 0, 0), Qt::white},
    };
    for (const Case& c : cases) {
        const CorvaloBrand brand{"Brand", c.brand, CorvaloBrand::Connection::online, std::nullopt, std::nullopt};
        EXPECT_EQ(welcomeButtonLabelColor(brand), c.label) << c.brand.name().toStdString();
        WelcomeButton prominent({"Continue", false, {}}, brand, true);
        EXPECT_EQ(prominent.labelColor(), c.label);
        EXPECT_EQ(prominent.fill(), c.brand);
        // The flag disables the button and draws its fill at half opacity, with the brand's colour
        // otherwise unchanged.
        WelcomeButton halfStrength({"Continue", true, {}}, brand, true);
        EXPECT_FALSE(halfStrength.isEnabled());
        EXPECT_EQ(halfStrength.fill(), withOpacity(c.brand, 0.5));
        EXPECT_GE(prominent.sizeHint().height(), WelcomeButton::kMinimumLabelHeight);
    }
}

// The least a step needs, with no note and no Back button; tests add what they look at. The
// primary button keeps the pointer to the vector, so the vector must outlive the page that shows
// the step.
WelcomeStep sampleStep(int step, int count, std::vector<std::string>* pressed)
{
    WelcomeStep s;
    s.title = "Welcome";
    s.lead = "A few steps.";
    s.step = step;
    s.stepCount = count;
    s.stepLabel = QString("Step %1").arg(step);
    s.stepTitle = "Choose a folder";
    s.privacy = "Private";
    s.privacySymbol = "lock";
    s.opensAtLogin = {[] { return false; }, [](bool) {}};
    s.primary = {"Continue", false, [pressed] { pressed->push_back("primary"); }};
    return s;
}

// Goes through the dots for ordinary and odd step counts, then reuses one page for a finished step
// and for a first step.
TEST(WelcomeStepsTest, BadgeDotsAndFooterButtons)
{
    testing::kitTestApp();
    std::vector<std::string> pressed;
    struct Case {
        int step;
        int count;
        int dots;
        int accentDot; // 0: none
    };
    // A count of 0 or -4 still gives one dot. Step 5 of 3 keeps three dots with none in the accent
    // colour, while the badge goes on saying 5.
    const Case cases[] = {{2, 3, 3, 2}, {1, 0, 1, 1}, {1, -4, 1, 1}, {5, 3, 3, 0}};
    for (const Case& c : cases) {
        // Gives each case a number of its own in a failure message: 203, 100, 96 and 503.
        SCOPED_TRACE(c.step * 100 + c.count);
        WelcomeStepsLayout page(kBrand, sampleStep(c.step, c.count, &pressed), new QLabel("card"));
        ASSERT_NE(page.dots(), nullptr);
        EXPECT_EQ(page.dots()->count(), c.dots);
        // Dots are numbered from 1, like the steps.
        for (int number = 1; number <= c.dots; ++number)
            EXPECT_EQ(page.dots()->dotColor(number),
                      number == c.accentDot ? kBrand.accent(ColorScheme::light) : BrandPalette::faint(ColorScheme::light));
        EXPECT_EQ(page.badge()->number(), QString::number(c.step));
    }

    WelcomeStep done = sampleStep(3, 3, &pressed);
    done.isStepDone = true;
    done.stepLabel.reset();
    done.primary.isDisabled = true;
    done.back = WelcomeStepsButton{"Back", false, [&pressed] { pressed.push_back("back"); }};
    WelcomeStepsLayout page(kBrand, done, new QLabel("card"));
    EXPECT_TRUE(page.badge()->showsCheck());
    // A finished step without a label has a check in its badge and no dots. Parts that do not
    // apply are null here, not just hidden.
    EXPECT_EQ(page.dots(), nullptr);
    EXPECT_EQ(page.stepLabel(), nullptr);
    EXPECT_EQ(page.skipButton(), nullptr);
    EXPECT_EQ(page.note(), nullptr);
    EXPECT_EQ(page.loginRow()->title()->text(), QString("Open at Login"));
    page.setFixedHeight(700);
    showOffscreen(page);
    // Back sits directly before the primary button, which keeps its place while disabled.
    EXPECT_EQ(page.primaryButton()->x() - page.backButton()->geometry().right() - 1, 12);
    EXPECT_EQ(page.primaryButton()->mapTo(&page, QPoint(page.primaryButton()->width(), 0)).x(),
              WelcomeStepsLayout::kWidth - WelcomeStepsLayout::kMargin);
    QTest::keyClick(&page, Qt::Key_Return);
    // Return goes by way of the primary button's state: while that is disabled, the key must do
    // nothing.
    EXPECT_TRUE(pressed.empty());
    page.backButton()->click();
    EXPECT_EQ(pressed, std::vector<std::string>{"back"});

    WelcomeStep first = sampleStep(1, 3, &pressed);
    first.note = QString("You can change this later.");
    // Shows another step in the same page. Parts must be able to come and go: the note appears and
    // the Back button disappears.
    page.showStep(first, new QLabel("card"));
    QTest::keyClick(&page, Qt::Key_Return);
    // This is the vector's last entry, not the Back button. It holds "back" and now "primary", so
    // Return works again once the new step's button is enabled.
    EXPECT_EQ(pressed.back(), "primary");
    ASSERT_NE(page.note(), nullptr);
    EXPECT_EQ(page.backButton(), nullptr);
}

// A three-step walk in the shared steps window: each step reports the height it needs
// (the step, the footer, the 32-point gap and the chrome's 80 points of margins) and the
// window follows, rounded up to whole steps of 4.
TEST(WelcomeStepsTest, TheWindowFollowsEachStepsHeightAndAShortScreenScrollsTheStep)
{
    testing::kitTestApp();
    std::vector<std::string> pressed;
    WelcomeStepsLayout* page = nullptr;
    // The callback makes the content and also stores it in the local pointer, which stays null if
    // the window does not call it.
    QWidget* window = WelcomeStepsWindow::window("Welcome", {}, [&] {
        return page = new WelcomeStepsLayout(kBrand, sampleStep(1, 3, &pressed), tall(60));
    });
    // The steps window is one for the whole program and keeps its content once made: in a
    // repeated run the content comes from the first.
    if (!page)
        page = window->findChild<WelcomeStepsLayout*>();
    ASSERT_NE(page, nullptr);
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
    const QRectF screen = QRectF(window->screen()->availableGeometry());

    // Neighbouring heights differ by 120 and then 60, far more than the rounding to 4, so the
    // window has to change its height at every step, both growing and shrinking.
    const int cards[] = {60, 180, 120};
    int previousHeight = 0;
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        WelcomeStep values = sampleStep(step, 3, &pressed);
        if (step == 3)
            values.note = QString("A note under the buttons.");
        page->showStep(values, tall(cards[step - 1]));
        // Two rounds, because one change follows from another: the page has to report its new
        // heights before the window can take its size from them.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_GT(page->stepHeight(), 0);
        ASSERT_GT(page->footerHeight(), 0);
        // The 112 is the gap of 32 plus the margins of 80. A step of 201 and a footer of 60 need
        // 373, which the window rounds up to 376 if the screen has room.
        const int needed = page->stepHeight() + 112 + page->footerHeight();
        EXPECT_EQ(WelcomeStepsLayout::neededHeight(page->stepHeight(), page->footerHeight()), needed);
        EXPECT_EQ(window->width(), 560);
        EXPECT_EQ(window->height(), int(fittedContentHeight(needed, screen)));
        // The page fills the window exactly, so no strip is left over from the step before.
        EXPECT_EQ(page->geometry(), window->rect());
        EXPECT_NE(window->height(), previousHeight);
        previousHeight = window->height();
        // A maximum of 0 means there is nothing to scroll: the whole step fits.
        EXPECT_EQ(page->stepScroll()->verticalScrollBar()->maximum(), 0);
    }

    // Taller than the screen: the window stops at the screen, the step scrolls and the
    // footer stays whole at the bottom.
    page->showStep(sampleStep(2, 3, &pressed), tall(int(screen.height()) + 400));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A million is only a height no screen has, so the function answers with the largest height it
    // allows here.
    EXPECT_EQ(window->height(), int(fittedContentHeight(1e6, screen)));
    EXPECT_GT(page->stepScroll()->verticalScrollBar()->maximum(), 0);
    // The footer's place is measured in the window's coordinates, because its own position is
    // relative to its parent.
    const QRect footer(page->footer()->mapTo(window, QPoint(0, 0)), page->footer()->size());
    EXPECT_EQ(footer.height(), page->footerHeight());
    // Only the bottom margin lies below the footer, so the scrolling step has not pushed it out of
    // view.
    EXPECT_EQ(footer.bottom() + 1, window->height() - WelcomeStepsLayout::kMargin);
    EXPECT_TRUE(page->primaryButton()->isVisible());
    WelcomeStepsWindow::close();
}

// With no shared window around it, the page still takes its width of 560 and measures its step,
// and the card keeps the 40 it asked for instead of being stretched.
TEST(WelcomeStepsTest, OutsideAFixedWindowItLaysItselfOutAndReportsNothing)
{
    testing::kitTestApp();
    std::vector<std::string> pressed;
    WelcomeStepsLayout page(kBrand, sampleStep(1, 2, &pressed), tall(40));
    showOffscreen(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.width(), 560);
    EXPECT_GT(page.stepHeight(), 0);
    EXPECT_EQ(page.card()->height(), 40);
}

// The state decides what may appear, and the values passed in only fill it. A finished row drops
// its action, and a row in any other state drops its celebration, even when one is given. A row
// without an action has no button in the states tried.
TEST(WelcomeStepRowTest, WhatEachStateShows)
{
    testing::kitTestApp();
    struct Case {
        WelcomeStepState state;
        bool celebration;
        bool action;
        QString symbol;
        QColor light;
        QColor dark;
        bool showsCelebration;
        bool showsButton;
    };
    const QColor orange = attentionColor(ColorScheme::light);
    const Case cases[] = {
        {WelcomeStepState::todo, true, true, "circle", BrandPalette::secondary(ColorScheme::light),
         BrandPalette::secondary(ColorScheme::dark), false, true},
        {WelcomeStepState::todo, false, false, "circle", BrandPalette::secondary(ColorScheme::light),
         BrandPalette::secondary(ColorScheme::dark), false, false},
        {WelcomeStepState::done, true, true, "checkmark.circle.fill", PrivacyGreen::color(ColorScheme::light),
         PrivacyGreen::color(ColorScheme::dark), true, false},
        {WelcomeStepState::done, false, false, "checkmark.circle.fill", PrivacyGreen::color(ColorScheme::light),
         PrivacyGreen::color(ColorScheme::dark), false, false},
        {WelcomeStepState::attention, true, true, "exclamationmark.triangle", orange,
         attentionColor(ColorScheme::dark), false, true},
    };
    // Pins the light colour to fixed numbers. The table takes its expected value from
    // attentionColor itself and would not notice if that changed.
    EXPECT_EQ(orange, QColor::fromRgbF(184 / 255.0f, 80 / 255.0f, 0));
    QWidget card;
    auto* rows = new QVBoxLayout(&card);
    rows->setContentsMargins(16, 8, 16, 8);
    std::vector<WelcomeStepRow*> made;
    for (const Case& c : cases) {
        std::optional<QString> celebration;
        if (c.celebration)
            celebration = QString("Done!");
        std::optional<WelcomeStepsButton> action;
        if (c.action)
            action = WelcomeStepsButton{"Fix…", false, [] {}};
        // Each row gets a wrapping label as its detail, the same kind of content the alignment
        // check below measures.
        auto* row = new WelcomeStepRow(c.state, kBrand, celebration, action, wrappingLabel("What this is for."));
        rows->addWidget(row);
        made.push_back(row);
        EXPECT_EQ(welcomeStepSymbol(c.state), c.symbol);
        EXPECT_EQ(row->symbol()->symbolName(), c.symbol);
        EXPECT_EQ(row->symbol()->color(), c.light);
        EXPECT_EQ(welcomeStepColor(c.state, ColorScheme::dark), c.dark);
        EXPECT_EQ(row->celebration() != nullptr, c.showsCelebration);
        EXPECT_EQ(row->button() != nullptr, c.showsButton);
        // Finished rows and rows without an action have no button, so the look is checked only
        // where one exists.
        if (row->button()) {
            EXPECT_EQ(row->button()->look(), CapsuleButton::Look::bordered);
        }
    }
    auto* detail = new WelcomeStepDetail(4, {wrappingLabel("More."), wrappingLabel("And more.")});
    rows->addWidget(detail);
    // Must come before showOffscreen, which takes the width as it finds it and derives the height
    // of the wrapped text from it.
    card.setFixedWidth(496);
    showOffscreen(card);
    // Every row's text starts at the same place, and the detail under it.
    for (WelcomeStepRow* row : made) {
        EXPECT_EQ(row->symbol()->width(), WelcomeStepRow::kSymbolColumn);
        // The card's left margin of 16 and the 32 from the row's edge to its text make 48. Each
        // symbol sits in a column of fixed width, so a wider symbol cannot shift the text.
        EXPECT_EQ(row->detail()->mapTo(&card, QPoint(0, 0)).x(), 16 + 32);
    }
    // The first label found stands for the detail's lines; it must start at the same 48 as the
    // text of the rows.
    const QWidget* firstDetailLine = detail->findChild<QLabel*>();
    EXPECT_EQ(firstDetailLine->mapTo(&card, QPoint(0, 0)).x(), 16 + 32);
}

} // namespace welcomeTest
} // namespace pennwick
