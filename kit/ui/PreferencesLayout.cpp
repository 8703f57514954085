/*
 * Stacks a header and the page's content in one fixed-width column, which the chrome then frames
 * as its single content widget.
 */
#include "kit/ui/PreferencesLayout.h"

#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PreferencesHeader.h"

#include <QVBoxLayout>

namespace pennwick {

namespace {

QWidget* pageColumn(QWidget* header, QWidget* content)
{
    auto* column = new QWidget;
    // 496 is the page's 560 less the chrome's margin of 32 on each side.
    column->setFixedWidth(PreferencesLayout::kContentWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(PreferencesLayout::kSpacing);
    stack->addWidget(header);
    stack->addWidget(content, 0, Qt::AlignLeft);
    return column;
}

}  // namespace

// The header is created inside the base class's argument, before members exist, so header_ is
// found afterwards among the column's direct children.
PreferencesLayout::PreferencesLayout(CorvaloBrand brand, const QString& title, QWidget* content, QWidget* parent)
    : PreferencesChrome(std::move(brand), kWidth, pageColumn(new PreferencesHeader(title, true), content), parent)
    , header_(PreferencesChrome::content()->findChild<PreferencesHeader*>(QString(), Qt::FindDirectChildrenOnly))
    , pageContent_(content)
{
}

}  // namespace pennwick
