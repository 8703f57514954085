/*
 * Builds the two-part invitation, the today label over a muted start line, whose height follows
 * the room `TodayTexts::invitationLines` grants for the given excerpt lines.
 */
#include "app/views/browsing-views/TodayInvitation.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/TodayTexts.h"
#include "app/views/browsing-views/TodayLabels.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

TodayInvitation::TodayInvitation(TextSize size, std::optional<ExcerptLines> lines, QWidget* parent) : QWidget(parent)
{
    const TodayTexts::InvitationLines room = TodayTexts::invitationLines(lines);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(room.spacing);
    layout->addWidget(TodayLabels::today(RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::headline)), this));

    start_ = TodayLabels::plain(TodayTexts::start(),
                        RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline)), this);
    // A palette role rather than a fixed colour, so the line follows later palette changes.
    start_->setForegroundRole(QPalette::PlaceholderText);
    start_->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    start_->setWordWrap(room.limit > 1);
    const int lineHeight = QFontMetrics(start_->font()).lineSpacing();
    // With a line spacing of 17 and a limit of 2 the label stops at 34; a reserve of 2 as well
    // would fix it there even for a short text.
    start_->setMaximumHeight(lineHeight * room.limit);
    if (room.reserved > 0)
        start_->setMinimumHeight(lineHeight * room.reserved);
    layout->addWidget(start_);
    // Takes up spare height, so both parts stay at the top.
    layout->addStretch(1);

    setAccessibleName(TodayTexts::start());
    setAccessibleDescription({});
}

}  // namespace pennwick

#include "moc_TodayInvitation.cpp"
