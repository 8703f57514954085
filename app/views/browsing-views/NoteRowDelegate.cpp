/*
 * Measures and paints the rows of the note list: a note with its title, marks, date, excerpt and
 * folder, or an invitation where a row has no entry. setLook() fixes the fonts and the line count,
 * from which both the heights and the painting are worked out, so the two must use the same sums.
 * A paint of several rows is meant to stand between beginPaint() and endPaint(), which share one
 * reading of the clock among them. Backgrounds and dividers are drawn afresh each time, while a
 * note's text goes through DrawnOnce under a key of what it shows.
 */
#include "app/views/browsing-views/NoteRowDelegate.h"

#include "app/views/browsing-views/ClampedText.h"
#include "app/views/browsing-views/DrawnOnce.h"
#include "app/views/browsing-views/InvitationLook.h"
#include "app/views/browsing-views/NotePlace.h"
#include "app/views/browsing-views/TitleMarks.h"
#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/models/browsing/ShownNotes.h"
#include "core/text/Text.h"
#include "kit/ui/ColorScheme.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pennwick {

namespace {

constexpr double rowPadding = 4;  // above and below a row's content
constexpr double rowLineGap = 2;     // between the row's lines
constexpr double cornerRadius = 8;

Instant instantOf(const QDateTime& now)
{
    // A date and time that can't be turned into an Instant counts as second 0, so painting goes on
    // with a value.
    return Instant::fromDateTime(now).value_or(Instant::fromSeconds(0));
}

}  // namespace

NoteRowDelegate::NoteRowDelegate(NoteListRows& rows, QObject* parent) : QStyledItemDelegate(parent), rows_(rows)
{
    // Fills the two fonts from the starting size, so measuring works before anyone has called
    // setLook().
    setLook(size_, lines_);
}

// Reading the clock and finding the system's time zone cost a row more than telling its
// date did, and every row of a paint asked for both.
void NoteRowDelegate::beginPaint()
{
    moment_ = DateMoment{instantOf(rows_.shown().now()), QLocale(), QTimeZone::systemTimeZone()};
}

// From here on a row painted outside the pair reads the clock for itself, so a stale moment is
// never used for a later paint.
void NoteRowDelegate::endPaint() { moment_.reset(); }

// Row heights follow from these fields, so a view that keeps measured heights has to measure again
// after a change.
void NoteRowDelegate::setLook(TextSize size, ExcerptLines lines)
{
    size_ = size;
    lines_ = lines;
    headline_ = RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::headline));
    subheadline_ = RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline));
}

int NoteRowDelegate::dateLines() const
{
    // The date needs a line even when no excerpt is shown, so the count never falls below 1.
    return std::max(1, int(lines_));
}

double NoteRowDelegate::titleLineHeight() const
{
    // The taller of the two fonts decides, so the line has room for either.
    return std::max(QFontMetricsF(headline_).height(), QFontMetricsF(subheadline_).height());
}

double NoteRowDelegate::contentHeight(bool withPlace) const
{
    // With a title line of 18, two lines of 15 and no folder this gives 4 + 18 + 2 + 30 + 4 = 58;
    // a folder line of 15 adds 2 + 15 and makes 75. paintNote() walks down the same parts in the
    // same order, so a change here needs its match there.
    double height = rowPadding + titleLineHeight() + rowLineGap + dateLines() * QFontMetricsF(subheadline_).lineSpacing();
    if (withPlace)
        height += rowLineGap + NotePlace::height(size_);
    return height + rowPadding;
}

int NoteRowDelegate::rowHeight(bool placesShown) const
{
    return int(std::ceil(contentHeight(placesShown) + rowSpacing));
}

QSize NoteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The index is ignored: all rows get one height, the invitation and notes without a folder
    // included. NoteList counts on this when it goes on showing rows it placed earlier.
    return QSize(option.rect.width(), rowHeight(rows_.shown().showsPlaces()));
}

void NoteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const NoteListRows::Row& row = rows_.rowAt(index.row());
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Whether the row holds an entry picks the painting; a row without one is the invitation.
    if (row.entry)
        paintNote(*painter, option, index.row(), *row.entry, row.isToday, rows_.shown().place(row.entry->path), selected);
    else
        paintInvitation(*painter, option, selected);

    painter->restore();
}

namespace {

void paintBackground(QPainter& painter, const QRectF& rect, const QColor& fill)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The fill is drawn inside the row's edges, so neighbouring fills don't have to touch.
    painter.drawRoundedRect(rect.adjusted(NoteRowDelegate::sideInset, NoteRowDelegate::verticalInset,
                                          -NoteRowDelegate::sideInset, -NoteRowDelegate::verticalInset),
                            cornerRadius, cornerRadius);
}

QColor selectionFill(const QStyleOptionViewItem& option)
{
    const bool active = option.state.testFlag(QStyle::State_Active);
    // The active highlight is used even in an inactive window and thinned to 30 percent there, so
    // the hue stays the same when the window loses focus.
    QColor fill = option.palette.color(QPalette::Active, QPalette::Highlight);
    if (!active)
        fill.setAlphaF(0.3);
    return fill;
}

bool selectedAndActive(const QStyleOptionViewItem& option, bool selected)
{
    // Just the full-strength fill calls for the highlighted text colour; over the thinned one the
    // ordinary text colours are kept.
    return selected && option.state.testFlag(QStyle::State_Active);
}

}  // namespace

void NoteRowDelegate::paintNote(QPainter& painter, const QStyleOptionViewItem& option, int row, const NoteEntry& entry,
                                bool isToday, const std::optional<QString>& place, bool selected) const
{
    const QRectF rect(option.rect);
    const ColorScheme scheme = colorSchemeOf(option.palette);
    const TintAppearance appearance = scheme == ColorScheme::dark ? TintAppearance::dark : TintAppearance::light;
    const std::optional<QColor> tint = NoteColorLooks::tint(TintPlace::row, appearance, entry.color);

    // Selection wins over the note's tint, since one background is drawn at most.
    if (selected)
        paintBackground(painter, rect, selectionFill(option));
    else if (tint)
        paintBackground(painter, rect, *tint);

    // Coloured rows stand on their tint; the others are divided by a hairline.
    if (!tint && !selected) {
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        const int next = row + 1;
        // The line belongs to the border with the next row, so that row decides too: none is drawn
        // above a tinted or selected row, nor after the last one. The look of this row therefore
        // changes with its neighbour's colour and selection. The bounds check comes first because
        // rowAt() is asked for a row past this one.
        const bool nextTinted = next < rows_.rowCount() && rows_.rowAt(next).entry
            && rows_.rowAt(next).entry->color != NoteColor::none;
        // Without an item view as the option's widget there is no selection to ask, and the next
        // row counts as not selected.
        const bool nextSelected = view && view->selectionModel()
            && view->selectionModel()->isSelected(rows_.index(next));
        if (next < rows_.rowCount() && !nextTinted && !nextSelected) {
            QColor line = option.palette.color(QPalette::Text);
            line.setAlphaF(0.1);
            painter.setPen(QPen(line, 1));
            // A pen 1 wide centred half a unit below the edge covers one whole unit: with the
            // bottom at 60 the line fills 60 to 61, just under this row's rectangle.
            const double y = rect.bottom() + 0.5;
            painter.drawLine(QPointF(rect.left() + textInset, y), QPointF(rect.right() - textInset, y));
        }
    }

    const bool inverted = selectedAndActive(option, selected);
    const QColor primary = option.palette.color(inverted ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = option.palette.color(QPalette::PlaceholderText);
    if (inverted) {
        secondary = primary;
        secondary.setAlphaF(0.8);
    }
    const QColor accent = inverted ? primary : option.palette.color(QPalette::Highlight);

    // The row's text is drawn once for what it shows and copied after.
    const QString date = moment_ ? NoteTexts::dateText(entry, moment_->now, moment_->locale, moment_->zone)
                                 : NoteTexts::dateText(entry, instantOf(rows_.shown().now()));
    // The key must cover whatever alters the drawing below, or an old picture would be shown for a
    // changed note. The date is in it because its wording can change while the entry stays the
    // same. The fill isn't, being painted outside, so a selected row in an inactive window has the
    // same key as an unselected one.
    std::size_t key = DrawnOnce::mixed(entry.hash(), qHash(date));
    for (const std::size_t part : {std::size_t(isToday), std::size_t(inverted), std::size_t(size_), std::size_t(lines_),
                                   std::size_t(option.palette.cacheKey()), place ? qHash(*place) : 0})
        key = DrawnOnce::mixed(key, part);
    const auto* view = option.widget;
    // The scale of the view's screen, or of the paint device when the option names no widget.
    const qreal ratio = view ? view->devicePixelRatioF() : painter.device()->devicePixelRatioF();
    // Positions inside come from `area` and not from the row's rectangle, as the drawing may go to
    // another painter with another origin.
    DrawnOnce::paint(painter, rect, ratio, key, [&](QPainter& onto, const QRectF& area) {
        const double left = area.left() + textInset;
        const double width = std::max(0.0, area.width() - 2 * textInset);
        // The content is centred in the row. One without a folder, 58 high in a row of 76, starts
        // 9 below the top, and the padding puts its title line at 13.
        const double contentTop = area.top() + (area.height() - contentHeight(place.has_value())) / 2 + rowPadding;

        // The title line, title and marks sharing the first baseline.
        const QFontMetricsF titleMetrics(headline_);
        const double lineHeight = titleLineHeight();
        // The title is centred in its line before the ascent is added: a font 17 high with an
        // ascent of 13 in a line of 18 puts the baseline 13.5 below the top.
        const double baseline = contentTop + (lineHeight - titleMetrics.height()) / 2 + titleMetrics.ascent();
        // The marks' width is taken off the title's room first, so a long title is cut before it
        // runs into the marks at the right edge.
        const double marks = TitleMarks::width(isToday, entry.color, size_);
        onto.setFont(headline_);
        onto.setPen(primary);
        onto.drawText(QPointF(left, baseline), titleMetrics.elidedText(text::shownName(entry.path.title()),
                                                                       Qt::ElideRight, std::max(0.0, width - marks)));
        TitleMarks::paint(onto, left + width, baseline, isToday, entry.color, size_, accent);

        // The date, then the excerpt in the secondary colour.
        QString line = date;
        if (lines_ != ExcerptLines::none)
            line += QStringLiteral("  ") + NoteTexts::previewText(entry);
        // The last value is the length of the date within the joined text, so it has to be taken
        // from `date` and not from `line`; it tells where the excerpt's colour takes over.
        const ClampedText dateLine{line, subheadline_, dateLines(), int(date.size())};
        double y = contentTop + lineHeight + rowLineGap;
        dateLine.paint(onto, QPointF(left, y), width, secondary, primary);
        // Moves down by the full number of lines even when the excerpt is shorter, so the folder
        // line stands at the same height in rows that have one.
        y += dateLines() * QFontMetricsF(subheadline_).lineSpacing();

        if (place)
            NotePlace::paint(onto, QRectF(left, y + rowLineGap, width, NotePlace::height(size_)), *place, size_, secondary);
    });
}

void NoteRowDelegate::paintInvitation(QPainter& painter, const QStyleOptionViewItem& option, bool selected) const
{
    const QRectF rect(option.rect);
    if (selected)
        paintBackground(painter, rect, selectionFill(option));
    const bool inverted = selectedAndActive(option, selected);
    // On an active selection both colours become the highlighted text colour; otherwise the accent
    // is the highlight and the rest is secondary.
    const QColor accent = option.palette.color(inverted ? QPalette::HighlightedText : QPalette::Highlight);
    const QColor secondary = option.palette.color(inverted ? QPalette::HighlightedText : QPalette::PlaceholderText);

    const double left = rect.left() + textInset;
    const double width = std::max(0.0, rect.width() - 2 * textInset);
    // The invitation has its own height and is centred in the common row height: 50 high in a row
    // of 70 leaves 10 above and below.
    const double top = rect.top() + (rect.height() - InvitationLook::height(size_, lines_)) / 2;
    InvitationLook::paint(painter, QPointF(left, top), width, size_, lines_, accent, secondary);
}

}  // namespace pennwick

#include "moc_NoteRowDelegate.cpp"
