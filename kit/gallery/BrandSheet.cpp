/*
 * Paints a brand as one fixed sheet: a sample line per font role on the left, colour swatches and
 * the brand gradient on the right. Everything is drawn in paintEvent from the stored brand and the
 * widget's current font, palette and colour scheme, so nothing is cached between repaints.
 * sizeHint and paintEvent share the same three layout constants, so the width asked for follows
 * the drawing.
 */
#include "kit/gallery/BrandSheet.h"

#include "kit/ui/BrandBackground.h"
#include "kit/ui/KitFont.h"

#include <QPainter>
#include <QPainterPath>

namespace pennwick::gallery {

namespace {
const char* roleName(CorvaloFont role)
{
    switch (role) {
    case CorvaloFont::title: return "title";
    case CorvaloFont::text: return "text";
    case CorvaloFont::textSemibold: return "textSemibold";
    case CorvaloFont::support: return "support";
    case CorvaloFont::supportSemibold: return "supportSemibold";
    case CorvaloFont::heading: return "heading";
    case CorvaloFont::welcomeTitle: return "welcomeTitle";
    case CorvaloFont::mark: return "mark";
    case CorvaloFont::detail: return "detail";
    case CorvaloFont::detailSemibold: return "detailSemibold";
    case CorvaloFont::keyCap: return "keyCap";
    case CorvaloFont::versionLine: return "versionLine";
    case CorvaloFont::footerSymbol: return "footerSymbol";
    case CorvaloFont::readout: return "readout";
    }
    // Reached only by a value outside the listed roles. Leaving out a default case lets the
    // compiler warn when a role is added to the enum but not here.
    return "";
}

constexpr int kMargin = 24;
constexpr int kRolesWidth = 420;
constexpr int kSwatch = 56;
} // namespace

BrandSheet::BrandSheet(CorvaloBrand brand, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
{
    setAutoFillBackground(true);
}

QSize BrandSheet::sizeHint() const
{
    // The width is 24 * 3 + 420 + 5 * 68 = 832. The height is a plain number, so more roles or
    // taller fonts need it raised by hand.
    return {kMargin * 3 + kRolesWidth + 5 * (kSwatch + 12), 460};
}

void BrandSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    const QColor ink = palette().color(QPalette::WindowText);

    int y = kMargin;
    for (CorvaloFont role : kAllFontRoles) {
        // The local font hides the member function of the same name, even in its own initialiser,
        // hence this->.
        const QFont font = kitFont(role, this->font());
        painter.setFont(font);
        painter.setPen(ink);
        const QFontMetrics metrics(font);
        // drawText places the baseline, so the ascent is added to y, which holds the top of the
        // line.
        painter.drawText(kMargin, y + metrics.ascent(),
                         QStringLiteral("%1 %2 pt 0123").arg(QString::fromLatin1(roleName(role)), QString::number(font.pointSizeF(), 'f', 1)));
        y += metrics.height() + 6;
    }

    const int left = kMargin * 2 + kRolesWidth;
    struct Swatch {
        const char* label;
        QColor color;
    };
    const Swatch swatches[] = {
        {"accent", brand_.accent(scheme)},
        {"privacy", PrivacyGreen::color(scheme)},
        {"attention", attentionColor(scheme)},
        {"secondary", BrandPalette::secondary(scheme)},
        {"focusRing", BrandPalette::focusRing(scheme)},
        {"faint", BrandPalette::faint(scheme)},
        {"cardFill", BrandPalette::cardFill(scheme)},
        {"brand", brand_.color},
    };
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    for (int i = 0; i < int(std::size(swatches)); ++i) {
        // Five swatches to a row: i = 7 gives column 2, row 1, so x = 468 + 2 * 68 = 604 and y =
        // 24 + 84 = 108.
        const QRect box(left + (i % 5) * (kSwatch + 12), kMargin + (i / 5) * (kSwatch + 28), kSwatch, kSwatch);
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        painter.fillPath(shape, swatches[i].color);
        painter.setPen(BrandPalette::faint(scheme));
        // No brush is set on the painter, so this strokes the outline and leaves the fill alone.
        painter.drawPath(shape);
        painter.setFont(small);
        painter.setPen(ink);
        painter.drawText(QRect(box.left() - 6, box.bottom() + 2, kSwatch + 12, 20), Qt::AlignHCenter,
                         QString::fromLatin1(swatches[i].label));
        // The sample shows text on the brand colour, so the "brand" entry must stay last in the
        // array.
        if (i == int(std::size(swatches)) - 1) {
            painter.setPen(contrastColor(brand_));
            painter.setFont(kitFont(CorvaloFont::textSemibold, font()));
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("Aa"));
        }
    }

    // Starts at y = 24 + 2 * 84 + 8 = 200, below two swatch rows; an eleventh swatch would run
    // into it. Taking off 12 drops the gap after the fifth column, so the right edges line up.
    const QRect gradient(left, kMargin + 2 * (kSwatch + 28) + 8, 5 * (kSwatch + 12) - 12, 200);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(gradient, 12, 12);
    painter.setClipPath(clip);
    paintBrandBackground(painter, gradient, brand_.color, scheme);
    painter.restore();
}

} // namespace pennwick::gallery
