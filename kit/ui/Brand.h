#pragma once

// The brand of the product that uses the kit, and the kit's fixed colours.

#include "kit/ui/ColorScheme.h"

#include <QColor>
#include <QString>

#include <optional>

class QPalette;

namespace pennwick {

struct CorvaloBrand {
    // Whether the product presents itself as working with the network or without it.
    enum class Connection { offline, online };

    QString name;
    QColor color;
    Connection connection = Connection::offline;
    std::optional<QColor> darkAccent;
    std::optional<QColor> lightAccent;

    QColor accent(ColorScheme scheme) const;

    friend bool operator==(const CorvaloBrand&, const CorvaloBrand&) = default;
};

// Tints a palette with the brand: the accent goes into the highlight and link roles.
void applyAccent(QPalette& palette, const CorvaloBrand& brand, ColorScheme scheme);

struct Rgb {
    double red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

QColor colorFromRgb(const Rgb& rgb, double opacity = 1.0);

namespace PrivacyGreen {
inline constexpr Rgb light{0.09, 0.44, 0.18};
inline constexpr Rgb dark{0.19, 0.82, 0.35};
QColor color(ColorScheme scheme);
} // namespace PrivacyGreen

// Warnings and notices: the system orange in dark, a darker orange-brown in light.
QColor attentionColor(ColorScheme scheme);

// White or black, whichever reads better on a fill of the brand's colour.
QColor contrastColor(const CorvaloBrand& brand);
// The same rule over an sRGB colour; ties give white.
QColor contrastColor(const QColor& fill);

// The primary label colour at fixed opacities.
namespace BrandPalette {
inline constexpr double secondaryOpacity = 0.7;
inline constexpr double focusRingOpacity = 0.55;
inline constexpr double faintOpacity = 0.16;
inline constexpr double cardFillOpacity = 0.06;

QColor primary(ColorScheme scheme);
QColor secondary(ColorScheme scheme);
QColor focusRing(ColorScheme scheme);
QColor faint(ColorScheme scheme);
QColor cardFill(ColorScheme scheme);
} // namespace BrandPalette

} // namespace pennwick
