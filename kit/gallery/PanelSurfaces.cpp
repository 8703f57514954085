/*
 * Builds gallery pages for the update card and the panel rows, and two whole panels, from sample
 * brands and invented content. The page functions lay their widgets out in a column made by
 * page(), while the two panel functions return a CorvaloPanel that shares its body,
 * panelContent(), and its switch storage, galleryBinding(), in kind but not in instance. Actions
 * are empty functions, so a click changes nothing outside the widget. States such as hovered,
 * editing or in conflict are passed in as values, so a still picture can show them without a
 * pointer or keyboard.
 */
#include "kit/gallery/PanelSurfaces.h"

#include "kit/gallery/Surfaces.h"
#include "kit/ui/ChoiceMenu.h"
#include "kit/ui/KeyCaps.h"
#include "kit/ui/PanelShortcutKeys.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/CorvaloPanel.h"
#include "kit/ui/PanelActionRow.h"
#include "kit/ui/ActionRow.h"
#include "kit/ui/GlassCard.h"
#include "kit/ui/OpenAtLoginRow.h"
#include "kit/ui/PanelCard.h"
#include "kit/ui/SettingRow.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace pennwick::gallery {

namespace {
// Prepares a bare widget as a page and returns its column for the caller to fill. The fixed width
// gives wrapping text a known width to break at, and leaves only the height open. The background
// is filled because a plain page draws none itself.
QVBoxLayout* page(QWidget* owner, int width)
{
    owner->setAutoFillBackground(true);
    owner->setFixedWidth(width);
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    return column;
}

QLabel* caption(const QString& text)
{
    QLabel* label = plainLabel(text);
    // Disabling the label makes it draw in the palette's disabled text colour, which sets captions
    // apart from the samples and follows light and dark without a colour chosen here.
    label->setEnabled(false);
    return label;
}

QWidget* smallSwitch(bool on)
{
    auto* toggle = new KitSwitch(KitSwitch::Size::small);
    toggle->setChecked(on);
    toggle->setTint(sampleBrand().accent(ColorScheme::light));
    return toggle;
}

// Makes a new card on each call, since a widget can sit in only one panel at a time. The two rows
// differ in the suggested option, so both looks appear side by side.
QWidget* panelContent()
{
    auto* card = new PanelCard(0);
    card->addWidget(new PanelActionRow("New Note", "square.and.pencil", sampleBrand(), {}, [] {},
                                       new PanelShortcutKeys({"Ctrl", "N"}, std::nullopt, sampleBrand(), false,
                                                             false)));
    PanelActionRow::Options suggested;
    suggested.isSuggested = true;
    card->addWidget(new PanelActionRow("Today’s Note", "calendar", sampleBrand(), suggested, [] {},
                                       new PanelShortcutKeys({"Ctrl", "T"}, std::nullopt, sampleBrand(), false,
                                                             false)));
    return card;
}

// The panel keeps its switch's value in a place of the gallery's own.
BoolBinding galleryBinding()
{
    // Each call allocates its own bool, so the two panels do not switch each other. The getter and
    // setter each hold a reference to it, and it is freed with the last of them.
    auto value = std::make_shared<bool>(true);
    return {[value] { return *value; }, [value](bool on) { *value = on; }};
}
} // namespace

QWidget* updateCardPage()
{
    auto* owner = new QWidget;
    QVBoxLayout* column = page(owner, 420);
    // Made a child of the page, so it is deleted with the page and needs no cleanup here.
    auto* sample = new SampleUpdateNotifier(owner);
    column->addWidget(caption("Sample offer"));
    // The offer is dereferenced without a test, so the sample notifier has to have one available
    // as soon as it is constructed.
    column->addWidget(new UpdateCard(sampleBrand(), *sample->available(), [] {}));
    column->addWidget(caption("Light brand, a long version"));
    // Replaces only the version text and takes the download from the sample offer, so the card
    // differs in the length of its version and in its brand.
    column->addWidget(new UpdateCard(lightSampleBrand(),
                                     {QStringLiteral("12.4.1 (2026-12-01, beta 3)"), sample->available()->download},
                                     [] {}));
    column->addStretch(1);
    return owner;
}

QWidget* panelRowsPage()
{
    auto* owner = new QWidget;
    QVBoxLayout* column = page(owner, 420);
    column->addWidget(caption("Panel card"));
    auto* card = new PanelCard(0);
    card->addWidget(new SettingRow("Show in Menu Bar", "list.bullet", smallSwitch(true)));
    // The long title tests how the row shares its width between text and switch; the page is fixed
    // at 420, so it cannot widen to make room.
    card->addWidget(new SettingRow("A setting whose title is far too long to fit beside its switch", "gearshape",
                                   smallSwitch(false)));
    card->addWidget(new ActionRow("Trash", "trash", QColor(220, 60, 50), plainLabel("3 notes")));
    card->addWidget(new OpenAtLoginRow(sampleBrand().accent(ColorScheme::light)));
    column->addWidget(card);
    column->addWidget(caption("Glass card over the brand colour"));
    auto* backdrop = new QWidget;
    backdrop->setAutoFillBackground(true);
    // A colour set on the widget itself wins over the one inherited from its parent. The backdrop
    // therefore stays in the brand colour when the gallery later gives the page a light or dark
    // palette.
    QPalette tinted = backdrop->palette();
    tinted.setColor(QPalette::Window, sampleBrand().color);
    backdrop->setPalette(tinted);
    auto* backdropColumn = new QVBoxLayout(backdrop);
    // The margin leaves a band of the brand colour visible around the glass card.
    backdropColumn->setContentsMargins(16, 16, 16, 16);
    auto* glass = new GlassCard(16);
    glass->addWidget(new OpenAtLoginRow(sampleBrand().accent(ColorScheme::light)));
    // Values 1 to 3 with 2 passed as the current one. The label function treats 1 apart for the
    // singular: 1 gives "One line", 2 gives "2 lines".
    auto* menu = new ChoiceMenu({1, 2, 3}, 2, [](const QVariant& v) {
        return v.toInt() == 1 ? QStringLiteral("One line") : QStringLiteral("%1 lines").arg(v.toInt());
    });
    glass->addWidget(new SettingRow("Excerpt", "doc.text", menu));
    backdropColumn->addWidget(glass);
    column->addWidget(backdrop);
    column->addStretch(1);
    return owner;
}

QWidget* actionRowsPage()
{
    auto* owner = new QWidget;
    QVBoxLayout* column = page(owner, 440);
    const CorvaloBrand brand = sampleBrand();
    // Builds the key display for one row. The flags default to false, so a call names only the
    // state it wants to show, in the order editing, conflict, disabled. Capturing by reference is
    // fine because the lambda is called only while this function runs.
    auto keys = [&](QStringList k, bool editing = false, bool conflict = false, bool disabled = false) {
        return new PanelShortcutKeys(std::move(k), std::nullopt, brand, editing, conflict, disabled,
                                     {"Shortcut", "Press to record a new shortcut", "Change the shortcut", [] {}});
    };
    column->addWidget(caption("Action rows"));
    auto* card = new PanelCard(0);
    card->addWidget(new PanelActionRow("New Note", "square.and.pencil", brand, {}, [] {}, keys({"Ctrl", "N"})));
    PanelActionRow::Options hovered;
    hovered.hovered = true;
    card->addWidget(new PanelActionRow("Search Notes (highlighted)", "doc.text", brand, hovered, [] {},
                                       keys({"Ctrl", "Shift", "F"})));
    PanelActionRow::Options suggested;
    suggested.isSuggested = true;
    suggested.badge = QStringLiteral("12");
    // The true here is the editing flag, so this row shows a shortcut being recorded next to a
    // badge.
    card->addWidget(new PanelActionRow("Today’s Note (suggested)", "calendar", brand, suggested, [] {},
                                       keys({"Ctrl", "T"}, true)));
    // The third argument is the conflict flag. The title is long on purpose, to show wrapping
    // beside the keys.
    card->addWidget(new PanelActionRow("Empty Trash, a title long enough to wrap onto a second line and beyond it",
                                       "trash", brand, {}, [] {}, keys({"Ctrl", "E"}, false, true)));
    PanelActionRow::Options disabled;
    disabled.isDisabled = true;
    // Suggested is set together with disabled, so the row shows what becomes of the highlight when
    // both apply.
    disabled.isSuggested = true;
    card->addWidget(new PanelActionRow("Print (disabled)", "doc.on.doc", brand, disabled, [] {},
                                       keys({"Ctrl", "P"}, false, false, true)));
    // An empty function stands for a row without an action, unlike the do-nothing lambdas above,
    // which count as one. With no keys to draw, the text "Not set" is given instead.
    card->addWidget(new PanelActionRow("No action", "info.circle", brand, {}, {},
                                       new PanelShortcutKeys({}, QStringLiteral("Not set"), brand, false, false)));
    column->addWidget(card);
    column->addWidget(caption("Key caps"));
    // K appears twice to show that repeated keys are kept as separate caps.
    column->addWidget(new KeyCaps({"Ctrl", "⇧", "K", "K", "Space"}));
    column->addWidget(new PanelShortcutKeys({"Ctrl", "D"}, std::nullopt, brand, false, true));
    column->addStretch(1);
    return owner;
}

QWidget* statusPanel()
{
    // Supplies the optional parts, preferences and a footer action, that colourPanel leaves out;
    // between them the two panels show both forms.
    CorvaloPanel::StatusOptions options;
    options.showPreferences = [] {};
    options.footerAction = PanelFooterAction{"trash", "Empty Trash", QStringLiteral("3 in Trash"), true, [] {}};
    auto* panel = new CorvaloPanel(sampleBrand(), "Watching ~/Notes for changes", PanelStatus::working,
                                   galleryBinding(), "Your notes stay on this computer", "lock", [] {}, options,
                                   panelContent());
    panel->setWindowTitle(QStringLiteral("Panel"));
    return panel;
}

QWidget* colourPanel()
{
    // The counterpart to statusPanel: the status is a plain colour instead of a PanelStatus value,
    // and the options are absent altogether.
    auto* panel = new CorvaloPanel(lightSampleBrand(), "Paused while the folder is away", QColor(120, 120, 130),
                                   galleryBinding(), "Nothing leaves this computer", "hand.raised", [] {},
                                   std::nullopt, panelContent());
    panel->setWindowTitle(QStringLiteral("Panel"));
    return panel;
}

} // namespace pennwick::gallery
