/*
 * Turns a text role into a font in two steps. The role table gives a text style and an optional
 * weight, and the style gives a size that is scaled by how far the base font is from 13 points.
 * Family and other traits come from the base font.
 */
#include "kit/ui/KitFont.h"

#include <QApplication>
#include <QWidget>

#include <optional>

namespace pennwick {

namespace {
struct RoleFont {
    CorvaloFont role;
    TextStyle style;
    std::optional<QFont::Weight> weight; // none: as the style gives it
};

constexpr std::array kRoleFonts{
    RoleFont{CorvaloFont::title, TextStyle::largeTitle, QFont::Bold},
    RoleFont{CorvaloFont::text, TextStyle::title2, QFont::Normal},
    RoleFont{CorvaloFont::textSemibold, TextStyle::title2, QFont::DemiBold},
    RoleFont{CorvaloFont::support, TextStyle::title3, QFont::Normal},
    RoleFont{CorvaloFont::supportSemibold, TextStyle::title3, QFont::DemiBold},
    RoleFont{CorvaloFont::heading, TextStyle::headline, std::nullopt},
    RoleFont{CorvaloFont::welcomeTitle, TextStyle::title2, QFont::Bold},
    RoleFont{CorvaloFont::mark, TextStyle::title2, QFont::Normal},
    RoleFont{CorvaloFont::detail, TextStyle::callout, QFont::Normal},
    RoleFont{CorvaloFont::detailSemibold, TextStyle::callout, QFont::DemiBold},
    RoleFont{CorvaloFont::keyCap, TextStyle::callout, QFont::DemiBold},
    RoleFont{CorvaloFont::versionLine, TextStyle::caption, QFont::Normal},
    RoleFont{CorvaloFont::footerSymbol, TextStyle::title3, QFont::Normal},
    // Digits in the desktop fonts are tabular by default, so a changing number keeps
    // its width; Qt 6.4 cannot ask for tabular figures explicitly.
    RoleFont{CorvaloFont::readout, TextStyle::title, QFont::DemiBold},
};
// A role added to the list of all roles without a row here stops the build.
static_assert(kRoleFonts.size() == kAllFontRoles.size());
} // namespace

double textStylePoints(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle: return 26;
    case TextStyle::title: return 22;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    case TextStyle::headline: return 13;
    case TextStyle::body: return 13;
    case TextStyle::callout: return 12;
    case TextStyle::subheadline: return 11;
    case TextStyle::caption: return 10;
    }
    return kBodyPointSize;
}

QFont textStyleFont(TextStyle style, const QFont& base, QFont::Weight weight)
{
    QFont font = textStyleFont(style, base);
    if (weight != QFont::Normal)
        font.setWeight(weight);
    return font;
}

QFont textStyleFont(TextStyle style, const QFont& base)
{
    QFont font = base;
    // A font sized in pixels reports a point size of -1; 13 then stands in for it.
    const double body = base.pointSizeF() > 0 ? base.pointSizeF() : kBodyPointSize;
    // With a 10-point base, title2 becomes 10 * 17 / 13, about 13.1 points; with a 13-point base
    // it is exactly 17.
    font.setPointSizeF(body * textStylePoints(style) / kBodyPointSize);
    if (style == TextStyle::headline)
        font.setWeight(QFont::Bold);
    return font;
}

QFont kitFont(CorvaloFont role, const QFont& base)
{
    for (const RoleFont& entry : kRoleFonts)
        if (entry.role == role) {
            QFont font = textStyleFont(entry.style, base);
            // The row's weight is set last and so wins over the style's; heading has none and
            // keeps the bold that headline sets.
            if (entry.weight)
                font.setWeight(*entry.weight);
            return font;
        }
    return base;
}

QFont kitFont(CorvaloFont role)
{
    return kitFont(role, QApplication::font());
}

void setKitFont(QWidget* widget, CorvaloFont role)
{
    // Starts from the application's font for this kind of widget, not the widget's current font,
    // so setting a role again does not scale an already scaled size.
    widget->setFont(kitFont(role, QApplication::font(widget)));
}

} // namespace pennwick
