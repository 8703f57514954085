/*
 * Measures and draws the marks at the end of a note's title line. A caller takes `width` off the
 * room for the title, then `paint` works leftwards from the right edge; both use the same font and
 * the same `todayWidth`, so what is reserved is what gets drawn.
 */
#include "app/views/browsing-views/TitleMarks.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/models/browsing/TodayTexts.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pennwick {

namespace {

QFont markFont(TextSize size)
{
    return RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline));
}

double todayWidth(TextSize size)
{
    // The calendar's square is as wide as the text is high: a height of 16 and a word 34 wide make
    // 16 + 3 + 34 = 53.
    const QFontMetricsF metrics(markFont(size));
    return metrics.height() + 3 + metrics.horizontalAdvance(TodayTexts::today());
}

}  // namespace

double TitleMarks::width(bool isToday, NoteColor color, TextSize size)
{
    double total = 0;
    if (isToday)
        total += todayWidth(size);
    if (color != NoteColor::none)
        total += (total > 0 ? gap : 0) + dotSide;
    // The last gap keeps the title off the marks: a dot alone takes 8 + 6 = 14.
    return total > 0 ? total + gap : 0;
}

void TitleMarks::paint(QPainter& painter, double right, double baseline, bool isToday, NoteColor color, TextSize size,
                       const QColor& accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = markFont(size);
    const QFontMetricsF metrics(font);
    double x = right;
    if (const std::optional<QColor> dot = NoteColorLooks::color(color)) {
        x -= dotSide;
        // Centred on the middle of the small letters.
        const double middle = baseline - metrics.xHeight() / 2;
        // Without a pen the dot stays exactly `dotSide` wide.
        painter.setPen(Qt::NoPen);
        painter.setBrush(*dot);
        painter.drawEllipse(QRectF(x, middle - dotSide / 2, dotSide, dotSide));
        x -= gap;
    }
    if (isToday) {
        x -= todayWidth(size);
        const double side = metrics.height();
        const double top = baseline - metrics.ascent();
        paintSymbol(painter, u"calendar", QRectF(x, top, side, side).adjusted(1, 1, -1, -1), accent);
        painter.setFont(font);
        painter.setPen(accent);
        painter.drawText(QPointF(x + side + 3, baseline), TodayTexts::today());
    }
    painter.restore();
}

}  // namespace pennwick
