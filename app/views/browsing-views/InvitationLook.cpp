/*
 * Measures and paints the invitation to start today's note: a heading beside a calendar symbol,
 * with a clamped text below. height and paint take their fonts and spacing from the same sources,
 * so a change to one needs the same change in the other, or the painting no longer fits the room
 * kept for it.
 */
#include "app/views/browsing-views/InvitationLook.h"

#include "app/views/browsing-views/ClampedText.h"
#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/TodayTexts.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pennwick {


double InvitationLook::height(TextSize size, std::optional<ExcerptLines> lines)
{
    const TodayTexts::InvitationLines room = TodayTexts::invitationLines(lines);
    // At least one line of the lower text is counted, even when no room is reserved.
    return QFontMetricsF(RoleFonts::systemFont(size, FontRole::headline)).height() + room.spacing
        + std::max(room.reserved, 1) * QFontMetricsF(RoleFonts::systemFont(size, FontRole::subheadline)).lineSpacing();
}

void InvitationLook::paint(QPainter& painter, QPointF topLeft, double width, TextSize size,
                           std::optional<ExcerptLines> lines, const QColor& accent, const QColor& secondary)
{
    const TodayTexts::InvitationLines room = TodayTexts::invitationLines(lines);
    const QFont headline = RoleFonts::systemFont(size, FontRole::headline);
    const QFontMetricsF head(headline);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The heading's height serves as the symbol's side and as the offset to the lower text.
    const double side = head.height();
    paintSymbol(painter, u"calendar", QRectF(topLeft.x(), topLeft.y(), side, side).adjusted(1, 1, -1, -1), accent);
    painter.setFont(headline);
    painter.setPen(accent);
    painter.drawText(QPointF(topLeft.x() + side + 4, topLeft.y() + head.ascent()), TodayTexts::today());
    const ClampedText start{TodayTexts::start(), RoleFonts::systemFont(size, FontRole::subheadline), room.limit, 0};
    start.paint(painter, QPointF(topLeft.x(), topLeft.y() + side + room.spacing), width, secondary);
    painter.restore();
}

}  // namespace pennwick
