#include "kit/ui/BrandBackground.h"

#include <QLinearGradient>
#include <QPainter>

namespace pennwick {

std::array<Rgb, 3> BrandBackgroundRecipe::stops(bool dark, const Rgb& brand)
{
    const Rgb base = dark ? darkBase : lightBase;
    const double tint = dark ? darkTint : lightTint;
    auto mixed = [&](double fraction) {
        return Rgb{base.red + fraction * (brand.red - base.red),
                   base.green + fraction * (brand.green - base.green),
                   base.blue + fraction * (brand.blue - base.blue)};
    };
    // The middle stop multiplies in the other order, as the recipe writes it, so the
    // numbers come out bit for bit the same.
    const Rgb middle{base.red + (brand.red - base.red) * (tint * 0.5),
                     base.green + (brand.green - base.green) * (tint * 0.5),
                     base.blue + (brand.blue - base.blue) * (tint * 0.5)};
    return {mixed(tint), middle, base};
}

Rgb rgbOf(const QColor& color)
{
    // From the stored 16-bit components in double precision: a colour made of 8-bit
    // components n gives n/255 exactly, where the float components would be off.
    const QRgba64 srgb = color.toRgb().rgba64();
    return {srgb.red() / 65535.0, srgb.green() / 65535.0, srgb.blue() / 65535.0};
}

void paintBrandBackground(QPainter& painter, const QRectF& frame, const QColor& brand, ColorScheme scheme)
{
    const auto stops = BrandBackgroundRecipe::stops(scheme == ColorScheme::dark, rgbOf(brand));
    QLinearGradient gradient(frame.topLeft(), frame.bottomRight());
    gradient.setColorAt(0, colorFromRgb(stops[0]));
    gradient.setColorAt(0.5, colorFromRgb(stops[1]));
    gradient.setColorAt(1, colorFromRgb(stops[2]));
    painter.fillRect(frame, gradient);
}

BrandBackground::BrandBackground(QColor brand, QWidget* parent)
    : QWidget(parent)
    , brand_(brand)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BrandBackground::setBrand(QColor brand)
{
    brand_ = brand;
    update();
}

void BrandBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBrandBackground(painter, rect(), brand_, colorScheme(this));
}

} // namespace pennwick
