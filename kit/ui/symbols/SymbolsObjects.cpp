/*
 * Draws symbols of things, such as pages, folders, clouds and a lock, on the canvas passed in,
 * with y growing downwards in the 20-unit box. Helpers return the shapes that several symbols
 * share, and the drawing functions stroke, fill or cut with them. Where a piece stands in a gap,
 * the cut comes after what it clears and before what is drawn into it.
 */
#include "kit/ui/symbols/SymbolDrawings.h"

namespace pennwick::symbols {

QPainterPath pageOutline(const QRectF& page, qreal fold)
{
    // The fold cuts off the top right corner: a page from (4.5, 2.5) to (15.5, 17.5) with a fold
    // of 4 runs from (11.5, 2.5) to (15.5, 6.5) there. A fold of 0 leaves a plain rectangle.
    return SymbolCanvas::polyline({page.topLeft(),
                                   {page.right() - fold, page.top()},
                                   {page.right(), page.top() + fold},
                                   page.bottomRight(),
                                   page.bottomLeft()},
                                  true);
}

namespace {
void page(SymbolCanvas& c, const QRectF& rect, qreal fold)
{
    c.stroke(pageOutline(rect, fold));
    c.line({{rect.right() - fold, rect.top()},
            {rect.right() - fold, rect.top() + fold},
            {rect.right(), rect.top() + fold}},
           1.3);
}

QPainterPath folderShape(qreal dx, qreal dy)
{
    return SymbolCanvas::polyline({{2.5 + dx, 16 + dy},
                                   {2.5 + dx, 4 + dy},
                                   {7.6 + dx, 4 + dy},
                                   {9.3 + dx, 6.2 + dy},
                                   {17.5 + dx, 6.2 + dy},
                                   {17.5 + dx, 16 + dy}},
                                  true);
}

QPainterPath cloudShape()
{
    // Each puff joins the outline on its own, so no seams are left where they overlap.
    QPainterPath shape;
    // The radius is half the height of 5.7, so both ends are fully round.
    shape.addRoundedRect(QRectF(2.6, 10.4, 15.0, 5.7), 2.85, 2.85);
    shape = shape.united(SymbolCanvas::circle({7.0, 10.6}, 3.6));
    shape = shape.united(SymbolCanvas::circle({11.4, 8.6}, 4.6));
    return shape.united(SymbolCanvas::circle({14.6, 12.0}, 3.1));
}
} // namespace

void docText(SymbolCanvas& c)
{
    page(c, QRectF(4.5, 2.5, 11, 15), 4);
    c.line({{7.2, 9.6}, {12.8, 9.6}}, 1.2);
    c.line({{7.2, 12.1}, {12.8, 12.1}}, 1.2);
    c.line({{7.2, 14.6}, {10.8, 14.6}}, 1.2);
}

void docQuestionmark(SymbolCanvas& c)
{
    page(c, QRectF(4.5, 2.5, 11, 15), 4);
    c.stroke(questionMarkGlyph({10, 11.4}, 0.7), 1.4);
    c.dot({10, 14.6}, 0.9);
}

void docOnDoc(SymbolCanvas& c)
{
    const QRectF back(7.5, 2.2, 9.5, 12.2);
    const QRectF front(3.2, 5.6, 9.5, 12.2);
    c.stroke(pageOutline(back, 0));
    QPainterPath frontArea;
    // The front page's stroke reaches 0.8 beyond its rectangle, so clearing 1.8 leaves a gap of
    // 1.0 between it and the page behind.
    frontArea.addRect(front.adjusted(-1.8, -1.8, 1.8, 1.8));
    c.cut(frontArea);
    c.stroke(pageOutline(front, 0));
}

void folder(SymbolCanvas& c)
{
    c.stroke(folderShape(0, 0));
    c.line({{2.5, 8.6}, {17.5, 8.6}}, 1.3);
}

void folderBadgeQuestionmark(SymbolCanvas& c)
{
    // Shifted up and left by one unit to make room for the badge; the line below carries the same
    // shift, 8.6 becoming 7.6.
    c.stroke(folderShape(-1, -1));
    c.line({{1.5, 7.6}, {16.5, 7.6}}, 1.3);
    // Clears the folder's lower right corner, and must come before the question mark, which would
    // otherwise be cut away with it.
    c.cut(SymbolCanvas::circle({15.2, 14.6}, 5.0));
    c.stroke(questionMarkGlyph({15.2, 14.2}, 0.75), 1.4);
    c.dot({15.2, 17.6}, 0.9);
}

void trash(SymbolCanvas& c)
{
    c.line({{2.8, 5.2}, {17.2, 5.2}});
    c.line({{7.6, 5.2}, {7.6, 2.8}, {12.4, 2.8}, {12.4, 5.2}}, 1.4);
    // Left open at the top, where the lid's line at the same height of 5.2 closes it.
    c.stroke(SymbolCanvas::polyline({{4.6, 5.2}, {5.6, 17.6}, {14.4, 17.6}, {15.4, 5.2}}));
    c.line({{8.4, 8.2}, {8.6, 14.8}}, 1.2);
    c.line({{11.6, 8.2}, {11.4, 14.8}}, 1.2);
}

void trayFull(SymbolCanvas& c)
{
    c.stroke(SymbolCanvas::polyline({{2.5, 11}, {4.6, 4.5}, {15.4, 4.5}, {17.5, 11}, {17.5, 16.2}, {2.5, 16.2}}, true));
    // Starts and ends on the outline's corners at height 11, so the lip joins the sides without a
    // gap.
    c.line({{2.5, 11}, {6.8, 11}, {7.6, 13.2}, {12.4, 13.2}, {13.2, 11}, {17.5, 11}}, 1.3);
    c.line({{6.4, 7.1}, {13.6, 7.1}}, 1.2);
    c.line({{5.8, 9.1}, {14.2, 9.1}}, 1.2);
}

void photo(SymbolCanvas& c)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2.4, 3.8, 15.2, 12.4), 2.4, 2.4);
    c.stroke(frame);
    c.dot({13.2, 7.6}, 1.4);
    // The ends lie on the inner edge of the frame's stroke, 2.4 + 0.8 = 3.2 and 17.6 - 0.8 = 16.8,
    // so their round caps merge into it.
    c.line({{3.2, 14.6}, {7.6, 9.6}, {11.2, 13.4}, {13.2, 11.4}, {16.8, 15.0}}, 1.4);
}

void icloud(SymbolCanvas& c)
{
    c.outline(cloudShape());
}

void icloudAndArrowDown(SymbolCanvas& c)
{
    c.outline(cloudShape());
    QPainterPath gap;
    // Opens the cloud's lower edge around the arrow, which is drawn afterwards so that it stays
    // whole.
    gap.addRect(QRectF(7.4, 12.5, 5.2, 6));
    c.cut(gap);
    c.line({{10, 8.2}, {10, 17.6}}, 1.5);
    c.line({{7.6, 15.2}, {10, 17.6}, {12.4, 15.2}}, 1.5);
}

void lock(SymbolCanvas& c)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(4.4, 8.8, 11.2, 8.8), 2.0, 2.0);
    c.fill(body);
    QPainterPath shackle;
    // Both legs end at 9.0, just below the body's top at 8.8, so the shackle and the body become
    // one shape.
    shackle.moveTo(6.9, 9.0);
    shackle.lineTo(6.9, 6.4);
    // The arc's box is centred at height 6.4, so 180 degrees is the point just reached; the
    // negative sweep goes over the top to (13.1, 6.4).
    shackle.arcTo(QRectF(6.9, 3.3, 6.2, 6.2), 180, -180);
    shackle.lineTo(13.1, 9.0);
    c.stroke(shackle, 1.7);
}

void book(SymbolCanvas& c)
{
    QPainterPath left;
    left.moveTo(10, 5.2);
    left.cubicTo(7.8, 3.6, 4.8, 3.4, 2.4, 4.4);
    left.lineTo(2.4, 15.6);
    left.cubicTo(4.8, 14.6, 7.8, 14.8, 10, 16.4);
    // The left page mirrored about x = 10: 7.8 becomes 12.2 and 2.4 becomes 17.6. A change to one
    // side needs its match on the other.
    QPainterPath right;
    right.moveTo(10, 5.2);
    right.cubicTo(12.2, 3.6, 15.2, 3.4, 17.6, 4.4);
    right.lineTo(17.6, 15.6);
    right.cubicTo(15.2, 14.6, 12.2, 14.8, 10, 16.4);
    c.stroke(left, 1.4);
    c.stroke(right, 1.4);
    c.line({{10, 5.2}, {10, 16.4}}, 1.4);
}

void calendar(SymbolCanvas& c)
{
    QPainterPath frame;
    frame.addRoundedRect(QRectF(2.6, 3.4, 14.8, 14.0), 2.6, 2.6);
    c.stroke(frame, 1.4);
    QPainterPath band;
    band.addRect(QRectF(2, 2.8, 16, 4.4));
    // Keeping only the part of the band inside the frame gives the header the frame's rounded top
    // corners; it ends at 2.8 + 4.4 = 7.2.
    c.fill(frame.intersected(band));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            // The last row stops one short, which makes eleven days.
            if (row == 2 && col == 3)
                continue;
            // The columns run from 5.6 to 5.6 + 3 * 2.9 = 14.3 and the rows from 9.6 to 14.8,
            // clear of the header and the frame.
            c.dot({5.6 + col * 2.9, 9.6 + row * 2.6}, 0.75);
        }
}

} // namespace pennwick::symbols
