/*
 * Sets the page title in a row, after the application's icon if one is asked for, and marks it as
 * a heading for assistive technology.
 */
#include "kit/ui/PreferencesHeader.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/AppIcon.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pennwick {

PreferencesHeader::PreferencesHeader(const QString& title, bool showsIcon, QWidget* parent)
    : QWidget(parent)
    , title_(plainLabel(title, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(CorvaloMetrics::headerSpacing));
    if (showsIcon)
        row->addWidget(new AppIcon(CorvaloMetrics::headerIcon, this), 0, Qt::AlignVCenter);
    title_->setFont(kitFont(CorvaloFont::title, font()));
    setAccessibleRole(title_, AccessibleRole::heading);
    row->addWidget(title_, 1, Qt::AlignVCenter);
    // Keeps the header 48 high even when there is no icon to give it that height.
    setMinimumHeight(kMinimumHeight);
}

}  // namespace pennwick
