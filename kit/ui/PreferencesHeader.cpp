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
    , m_title(plainLabel(title, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(CorvaloMetrics::headerSpacing));
    if (showsIcon)
        row->addWidget(new AppIcon(CorvaloMetrics::headerIcon, this), 0, Qt::AlignVCenter);
    m_title->setFont(kitFont(CorvaloFont::title, font()));
    setAccessibleRole(m_title, AccessibleRole::heading);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    setMinimumHeight(kMinimumHeight);
}

}  // namespace pennwick
