/*
 * Draws the status symbols, such as circled marks, a clock, a crossed globe and a raised hand, as
 * vector shapes centred near (10, 10). Each function takes a SymbolCanvas and adds strokes, dots
 * and fills to it, many of them starting from the same ring. Order counts where a function cuts: a
 * cut takes ink away from what is already drawn, so the ground comes first and whatever must stay
 * visible in the gap comes last.
 */
#include "kit/ui/symbols/SymbolDrawings.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QTransform>

#include <cmath>
#include <numbers>

namespace pennwick::symbols {

namespace {
constexpr QPointF kCentre{10, 10};
constexpr qreal kRing = 8.0;

void ring(SymbolCanvas& c)
{
    c.stroke(SymbolCanvas::circle(kCentre, kRing));
}
} // namespace

// Gives only the hook, so the caller adds the dot. Points are offsets times the scale: with centre
// (10, 10.4) and scale 0.9 the lower end (0, 1.8) lands at (10, 12.02), above the dot that
// questionmarkCircle sets at 14.2.
QPainterPath questionMarkGlyph(QPointF centre, qreal scale)
{
    // Drawn around its own centre so it can sit in a circle, a page or a badge.
    auto at = [&](qreal x, qreal y) { return QPointF(centre.x() + x * scale, centre.y() + y * scale); };
    QPainterPath path;
    path.moveTo(at(-2.6, -2.2));
    path.cubicTo(at(-2.6, -5.0), at(2.6, -5.2), at(2.6, -2.2));
    path.cubicTo(at(2.6, -0.4), at(0, 0), at(0, 1.8));
    return path;
}

void circle(SymbolCanvas& c) { ring(c); }

void checkmark(SymbolCanvas& c)
{
    c.line({{4.5, 10.5}, {8.3, 14.5}, {15.5, 5.5}}, 1.9);
}

void checkmarkCircle(SymbolCanvas& c)
{
    ring(c);
    c.line({{6.4, 10.3}, {8.9, 12.9}, {13.6, 7.2}});
}

void checkmarkCircleFill(SymbolCanvas& c)
{
    // A stroked ring reaches half a line past its radius, so the disc grows by that half to match
    // its outer size.
    c.fill(SymbolCanvas::circle(kCentre, kRing + SymbolCanvas::kLine / 2));
    c.cutStroke(SymbolCanvas::polyline({{6.2, 10.3}, {8.9, 13.0}, {13.8, 7.1}}), 1.9);
}

void infoCircle(SymbolCanvas& c)
{
    ring(c);
    c.dot({10, 6.3}, 1.1);
    c.line({{10, 9.2}, {10, 14.0}}, 1.8);
}

void questionmarkCircle(SymbolCanvas& c)
{
    ring(c);
    c.stroke(questionMarkGlyph({10, 10.4}, 0.9), 1.7);
    c.dot({10, 14.2}, 1.05);
}

void exclamationmarkCircle(SymbolCanvas& c)
{
    ring(c);
    c.line({{10, 5.8}, {10, 11.0}}, 1.8);
    c.dot({10, 14.0}, 1.1);
}

void exclamationmarkTriangle(SymbolCanvas& c)
{
    c.stroke(SymbolCanvas::polyline({{10, 2.6}, {18.2, 16.8}, {1.8, 16.8}}, true));
    c.line({{10, 7.6}, {10, 11.6}}, 1.8);
    c.dot({10, 14.3}, 1.05);
}

void clock(SymbolCanvas& c)
{
    ring(c);
    c.line({{10, 5.2}, {10, 10}, {13.4, 12.1}});
}

void arrowDownCircle(SymbolCanvas& c)
{
    ring(c);
    c.line({{10, 5.4}, {10, 14.2}});
    c.line({{6.6, 10.9}, {10, 14.3}, {13.4, 10.9}});
}

void numberCircle(SymbolCanvas& c, int number)
{
    ring(c);
    const QString digits = QString::number(number);
    QFont font;
    font.setFamily(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPointSizeF(100);
    QPainterPath text;
    text.addText(0, 0, font, digits);
    // Fit the digits into the disc: taller for one digit, narrower as they get more.
    const QRectF box = text.boundingRect();
    // No outline means nothing to scale: leaving here keeps the bare ring and avoids dividing by a
    // zero width or height.
    if (box.isEmpty())
        return;
    // The tighter limit wins. A single digit 60 wide and 75 high gives min(9 / 75, 6 / 60) = 0.1,
    // so its width decides.
    const qreal maxWidth = digits.size() == 1 ? 6.0 : 10.5;
    const qreal scale = std::min(9.0 / box.height(), maxWidth / box.width());
    // Qt applies the step added last first: the box centre moves to the origin, is scaled there,
    // then goes to the ring's centre.
    QTransform t;
    t.translate(kCentre.x(), kCentre.y());
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    c.fill(t.map(text));
}

void networkSlash(SymbolCanvas& c)
{
    // A globe with a stroke through it.
    ring(c);
    QPainterPath meridian;
    meridian.addEllipse(kCentre, 3.4, kRing);
    c.stroke(meridian, 1.3);
    c.line({{2.2, 10}, {17.8, 10}}, 1.3);
    c.line({{3.6, 6}, {16.4, 6}}, 1.1);
    c.line({{3.6, 14}, {16.4, 14}}, 1.1);
    const QPainterPath slash = SymbolCanvas::polyline({{2.5, 2.5}, {17.5, 17.5}});
    // The cut is wider than the slash, which leaves a clear gap of (4.4 - 1.7) / 2 = 1.35 on each
    // side of it.
    c.cutStroke(slash, 4.4);
    c.stroke(slash, 1.7);
}

void handRaised(SymbolCanvas& c)
{
    QPainterPath shape;
    const struct { qreal x, top; } fingers[] = {{4.6, 5.0}, {7.3, 2.6}, {10.0, 3.0}, {12.7, 5.2}};
    // Every finger ends at y 11.5, below the palm's top at 8.5, so the union joins them without a
    // seam.
    for (const auto& f : fingers)
        shape.addRoundedRect(QRectF(f.x, f.top, 2.5, 11.5 - f.top), 1.25, 1.25);
    QPainterPath palm;
    palm.addRoundedRect(QRectF(4.6, 8.5, 10.6, 9.5), 4.2, 4.2);
    shape = shape.united(palm);
    QPainterPath thumb;
    // Built around the origin so that the rotation turns it about its base before it moves to the
    // palm's side.
    thumb.addRoundedRect(QRectF(-1.25, -4.8, 2.5, 6.0), 1.25, 1.25);
    QTransform t;
    t.translate(14.0, 12.8);
    t.rotate(38);
    shape = shape.united(t.map(thumb));
    c.outline(shape, 1.4);
}

void power(SymbolCanvas& c)
{
    QPainterPath arc;
    const QRectF box(kCentre.x() - 6.8, kCentre.y() - 6.0, 13.6, 13.6);
    // Open at the top, where the stem stands.
    arc.arcMoveTo(box, 125);
    // Qt counts angles anticlockwise from three o'clock: 125 + 290 = 415, which is 55, so the gap
    // runs from 55 to 125 degrees, centred on the top.
    arc.arcTo(box, 125, 290);
    c.stroke(arc, 1.8);
    c.line({{10, 2.4}, {10, 9.2}}, 1.8);
}

} // namespace pennwick::symbols
