/*
 * Draws the symbols for tools and views, such as a gear, a pencil, arrows, a list and a grid, onto
 * a SymbolCanvas. Two shape helpers return paths that several symbols share. Symbols that lay one
 * shape over another first stroke the ground, then cut room out of it, and only then stroke the
 * upper shape, since a later cut would remove that too.
 */
#include "kit/ui/symbols/SymbolDrawings.h"

#include <QTransform>

namespace pennwick::symbols {

namespace {
QPainterPath pencilShape()
{
    // Pointing to the lower left, the ferrule near the upper right.
    return SymbolCanvas::polyline({{3.6, 16.4}, {4.6, 12.6}, {13.6, 3.6}, {16.4, 6.4}, {7.4, 15.4}}, true);
}

// The rectangle returned is closed; each caller opens the upper right corner itself by cutting an
// area that suits the shape it puts there.
QPainterPath squareWithOpenCorner()
{
    QPainterPath box;
    box.addRoundedRect(QRectF(2.8, 3.8, 13.4, 13.4), 3.2, 3.2);
    return box;
}
} // namespace

void gearshape(SymbolCanvas& c)
{
    QPainterPath gear = SymbolCanvas::circle({10, 10}, 6.0);
    QPainterPath tooth;
    // The tooth spans 4.3 to 8.3 from the centre and the disc has radius 6, so they overlap and
    // unite into one outline.
    tooth.addRoundedRect(QRectF(-1.5, -8.3, 3.0, 4.0), 0.6, 0.6);
    for (int i = 0; i < 8; ++i) {
        // A fresh transform for each tooth turns it about the origin first and then moves it to
        // (10, 10); eight steps of 45 degrees close the circle.
        QTransform t;
        t.translate(10, 10);
        t.rotate(i * 45.0);
        gear = gear.united(t.map(tooth));
    }
    c.outline(gear, 1.4);
    c.stroke(SymbolCanvas::circle({10, 10}, 2.4), 1.4);
}

void pencil(SymbolCanvas& c)
{
    c.stroke(pencilShape(), 1.4);
    c.line({{11.6, 5.6}, {14.4, 8.4}}, 1.3);
}

void squareAndPencil(SymbolCanvas& c)
{
    c.stroke(squareWithOpenCorner(), 1.5);
    QPainterPath corner;
    corner.addRect(QRectF(9.0, 1.0, 11.0, 10.0));
    c.cut(corner);
    QTransform t;
    // Scaling comes first, then the shift: the tip (3.6, 16.4) becomes about (7.0, 11.2), which
    // lies outside the corner cleared above.
    t.translate(4.2, -1.6);
    t.scale(0.78, 0.78);
    const QPainterPath shape = t.map(pencilShape());
    // Clears the pencil's own area as well, so that no ink beneath it shows inside its outline.
    c.cut(shape);
    c.stroke(shape, 1.3);
}

void arrowUpForwardApp(SymbolCanvas& c)
{
    c.stroke(squareWithOpenCorner(), 1.5);
    QPainterPath corner;
    corner.addRect(QRectF(10.2, 1.0, 10.0, 9.0));
    c.cut(corner);
    c.line({{8.6, 11.4}, {16.6, 3.4}}, 1.6);
    c.line({{11.2, 3.4}, {16.6, 3.4}, {16.6, 8.8}}, 1.6);
}

void arrowUpArrowDown(SymbolCanvas& c)
{
    c.line({{6.6, 16.6}, {6.6, 3.6}});
    c.line({{3.4, 6.8}, {6.6, 3.6}, {9.8, 6.8}});
    c.line({{13.4, 3.4}, {13.4, 16.4}});
    c.line({{10.2, 13.2}, {13.4, 16.4}, {16.6, 13.2}});
}

void listBullet(SymbolCanvas& c)
{
    for (qreal y : {5.0, 10.0, 15.0}) {
        c.dot({4.0, y}, 1.25);
        c.line({{7.6, y}, {17.2, y}});
    }
}

void squareGrid2x2(SymbolCanvas& c)
{
    // Cells cover 2.8 to 9.0 and 11.0 to 17.2, which leaves a gap of 2 and equal margins around
    // 10.
    for (qreal x : {2.8, 11.0})
        for (qreal y : {2.8, 11.0}) {
            QPainterPath cell;
            cell.addRoundedRect(QRectF(x, y, 6.2, 6.2), 1.6, 1.6);
            c.stroke(cell, 1.4);
        }
}

void characterCursorIbeam(SymbolCanvas& c)
{
    c.line({{2.4, 15.6}, {6.6, 4.4}, {10.8, 15.6}}, 1.5);
    c.line({{4.0, 11.6}, {9.2, 11.6}}, 1.4);
    c.line({{15.2, 3.8}, {15.2, 16.2}}, 1.4);
    c.line({{13.2, 3.8}, {17.2, 3.8}}, 1.4);
    c.line({{13.2, 16.2}, {17.2, 16.2}}, 1.4);
}

} // namespace pennwick::symbols
