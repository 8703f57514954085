#include "kit/ui/PreferencesLayout.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/AppIcon.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/PlainText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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

namespace {
QWidget* pageColumn(QWidget* header, QWidget* content)
{
    auto* column = new QWidget;
    column->setFixedWidth(PreferencesLayout::kContentWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(PreferencesLayout::kSpacing);
    stack->addWidget(header);
    stack->addWidget(content, 0, Qt::AlignLeft);
    return column;
}
} // namespace

PreferencesLayout::PreferencesLayout(CorvaloBrand brand, const QString& title, QWidget* content, QWidget* parent)
    : PreferencesChrome(std::move(brand), kWidth, pageColumn(new PreferencesHeader(title, true), content), parent)
    , m_header(PreferencesChrome::content()->findChild<PreferencesHeader*>(QString(), Qt::FindDirectChildrenOnly))
    , m_pageContent(content)
{
}

} // namespace pennwick
