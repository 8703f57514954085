/*
 * Works out the kit's colours from a brand and a light or dark scheme. An accent set for the
 * scheme replaces the brand colour in palettes, and the text upon it is black or white by computed
 * contrast. The BrandPalette colours are the scheme's primary, black or white, at fixed opacities.
 */
#include "kit/ui/Brand.h"

#include <QPalette>

#include <cmath>

namespace pennwick {

QColor CorvaloBrand::accent(ColorScheme scheme) const
{
    const std::optional<QColor>& chosen = scheme == ColorScheme::dark ? darkAccent : lightAccent;
    return chosen.value_or(color);
}

void applyAccent(QPalette& palette, const CorvaloBrand& brand, ColorScheme scheme)
{
    const QColor accent = brand.accent(scheme);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, accent);
        palette.setColor(group, QPalette::Link, accent);
    }
    // Without a group this sets all three. It follows the accent and not brand.color, since the
    // two may differ.
    palette.setColor(QPalette::HighlightedText, contrastColor(accent));
}

QColor colorFromRgb(const Rgb& rgb, double opacity)
{
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(opacity));
}

QColor PrivacyGreen::color(ColorScheme scheme)
{
    return colorFromRgb(scheme == ColorScheme::dark ? dark : light);
}

QColor attentionColor(ColorScheme scheme)
{
    if (scheme == ColorScheme::dark)
        return QColor(255, 159, 10); // the desktop's standard orange in dark mode
    return QColor(184, 80, 0);
}

namespace {
// Undoes the sRGB transfer curve, as luminance has to be summed from linear light.
float linearComponent(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
} // namespace

// Compares WCAG contrast ratios, (lighter + 0.05) / (darker + 0.05). Pure red has luminance
// 0.2126, so lw is 0.2626: about 5.25 against black and 4.0 against white, which gives black. The
// choice turns near a luminance of 0.18.
QColor contrastColor(const QColor& fill)
{
    const QColor srgb = fill.toRgb();
    const float r = linearComponent(srgb.redF());
    const float g = linearComponent(srgb.greenF());
    const float b = linearComponent(srgb.blueF());
    const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const double lw = double(luminance) + 0.05;
    const double againstBlack = lw / 0.05;
    const double againstWhite = 1.05 / lw;
    return againstBlack > againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

QColor contrastColor(const CorvaloBrand& brand)
{
    return contrastColor(brand.color);
}

namespace BrandPalette {
QColor primary(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(Qt::white) : QColor(Qt::black);
}

namespace {
QColor primaryAt(ColorScheme scheme, double opacity)
{
    QColor c = primary(scheme);
    c.setAlphaF(float(opacity));
    return c;
}
} // namespace

QColor secondary(ColorScheme scheme) { return primaryAt(scheme, secondaryOpacity); }
QColor focusRing(ColorScheme scheme) { return primaryAt(scheme, focusRingOpacity); }
QColor faint(ColorScheme scheme) { return primaryAt(scheme, faintOpacity); }
QColor cardFill(ColorScheme scheme) { return primaryAt(scheme, cardFillOpacity); }
} // namespace BrandPalette

} // namespace pennwick
