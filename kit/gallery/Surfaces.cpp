/*
 * Holds the gallery's catalogue: a list that pairs a name and a title with a function that builds
 * the widget, plus the two sample brands the pages use. The pages built here cover preferences and
 * privacy lines; the rest come from the other gallery sources. Building the list creates no
 * widgets. A caller walks surfaces() or looks one up with findSurface(), then calls make() and
 * owns the result.
 */
#include "kit/gallery/Surfaces.h"

#include "kit/gallery/BrandSheet.h"
#include "kit/gallery/KitSurfaces.h"
#include "kit/gallery/PanelSurfaces.h"
#include "kit/gallery/SymbolSheet.h"
#include "kit/gallery/WelcomeSurfaces.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesLayout.h"
#include "kit/ui/PrivacyLine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick::gallery {

// The fractions are whole 8-bit steps: 0.6549 * 255 = 167, so the brand colour is (167, 44, 94)
// and the second colour (217, 106, 150).
CorvaloBrand sampleBrand()
{
    return {QStringLiteral("Pennwick"),
            QColor::fromRgbF(0.6549019607843137f, 0.17254901960784313f, 0.3686274509803922f),
            CorvaloBrand::Connection::offline,
            QColor::fromRgbF(0.8509803921568627f, 0.41568627450980394f, 0.5882352941176471f),
            std::nullopt};
}

// Complements sampleBrand: a light colour that needs dark text, an online connection, and the two
// optional colours the other way round, the first empty and the second set. Between them the
// brands exercise both cases of each.
CorvaloBrand lightSampleBrand()
{
    return {QStringLiteral("Corvalo Light"), QColor(250, 214, 92), CorvaloBrand::Connection::online, std::nullopt,
            QColor(160, 110, 0)};
}

namespace {
// Returned inside a PreferencesLayout, which supplies the title and the frame, so the content
// itself has no margins.
QWidget* preferencesPage()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft);
    auto* size = new QComboBox;
    size->addItems({QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large")});
    size->setCurrentIndex(1);
    // The radius is given per control, as the ring has to follow the shape it surrounds.
    setFocusRing(size, FocusRingShape::rounded(6));
    auto* start = new QCheckBox(actionText(QStringLiteral("Open notes & folders at login")));
    setFocusRing(start, FocusRingShape::rounded(4));
    form->addRow(plainLabel(QStringLiteral("Note Text")), size);
    // The empty label keeps the checkbox in the field column, in line with the combo box; a row
    // without a label would span both columns.
    form->addRow(plainLabel(QString()), start);
    column->addLayout(form);
    column->addWidget(new PrivacyLine(sampleBrand()));
    return new PreferencesLayout(sampleBrand(), QStringLiteral("Preferences"), content);
}

// Shows the wording for each connection case under a label that names it, and then one line under
// tight conditions.
QWidget* privacyLines()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    auto offline = sampleBrand();
    auto online = lightSampleBrand();
    // The second argument answers whether there is a network. Passing a fixed answer makes both
    // wordings appear on any computer, whatever its real state, so the pictures do not vary
    // between machines.
    const PrivacyWording withNetwork = privacyWording(offline, [] { return true; });
    const PrivacyWording withoutNetwork = privacyWording(offline, [] { return false; });
    column->addWidget(plainLabel(QStringLiteral("Online brand")));
    column->addWidget(new PrivacyLine(privacyWording(online).text, privacyWording(online).symbol));
    column->addWidget(plainLabel(QStringLiteral("Offline brand, network available")));
    column->addWidget(new PrivacyLine(withNetwork.text, withNetwork.symbol));
    column->addWidget(plainLabel(QStringLiteral("Offline brand, sandbox without network")));
    column->addWidget(new PrivacyLine(withoutNetwork.text, withoutNetwork.symbol));
    column->addWidget(plainLabel(QStringLiteral("Narrow, in a larger font")));
    auto* narrow = new PrivacyLine(withoutNetwork.text, withoutNetwork.symbol);
    // Scales from the line's own font, so the test stays relative to the user's setting: 10 points
    // become 14. Together with the width of 180 this leaves little room for the text.
    QFont larger = narrow->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.4);
    narrow->setFont(larger);
    narrow->setFixedWidth(180);
    column->addWidget(narrow);
    column->addStretch(1);
    return page;
}
} // namespace

// The list is built on the first call and stays until the program ends, so references and pointers
// into it remain valid. Names must be unique, as they become file names and findSurface stops at
// the first match. The scheme is added to them: "brand" gives "brand-light.png" and "brand-light"
// gives "brand-light-light.png", so those two do not collide.
const std::vector<Surface>& surfaces()
{
    static const std::vector<Surface> all{
        {QStringLiteral("preferences"), QStringLiteral("Preferences page"), preferencesPage},
        {QStringLiteral("privacy-lines"), QStringLiteral("Privacy lines"), privacyLines},
        {QStringLiteral("symbols"), QStringLiteral("Symbols"), [] { return new SymbolSheet; }},
        {QStringLiteral("brand"), QStringLiteral("Brand values"), [] { return new BrandSheet(sampleBrand()); }},
        {QStringLiteral("brand-light"), QStringLiteral("Brand values (light brand)"),
         [] { return new BrandSheet(lightSampleBrand()); }},
        {QStringLiteral("notices"), QStringLiteral("Notices"), noticesPage},
        {QStringLiteral("panes"), QStringLiteral("Preference panes (wide)"), panesPage},
        {QStringLiteral("control-rows"), QStringLiteral("Control rows"), controlRowsPage},
        {QStringLiteral("welcome-page"), QStringLiteral("Welcome page"), welcomePage},
        {QStringLiteral("welcome-steps"), QStringLiteral("Welcome steps"), [] { return welcomeSteps(1); }},
        {QStringLiteral("welcome-step-2"), QStringLiteral("Welcome steps (step 2)"), [] { return welcomeSteps(2); }},
        {QStringLiteral("welcome-step-3"), QStringLiteral("Welcome steps (step 3)"), [] { return welcomeSteps(3); }},
        {QStringLiteral("welcome-steps-short"), QStringLiteral("Welcome steps (short screen)"), welcomeStepsShort},
        {QStringLiteral("update-card"), QStringLiteral("Update card"), updateCardPage},
        {QStringLiteral("panel-rows"), QStringLiteral("Panel rows"), panelRowsPage},
        {QStringLiteral("action-rows"), QStringLiteral("Action rows and key caps"), actionRowsPage},
        {QStringLiteral("panel-status"), QStringLiteral("Panel (status)"), statusPanel},
        {QStringLiteral("panel-colour"), QStringLiteral("Panel (colour)"), colourPanel},
    };
    return all;
}

// Compares the whole name, case included, and returns null when none matches, so callers must test
// the result. The pointer belongs to the list and must not be deleted.
const Surface* findSurface(const QString& name)
{
    for (const Surface& s : surfaces())
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace pennwick::gallery
