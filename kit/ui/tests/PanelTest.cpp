/*
 * Checks the whole panel and its parts: status colours, footer, header, login item and update
 * card. The collaborators are small fakes that count calls or hold a value, so a click can be
 * followed from a widget to its callback and back to what the panel shows. A panel is built inside
 * a window, given its login item and then shown, since showing is what triggers the login item
 * refresh and the update check. Snapshot arguments are shared by the whole process, so each panel
 * test sets them before building its panel.
 */
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/CorvaloPanel.h"
#include "kit/ui/PanelHeader.h"
#include "kit/ui/Snapshot.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/UpdateNotifierEnvironment.h"
#include "kit/ui/tests/FakeLoginItemService.h"
#include "kit/ui/tests/KitTestApp.h"
#include "kit/ui/update-notifier/UpdateNotifier.h"

#include "testing/QtPrinters.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pennwick {
namespace panelTest {

const CorvaloBrand kPanelBrand{QStringLiteral("Pennwick"), QColor(167, 44, 94), CorvaloBrand::Connection::offline,
                          QColor(217, 106, 150), std::nullopt};

// An update source driven by hand. Setting offer tells nobody, so a test has to emit
// availableChanged afterwards. A check is only counted and brings no offer.
class FakeNotifier : public UpdateNotifier {
public:
    std::optional<AvailableUpdate> offer;
    int checks = 0;
    int asides = 0;
    std::optional<AvailableUpdate> available() const override { return offer; }
    void checkIfDue() override { ++checks; }
    void setAside() override
    {
        ++asides;
        // Cleared before the signal, so a listener that calls available() in response already
        // finds nothing.
        offer.reset();
        emit availableChanged();
    }
};

// Stands in for the setting behind a panel's switch. The binding keeps a pointer to this object,
// so a Switch must outlive the widgets that use it and must not be moved; the tests declare it
// before them.
struct Switch {
    bool value = false;
    BoolBinding binding() { return {[this] { return value; }, [this](bool on) { value = on; }}; }
};

// A login item together with its fake service. The raw pointer lets a test change the reported
// status after the item has taken ownership of the service. Members are initialised in the order
// they are declared, so fake must stay before item: the other way round, get() would run on a
// pointer already emptied by the move.
struct LoginFixture {
    testing::FakeLoginItemService* fake;
    LoginItem item;
    LoginFixture()
        : LoginFixture(std::make_unique<testing::FakeLoginItemService>())
    {
    }
    // The default constructor passes through here because the service needs a name before its
    // address can be taken and it can be moved on.
    explicit LoginFixture(std::unique_ptr<testing::FakeLoginItemService> service)
        : fake(service.get())
        , item(std::move(service))
    {
    }
};

// Keeps the widget's own size, unlike a helper that forces a width, so the panel's built-in width
// can be checked after it.
void show(QWidget& widget)
{
    widget.setAttribute(Qt::WA_DontShowOnScreen);
    widget.show();
    QCoreApplication::processEvents();
}

// Titles in the order the footer lists its buttons, so one comparison covers both which buttons
// exist and how they are ordered.
QStringList buttonTitles(const PanelFooter* footer)
{
    QStringList titles;
    for (const PanelFooterButton* button : footer->buttons())
        titles << button->title();
    return titles;
}

TEST(PanelStatusTest, ColourTable)
{
    // Compares content and order at once. A status added to the list fails here, which is the
    // reminder to give it a row for each scheme in the table below.
    EXPECT_EQ(std::vector(kAllPanelStatuses.begin(), kAllPanelStatuses.end()),
              (std::vector{PanelStatus::working, PanelStatus::off, PanelStatus::attention, PanelStatus::recording}));
    struct Case {
        PanelStatus status;
        ColorScheme scheme;
        QColor color;
    };
    const Case cases[] = {
        {PanelStatus::working, ColorScheme::light, QColor::fromRgbF(0.09f, 0.44f, 0.18f)},
        {PanelStatus::working, ColorScheme::dark, QColor::fromRgbF(0.19f, 0.82f, 0.35f)},
        {PanelStatus::off, ColorScheme::light, BrandPalette::secondary(ColorScheme::light)},
        {PanelStatus::off, ColorScheme::dark, BrandPalette::secondary(ColorScheme::dark)},
        {PanelStatus::attention, ColorScheme::light, QColor(184, 80, 0)},
        {PanelStatus::attention, ColorScheme::dark, attentionColor(ColorScheme::dark)},
        {PanelStatus::recording, ColorScheme::light, QColor(255, 59, 48)},
        {PanelStatus::recording, ColorScheme::dark, QColor(255, 69, 58)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(panelStatusColor(c.status, c.scheme), c.color) << int(c.status) << " " << int(c.scheme);
}

TEST(PanelFooterTest, ButtonOrder)
{
    testing::kitTestApp();
    const PanelFooterAction extra{"trash", "Empty Trash", std::nullopt, true, [] {}};
    struct Case {
        bool preferences;
        bool action;
        QStringList titles;
    };
    // Getting Started and Quit are present in all four rows. Preferences appears when its callback
    // is not empty, and the extra action when one is given, between Preferences and Getting
    // Started.
    const Case cases[] = {
        {true, true, {"Preferences", "Empty Trash", "Getting Started", "Quit"}},
        {true, false, {"Preferences", "Getting Started", "Quit"}},
        {false, true, {"Empty Trash", "Getting Started", "Quit"}},
        {false, false, {"Getting Started", "Quit"}},
    };
    for (const Case& c : cases) {
        PanelFooter footer(kPanelBrand, "Your notes stay on this computer", "lock", [] {},
                           c.preferences ? std::function<void()>([] {}) : std::function<void()>(), {},
                           c.action ? std::optional(extra) : std::nullopt);
        EXPECT_EQ(buttonTitles(&footer), c.titles);
        // Left to right, after the version line.
        show(footer);
        // Starts at the right edge of the version line and moves on with each button, so a button
        // placed out of order or over the version line fails.
        int x = footer.versionLine()->geometry().right();
        for (const PanelFooterButton* button : footer.buttons()) {
            EXPECT_GT(button->x(), x);
            x = button->x();
        }
    }
}

TEST(PanelFooterTest, ButtonsActAndTheQuitButtonQuits)
{
    testing::kitTestApp();
    int guides = 0, preferences = 0, extras = 0, quits = 0;
    std::vector<bool> focus;
    const PanelFooterAction extra{"trash", "Empty Trash", QStringLiteral("3"), true, [] {}};
    // With both optional parts given, the buttons are 0 Preferences, 1 the extra action, 2 Getting
    // Started and 3 Quit; the index checks below rely on that. The constant extra is left as it
    // is, and performing() supplies an action like it that runs the counter instead.
    PanelFooter footer(kPanelBrand, "Private", "lock", [&] { ++guides; }, [&] { ++preferences; },
                       [&](bool on) { focus.push_back(on); }, extra.performing([&] { ++extras; }));
    // Replaces the quit step, so clicking the last button adds to a counter and the test run goes
    // on.
    footer.setQuit([&] { ++quits; });
    for (PanelFooterButton* button : footer.buttons())
        button->click();
    // One call for each counter shows that every button reaches its own callback and no other.
    EXPECT_EQ(std::vector({guides, preferences, extras, quits}), std::vector({1, 1, 1, 1}));
    EXPECT_TRUE(footer.buttons()[1]->showsDot());
    EXPECT_EQ(footer.buttons()[1]->dotColor(), kPanelBrand.accent(ColorScheme::light));
    EXPECT_EQ(footer.buttons()[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(footer.buttons()[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(footer.buttons()[0]->toolTip(), QStringLiteral("Preferences"));
    EXPECT_EQ(footer.buttons()[0]->accessibleName(), QStringLiteral("Preferences"));

    show(footer);
    footer.buttons()[0]->setFocus();
    footer.buttons()[2]->setFocus();
    QCoreApplication::processEvents();
    // Hiding the footer has to end with a report of false, even though a button was given focus
    // just before. How many reports come earlier is left open, so only the last one is compared.
    footer.hide();
    ASSERT_FALSE(focus.empty());
    EXPECT_FALSE(focus.back());
}

TEST(PanelFooterTest, VersionLineWithAndWithoutVersionAndBadge)
{
    const PanelFooterAction noBadge{"trash", "Empty Trash", std::nullopt, false, [] {}};
    const PanelFooterAction badge{"trash", "Empty Trash", QStringLiteral("New"), false, [] {}};
    EXPECT_EQ(PanelFooter::shortVersionFrom(QStringLiteral("1.2.3")), QStringLiteral("1.2.3"));
    // An empty version becomes a question mark, which the version line then shows in brackets like
    // any other version.
    EXPECT_EQ(PanelFooter::shortVersionFrom(QString()), QStringLiteral("?"));
    EXPECT_EQ(PanelFooter::versionLineTexts("1.2.3", std::nullopt), QStringList{"Corvalo (1.2.3)"});
    EXPECT_EQ(PanelFooter::versionLineTexts("?", std::nullopt), QStringList{"Corvalo (?)"});
    EXPECT_EQ(PanelFooter::versionLineTexts("1.2.3", noBadge), QStringList{"Corvalo (1.2.3)"});
    // A badge adds two pieces, a middle dot and the badge text, while an action without a badge
    // adds none. The outer parentheses are needed because the macro would otherwise split its
    // arguments at the commas inside the braces.
    EXPECT_EQ(PanelFooter::versionLineTexts("1.2.3", badge), (QStringList{"Corvalo (1.2.3)", "\u00B7", "New"}));
}

TEST(PanelHeaderTest, SwitchWritesTheBindingAndNamesWhatItWouldDo)
{
    testing::kitTestApp();
    Switch on{true};
    PanelHeader header(kPanelBrand, "Watching your folder", QColor(1, 2, 3), on.binding(), true);
    EXPECT_TRUE(header.toggle()->isChecked());
    // The tooltip names what a click would do, not the present state: on shows "Turn off", and
    // after the click below it must change to "Turn on". The accessible name stays the brand's
    // name in both states.
    EXPECT_EQ(header.toggle()->toolTip(), QStringLiteral("Turn off"));
    EXPECT_EQ(header.toggle()->accessibleName(), QStringLiteral("Pennwick"));
    EXPECT_GE(header.toggle()->minimumWidth(), PanelHeader::kSwitchArea);
    header.toggle()->click();
    EXPECT_FALSE(on.value);
    EXPECT_EQ(header.toggle()->toolTip(), QStringLiteral("Turn on"));

    Switch off{false};
    // The last argument disables the switch. Its tooltip still follows the value, which is off
    // here.
    PanelHeader locked(kPanelBrand, "Paused", QColor(1, 2, 3), off.binding(), false);
    EXPECT_FALSE(locked.toggle()->isEnabled());
    EXPECT_EQ(locked.toggle()->toolTip(), QStringLiteral("Turn on"));
}

TEST(CorvaloPanelTest, ColourPanelHasNoChromeNoPreferencesRefreshesAndEnablesItsSwitch)
{
    testing::kitTestApp();
    // Clears any snapshot argument left behind by another test, since the list is shared.
    CorvaloSnapshot::setArguments({"/usr/bin/app"});
    LoginFixture login;
    // Changed after the item read its status, so the item still says off. It can turn on only if
    // the panel refreshes it when shown, which is what the check after show() proves.
    login.fake->current = LoginItemStatus::enabled;
    Switch on;
    QWidget window;
    window.setPalette(kitPalette(ColorScheme::light));
    // Read before the panel exists, to show that a panel given a plain colour leaves the window's
    // highlight alone.
    const QColor windowHighlight = window.palette().color(QPalette::Highlight);
    auto* panel = new CorvaloPanel(kPanelBrand, "Ready", QColor(0, 128, 255), on.binding(), "Private", "lock", [] {},
                                   std::nullopt, new QLabel("Content"), &window);
    // Has to come before show(), as the refresh happens when the panel appears.
    panel->setLoginItem(&login.item);
    EXPECT_FALSE(panel->drawsBrandChrome());
    EXPECT_EQ(panel->dotColor(), QColor(0, 128, 255));
    EXPECT_EQ(panel->palette().color(QPalette::Highlight), windowHighlight);
    EXPECT_EQ(buttonTitles(panel->footer()), (QStringList{"Getting Started", "Quit"}));
    EXPECT_TRUE(panel->header()->toggle()->isEnabled());
    EXPECT_TRUE(panel->refreshesLoginItemOnAppear());
    show(window);
    EXPECT_TRUE(login.item.enabled());
    EXPECT_EQ(panel->width(), CorvaloPanel::kWidth);
}

TEST(CorvaloPanelTest, StatusPanelTintsWithTheBrandAndAsksTheNotifierToCheck)
{
    testing::kitTestApp();
    CorvaloSnapshot::setArguments({"/usr/bin/app"});
    LoginFixture login;
    login.fake->current = LoginItemStatus::enabled;
    FakeNotifier notifier;
    Switch on;
    QWidget window;
    window.setPalette(kitPalette(ColorScheme::light));
    // Set on the window, not on the panel; the panel finds it through its parent.
    setUpdateNotifier(&window, &notifier);
    CorvaloPanel::StatusOptions options;
    // With the refresh turned off, the item must keep its old answer of off although the service
    // now reports enabled.
    options.refreshLoginItemOnAppear = false;
    options.showPreferences = [] {};
    auto* panel = new CorvaloPanel(kPanelBrand, "Working", PanelStatus::attention, on.binding(), "Private", "lock",
                                   [] {}, options, new QLabel("Content"), &window);
    panel->setLoginItem(&login.item);
    EXPECT_TRUE(panel->drawsBrandChrome());
    EXPECT_EQ(panel->dotColor(), QColor(184, 80, 0));
    EXPECT_EQ(panel->palette().color(QPalette::Highlight), kPanelBrand.accent(ColorScheme::light));
    EXPECT_EQ(panel->updateCard(), nullptr);
    show(window);
    EXPECT_FALSE(login.item.enabled());
    // Showing the panel asks for one check, and asking is all it does: the card appears only when
    // an offer is announced.
    EXPECT_EQ(notifier.checks, 1);
    EXPECT_EQ(panel->notifier(), &notifier);

    // An offer arrives: the card sits between the content and the footer.
    notifier.offer = AvailableUpdate{"2.0", QUrl("https://example.org/downloads/pennwick-latest.deb")};
    // The card is created while the signal is handled, so it can be asked for at once. Its
    // position is valid only after the events below have run the layout.
    emit notifier.availableChanged();
    ASSERT_NE(panel->updateCard(), nullptr);
    EXPECT_EQ(panel->updateCard()->update().version, QStringLiteral("2.0"));
    QCoreApplication::processEvents();
    // Mapped into the panel's coordinates, because the card may sit inside another widget and its
    // own geometry would then be relative to that one.
    const QRect card(panel->updateCard()->mapTo(panel, QPoint(0, 0)), panel->updateCard()->size());
    EXPECT_GT(card.top(), panel->content()->geometry().bottom());
    EXPECT_LT(card.bottom(), panel->footer()->y());
    // The click reaches setAside(), which clears the offer and emits availableChanged, and the
    // panel drops its card in response. The card pointer must not be kept across this click.
    panel->updateCard()->notNowButton()->click();
    EXPECT_EQ(notifier.asides, 1);
    EXPECT_EQ(panel->updateCard(), nullptr);
}

TEST(CorvaloPanelTest, SnapshotUpdateShowsTheSampleCardUntilSetAside)
{
    testing::kitTestApp();
    // Makes the panel use a notifier of its own with a sample update, instead of the one set on
    // the window.
    CorvaloSnapshot::setArguments({"/usr/bin/app", "--snapshot-update"});
    LoginFixture login;
    FakeNotifier environment;
    Switch on;
    QWidget window;
    setUpdateNotifier(&window, &environment);
    auto* panel = new CorvaloPanel(kPanelBrand, "Ready", QColor(0, 128, 255), on.binding(), "Private", "lock", [] {},
                                   std::nullopt, nullptr, &window);
    panel->setLoginItem(&login.item);
    // The panel has read the arguments by now, so the sample still appears after they are reset.
    // Resetting them here also keeps the flag from reaching later tests.
    CorvaloSnapshot::setArguments({"/usr/bin/app"});
    show(window);
    EXPECT_NE(panel->notifier(), &environment);
    // The window's notifier is left alone: it is not asked to check, although the panel was shown.
    EXPECT_EQ(environment.checks, 0);
    ASSERT_NE(panel->updateCard(), nullptr);
    EXPECT_EQ(panel->updateCard()->update().version, QStringLiteral("1.1"));
    panel->updateCard()->notNowButton()->click();
    EXPECT_EQ(panel->updateCard(), nullptr);
    environment.offer = AvailableUpdate{"3.0", QUrl("https://example.org/downloads/")};
    emit environment.availableChanged();
    // Shown a second time after the window's notifier has announced 3.0. Neither that signal nor
    // the new appearance may bring a card back once the sample has been set aside.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->updateCard(), nullptr);
}

} // namespace panelTest
} // namespace pennwick
