/*
 * Wraps the shared today label, in the subheadline font, as a widget with one accessible name.
 */
#include "app/views/browsing-views/TodayMark.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/TodayTexts.h"
#include "app/views/browsing-views/TodayLabels.h"

#include <QHBoxLayout>

namespace pennwick {

TodayMark::TodayMark(TextSize size, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TodayLabels::today(RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::subheadline)), this));
    setAccessibleName(TodayTexts::markDescription());
    // Runs after the label is added, as it names the children that exist now; the search is
    // recursive, so the row, icon and word all answer alike.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAccessibleName(TodayTexts::markDescription());
}

}  // namespace pennwick

#include "moc_TodayMark.cpp"
