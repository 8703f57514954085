/*
 * Breaks a note's title and excerpt into lines for a given width, adds up the height they need,
 * and draws the finished tile. The lines from layOut feed both height and paint, so text shaped
 * for measuring can be handed back for drawing. height and paint step down the card separately
 * with the same gaps and fonts: a change to the spacing in one must be made in the other, or the
 * content no longer fits the measured tile. The card refers to its note entry without owning it,
 * so the entry must outlive the card.
 */
#include "app/views/browsing-views/NoteCard.h"

#include "app/views/browsing-views/ClampedText.h"
#include "app/views/browsing-views/NotePlace.h"
#include "app/views/browsing-views/TitleMarks.h"
#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteLooks.h"
#include "core/text/Text.h"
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

// A preview that is not text yields the wording from NoteTexts instead. Empty text becomes
// nullopt, so layOut leaves the excerpt without lines and the card spends no gap on it.
std::optional<QString> NoteCard::excerpt(const NoteEntry& entry)
{
    if (!entry.preview.isText())
        return NoteTexts::previewText(entry);
    // The note's own text keeps its lines on a card.
    QString text = entry.preview.excerpt();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

NoteCard::Lines NoteCard::layOut(double width) const
{
    // Padding comes off both sides: a width of 240 leaves 216, and anything under 24 gives 0
    // rather than a negative width.
    const double inner = std::max(0.0, width - 2 * padding);
    const double marks = TitleMarks::width(isToday, note.color, size);
    Lines lines;
    lines.width = width;
    // Only the title gives up room for the marks, which paint draws at its right end; the excerpt
    // below uses the full inner width.
    lines.title = ClampedText {text::shownName(note.path.title()), RoleFonts::systemFont(size, FontRole::headline),
                               titleLines, 0}
                      .layOut(inner - marks);
    if (const std::optional<QString> text = excerpt(note))
        lines.excerpt = ClampedText{*text, RoleFonts::systemFont(size, FontRole::subheadline), excerptLines, 0}.layOut(inner);
    return lines;
}

double NoteCard::height(double width) const
{
    return height(layOut(width));
}

double NoteCard::height(const Lines& lines) const
{
    const QFont headline = RoleFonts::systemFont(size, FontRole::headline);
    const QFont subheadline = RoleFonts::systemFont(size, FontRole::subheadline);
    double total = padding;
    // A title without lines still takes up one, as it does in paint.
    total += std::max(1, lines.title.count()) * QFontMetricsF(headline).lineSpacing();
    if (lines.excerpt.count() > 0)
        total += lineGap + lines.excerpt.height();
    // The date line is always counted: with one title line, no excerpt and no place, the height is
    // 12 + title line + 8 + date line + 12.
    total += groupGap + QFontMetricsF(subheadline).lineSpacing();
    if (place)
        total += lineGap + NotePlace::height(size);
    return total + padding;
}

void NoteCard::paint(QPainter& painter, const QRectF& rect, const QPalette& palette, Instant now,
                     const Lines* lines, Below below) const
{
    // Declared outside the branch because `lines` may point into it until the end of the function.
    std::optional<Lines> own;
    // Lines broken for another width would wrap wrongly here, so they are laid out again.
    if (!lines || lines->width != rect.width())
        lines = &own.emplace(layOut(rect.width()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(palette);
    const TintAppearance appearance = scheme == ColorScheme::dark ? TintAppearance::dark : TintAppearance::light;
    QColor fill = NoteColorLooks::tint(TintPlace::card, appearance, note.color).value_or(QColor());
    if (!fill.isValid()) {
        // A quiet fill a little off the window's own colour, as tiles without a colour have.
        fill = palette.color(QPalette::Text);
        fill.setAlphaF(scheme == ColorScheme::dark ? 0.08 : 0.05);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // On a clear picture the fill is copied rather than blended, which gives the same
    // pixels: Qt blends a fill as tall as a card in parts on its worker threads and waits
    // for them, and on a busy machine that wait took most of a scrolled page's time.
    if (below == Below::clear)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius);
    // Text has to blend with the tile; in Source mode its soft edges would replace the fill
    // beneath them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    const QColor primary = palette.color(QPalette::Text);
    const QColor secondary = palette.color(QPalette::PlaceholderText);
    const QFont headline = RoleFonts::systemFont(size, FontRole::headline);
    const QFont subheadline = RoleFonts::systemFont(size, FontRole::subheadline);
    const double left = rect.left() + padding;
    const double inner = std::max(0.0, rect.width() - 2 * padding);
    double y = rect.top() + padding;

    lines->title.paint(painter, QPointF(left, y), primary);
    TitleMarks::paint(painter, left + inner, y + QFontMetricsF(headline).ascent(), isToday, note.color, size,
                      palette.color(QPalette::Highlight));
    y += std::max(1, lines->title.count()) * QFontMetricsF(headline).lineSpacing();

    if (lines->excerpt.count() > 0) {
        y += lineGap;
        lines->excerpt.paint(painter, QPointF(left, y), note.preview.isText() ? primary : secondary);
        y += lines->excerpt.height();
    }

    y += groupGap;
    const QFontMetricsF sub(subheadline);
    painter.setFont(subheadline);
    painter.setPen(secondary);
    // drawText places the baseline, so the ascent is added to the line's top.
    painter.drawText(QPointF(left, y + sub.ascent()),
                     sub.elidedText(NoteTexts::dateText(note, now), Qt::ElideRight, inner));
    y += sub.lineSpacing();
    if (place)
        NotePlace::paint(painter, QRectF(left, y + lineGap, inner, NotePlace::height(size)), *place, size, secondary);
    painter.restore();
}

}  // namespace pennwick
