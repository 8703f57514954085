/*
 * Measures and draws one note as a tile, from top to bottom: title with its marks, excerpt if
 * there is one, date, and the place if it is set. height and paint walk the same stack with the
 * same fonts, gaps and line limits, so a change to one has to be made in the other or the content
 * no longer fits the tile. paint takes its rectangle as given and does not compare it with height.
 */
#include "app/browsing-views/NoteCard.h"

#include "app/browsing-views/ClampedText.h"
#include "app/browsing-views/NotePlace.h"
#include "app/browsing-views/TitleMarks.h"
#include "app/browsing/FontRoles.h"
#include "app/browsing/NoteLooks.h"
#include "kit/ui/ColorScheme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace pennwick {

namespace {

constexpr int titleLines = 2;
constexpr int excerptLines = 8;
constexpr double groupGap = 8;
constexpr double lineGap = 4;


}  // namespace

std::optional<QString> NoteCard::excerpt(const NoteEntry& entry)
{
    if (!entry.preview.isText())
        return NoteTexts::previewText(entry);
    // The note's own text keeps its lines on a card.
    if (entry.preview.excerpt().isEmpty())
        return std::nullopt;
    return entry.preview.excerpt();
}

double NoteCard::height(double width) const
{
    // A width below the two paddings gives 0 here instead of a negative width.
    const double inner = std::max(0.0, width - 2 * padding);
    const QFont headline = RoleFonts::systemFont(size, FontRole::headline);
    const QFont subheadline = RoleFonts::systemFont(size, FontRole::subheadline);
    const double marks = TitleMarks::width(isToday, note.color, size);
    double total = padding;
    // lineCount is 0 for an empty title, but one line is kept so that the marks beside it still
    // have their room.
    total += std::max(1, ClampedText{note.path.title(), headline, titleLines, 0}.lineCount(inner - marks))
        * QFontMetricsF(headline).lineSpacing();
    if (const std::optional<QString> text = excerpt(note))
        total += lineGap + ClampedText{*text, subheadline, excerptLines, 0}.height(inner);
    total += groupGap + QFontMetricsF(subheadline).lineSpacing();
    if (place)
        total += lineGap + NotePlace::height(size);
    return total + padding;
}

void NoteCard::paint(QPainter& painter, const QRectF& rect, const QPalette& palette, Instant now) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(palette);
    const TintAppearance appearance = scheme == ColorScheme::dark ? TintAppearance::dark : TintAppearance::light;
    // A default QColor is invalid, so a missing tint falls into the branch below.
    QColor fill = NoteColorLooks::tint(TintPlace::card, appearance, note.color).value_or(QColor());
    if (!fill.isValid()) {
        // A quiet fill a little off the window's own colour, as tiles without a colour have.
        fill = palette.color(QPalette::Text);
        fill.setAlphaF(scheme == ColorScheme::dark ? 0.08 : 0.05);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);

    const QColor primary = palette.color(QPalette::Text);
    const QColor secondary = palette.color(QPalette::PlaceholderText);
    const QFont headline = RoleFonts::systemFont(size, FontRole::headline);
    const QFont subheadline = RoleFonts::systemFont(size, FontRole::subheadline);
    const double left = rect.left() + padding;
    const double inner = std::max(0.0, rect.width() - 2 * padding);
    double y = rect.top() + padding;

    const double marks = TitleMarks::width(isToday, note.color, size);
    const ClampedText title{note.path.title(), headline, titleLines, 0};
    title.paint(painter, QPointF(left, y), inner - marks, primary);
    TitleMarks::paint(painter, left + inner, y + title.ascent(), isToday, note.color, size,
                      palette.color(QPalette::Highlight));
    // This has to advance by the same amount as height does for the title, including the one line
    // kept for an empty title.
    y += std::max(1, title.lineCount(inner - marks)) * QFontMetricsF(headline).lineSpacing();

    if (const std::optional<QString> text = excerpt(note)) {
        y += lineGap;
        const ClampedText body{*text, subheadline, excerptLines, 0};
        body.paint(painter, QPointF(left, y), inner, note.preview.isText() ? primary : secondary);
        y += body.height(inner);
    }

    y += groupGap;
    const QFontMetricsF sub(subheadline);
    painter.setFont(subheadline);
    painter.setPen(secondary);
    // drawText takes a point on the baseline, so the ascent is added to the top of the line.
    painter.drawText(QPointF(left, y + sub.ascent()),
                     sub.elidedText(NoteTexts::dateText(note, now), Qt::ElideRight, inner));
    y += sub.lineSpacing();
    // The place comes last, so y is not moved on after it.
    if (place)
        NotePlace::paint(painter, QRectF(left, y + lineGap, inner, NotePlace::height(size)), *place, size, secondary);
    painter.restore();
}

}  // namespace pennwick
