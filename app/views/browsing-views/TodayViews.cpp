/*
 * Holds today's mark and the invitation to start today's note, both built from the same
 * calendar-and-word row. The mark uses it in the subheadline font and gives every part one
 * accessible name; the invitation uses it in the headline font above a start line of limited
 * height. Fonts and colours are settled in the constructors, so a new text size needs new widgets.
 */
#include "app/views/browsing-views/TodayViews.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/TodayTexts.h"
#include "kit/ui/symbols/Symbols.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Plain text is forced because a QLabel otherwise guesses the format and could render a text that
// looks like markup.
QLabel* plainLabel(const QString& text, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// "Today" after the calendar symbol, both in the accent colour, as tall as the text.
QWidget* todayLabel(const QFont& font, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    // The row's palette is already the one inherited from its parent here. Picture and word take
    // this colour as a fixed value, so they keep it when the palette changes.
    const QColor accent = row->palette().color(QPalette::Highlight);
    const int side = QFontMetrics(font).height();
    const qreal ratio = row->devicePixelRatioF();
    QPixmap pixmap(int(side * ratio), int(side * ratio));
    // Has to come before the painter is made: it lets the symbol be drawn in logical units while
    // filling every device pixel, 34 for a side of 17 at a ratio of 2.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, u"calendar", QRectF(0, 0, side, side), accent);
    // Painting ends before the label takes the pixmap, which must not be shared while a painter is
    // still active on it.
    painter.end();
    auto* icon = new QLabel(row);
    icon->setPixmap(pixmap);

    QLabel* title = plainLabel(TodayTexts::today(), font, row);
    QPalette tinted = title->palette();
    tinted.setColor(QPalette::WindowText, accent);
    title->setPalette(tinted);

    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch(1);
    return row;
}

}  // namespace

TodayMark::TodayMark(TextSize size, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(todayLabel(RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline)), this));
    setAccessibleName(TodayTexts::markDescription());
    // Reaches nested children too, so a reader landing on the icon or the word hears the mark's
    // name, not the part's own text. Children added after this loop would not be covered.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAccessibleName(TodayTexts::markDescription());
}

TodayInvitation::TodayInvitation(TextSize size, std::optional<ExcerptLines> lines, QWidget* parent) : QWidget(parent)
{
    const TodayTexts::InvitationLines room = TodayTexts::invitationLines(lines);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(room.spacing);
    layout->addWidget(todayLabel(RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::headline)), this));

    start_ = plainLabel(TodayTexts::start(),
                        RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline)), this);
    start_->setForegroundRole(QPalette::PlaceholderText);
    start_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    // Wrapping makes sense only with room for a second line; at a limit of 1 the text stays on one
    // line.
    start_->setWordWrap(room.limit > 1);
    const int lineHeight = QFontMetrics(start_->font()).lineSpacing();
    start_->setMaximumHeight(lineHeight * room.limit);
    // A reserve keeps the height when the text needs fewer lines; without one the label may shrink
    // to its text.
    if (room.reserved > 0)
        start_->setMinimumHeight(lineHeight * room.reserved);
    layout->addWidget(start_);
    layout->addStretch(1);

    setAccessibleName(TodayTexts::start());
    setAccessibleDescription({});
}

}  // namespace pennwick

#include "moc_TodayViews.cpp"
