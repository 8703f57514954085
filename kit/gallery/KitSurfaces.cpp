/*
 * Builds three gallery pages of notices, preference panes and control rows, filled with invented
 * content. Each page function returns a new widget tree without a parent, so the caller owns it
 * and the layouts own the widgets inside. The rows need no backend: what can be switched keeps its
 * value in memory that its own callbacks hold. DestructiveButton is the one widget here with
 * behaviour, since it has to recolour itself when the palette changes after it was built.
 */
#include "kit/gallery/KitSurfaces.h"

#include "kit/gallery/Surfaces.h"
#include "kit/ui/ControlRows.h"
#include "kit/ui/PreferencesChoiceMenu.h"
#include "kit/ui/PreferencesGap.h"
#include "kit/ui/PreferencesNote.h"
#include "kit/ui/PreferencesStatusRow.h"
#include "kit/ui/PreferencesValueRow.h"
#include "kit/ui/InlineNotice.h"
#include "kit/ui/NoticeCard.h"
#include "kit/ui/Notices.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesLayout.h"
#include "kit/ui/PreferencesPane.h"
#include "kit/ui/PreferencesPaneLayout.h"
#include "kit/ui/PreferencesLoginRow.h"
#include "kit/ui/PreferencesToggleRow.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace pennwick::gallery {

namespace {
// Installs a vertical layout on the owner, which must not have one yet. The margins start at zero,
// since content that goes into a kit layout needs none of its own here; noticesPage sets its own
// afterwards.
QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A button whose text takes the destructive red of the current scheme.
class DestructiveButton : public QPushButton {
public:
    explicit DestructiveButton(const QString& text)
        : QPushButton(actionText(text))
    {
        // Sets the colour at once, as a palette change may never come; later ones arrive through
        // changeEvent.
        applyScheme();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The gallery sets the light or dark palette after a page is built, so the red has to be
        // worked out again then. The base class still gets the event in each case.
        if (event->type() == QEvent::PaletteChange)
            applyScheme();
        QPushButton::changeEvent(event);
    }

private:
    void applyScheme()
    {
        const QColor red = destructiveColor(colorScheme(this));
        // setPalette raises another PaletteChange, which leads back here. On that second pass the
        // colour already matches and the method returns, which ends the recursion.
        if (palette().color(QPalette::ButtonText) == red)
            return;
        // Starts from the current palette so that only the button text differs and the other
        // colours stay as they are.
        QPalette p = palette();
        p.setColor(QPalette::ButtonText, red);
        setPalette(p);
    }
};

// Handed to PreferencesPaneLayout as a callback that turns a pane's id into its content. It makes
// a new widget on each call and keeps no pointer to it.
QWidget* paneContent(const QString& id)
{
    auto* content = new QWidget;
    content->setFixedWidth(496);
    QVBoxLayout* rows = column(content, 0);
    if (id == "general") {
        rows->addWidget(new PreferencesValueRow("Version", "1.2.3 (45)"));
        rows->addWidget(new PreferencesValueRow("Folder", "/home/someone/Documents/Notes"));
    } else if (id == "sync") {
        rows->addWidget(new PreferencesStatusRow(PreferencesStatus::good, "Settings follow you",
                                                 QString("Every computer that shares the sync folder.")));
        rows->addWidget(new PreferencesGap);
        rows->addWidget(new PreferencesNote("Notes themselves stay in their folder; only settings are shared."));
    } else {
        // Any other id ends up here, so "updates" and "long" from panesPage both show this row,
        // and an unknown id gets content instead of null.
        rows->addWidget(new PreferencesStatusRow(PreferencesStatus::waiting, "Checking for updates…", std::nullopt));
    }
    return content;
}
} // namespace

QWidget* noticesPage()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QVBoxLayout* rows = column(page, 12);
    rows->setContentsMargins(24, 24, 24, 24);
    rows->addWidget(new InlineNotice(NoticeKind::warning, "This folder can’t be read right now."));
    rows->addWidget(new InlineNotice(NoticeKind::waiting, "Waiting for the network…", new QPushButton("Cancel")));
    rows->addWidget(new InlineNotice(NoticeKind::info,
                                     "Settings are kept on this computer only. Choose a sync folder to share them "
                                     "between your computers; nothing is sent anywhere else."));
    rows->addWidget(new NoticeCard("exclamationmark.triangle", "Sync folder is missing",
                                   "The folder that shares your settings was moved or removed. Your settings are "
                                   "kept here until it is back.",
                                   {new QPushButton("Choose Folder…"), new QPushButton("Not Now")}));
    // The stretch takes the spare height, so the notices stay at the top with their own heights
    // when the page is made taller.
    rows->addStretch(1);
    page->setFixedWidth(540);
    return page;
}

QWidget* panesPage()
{
    // The ids must match those tested in paneContent. The two optional values at the end are
    // covered as none, the first alone and both, and the last title is there to strain the width.
    std::vector<PreferencesPane> panes{
        {"general", "General", "gearshape", QString("Pennwick"), std::nullopt},
        {"sync", "Sync", "icloud", std::nullopt, std::nullopt},
        {"updates", "Updates", "arrow.down.circle", QString("Kit"), QColor(0x2e, 0x9e, 0x5b)},
        {"long", "A pane with a very long title", "info.circle", std::nullopt, std::nullopt},
    };
    return new PreferencesPaneLayout(sampleBrand(), std::move(panes), "sync", paneContent);
}

QWidget* controlRowsPage()
{
    auto* content = new QWidget;
    content->setFixedWidth(496);
    QVBoxLayout* rows = column(content, 0);
    rows->addWidget(new PreferencesStatusRow(PreferencesStatus::good, "Up to date", std::nullopt));
    rows->addWidget(new PreferencesStatusRow(PreferencesStatus::info, "Settings stay on this computer",
                                             QString("No sync folder is chosen.")));
    rows->addWidget(new PreferencesStatusRow(PreferencesStatus::warning, "The sync folder can’t be written",
                                             QString("Check its permissions in the file manager."),
                                             new QPushButton("Show Folder")));
    rows->addWidget(new PreferencesStatusRow(PreferencesStatus::waiting, "Checking…", std::nullopt));
    rows->addWidget(new PreferencesValueRow("Version", "1.2.3 (45)"));
    // The choices are 0 to 3 with 2 passed as the current one. The function turns a value into its
    // label: 0 becomes "None", 2 becomes "2".
    auto* menu = new PreferencesChoiceMenu(
        "Excerpt Lines", {0, 1, 2, 3}, 2,
        [](const QVariant& v) { return v.toInt() == 0 ? QStringLiteral("None") : QString::number(v.toInt()); });
    rows->addSpacing(8);
    // With an alignment the menu keeps its own width; without one the layout would stretch it
    // across the column.
    rows->addWidget(menu, 0, Qt::AlignLeft);
    rows->addSpacing(8);
    // Both callbacks copy the shared pointer, so the getter reads what the setter wrote, and the
    // bool lives on after this function returns for as long as either callback does.
    auto excerpts = std::make_shared<bool>(true);
    rows->addWidget(new PreferencesToggleRow("Show Excerpts", QString("The first lines of each note under its title."),
                                             {[excerpts] { return *excerpts; }, [excerpts](bool on) { *excerpts = on; }}));
    rows->addWidget(new PreferencesLoginRow);
    rows->addSpacing(12);
    rows->addWidget(new DestructiveButton("Reset Settings & Sync…"), 0, Qt::AlignLeft);
    return new PreferencesLayout(sampleBrand(), "Control Rows", content);
}

} // namespace pennwick::gallery
