#pragma once

// The brand gradient behind kit pages: the brand colour mixed into a neutral base,
// fading from the top-leading corner to the bottom-trailing one.

#include "kit/ui/Brand.h"

#include <QWidget>

#include <array>

class QPainter;

namespace pennwick {

namespace BrandBackgroundRecipe {
inline constexpr double darkTint = 0.2;
inline constexpr double lightTint = 0.098;
inline constexpr Rgb darkBase{20.0 / 255, 20.0 / 255, 20.0 / 255};
inline constexpr Rgb lightBase{1, 1, 1};

// The colours at 0, 0.5 and 1 along the gradient.
std::array<Rgb, 3> stops(bool dark, const Rgb& brand);
} // namespace BrandBackgroundRecipe

// The sRGB components of a colour, exact for colours made of 8-bit components.
Rgb rgbOf(const QColor& color);

void paintBrandBackground(QPainter& painter, const QRectF& frame, const QColor& brand, ColorScheme scheme);

// Fills whatever frame it is given; put it behind a page's content.
class BrandBackground : public QWidget {
public:
    explicit BrandBackground(QColor brand, QWidget* parent = nullptr);

    void setBrand(QColor brand);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor brand_;
};

} // namespace pennwick
