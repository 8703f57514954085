/*
 * Stacks the given views from top to bottom with a left margin of 32, made of the symbol column's
 * 20 and the gap of 12.
 */
#include "kit/ui/WelcomeStepDetail.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"

#include <QVBoxLayout>

namespace pennwick {

WelcomeStepDetail::WelcomeStepDetail(int spacing, const std::vector<QWidget*>& content, QWidget* parent)
    : QWidget(parent)
{
    setFont(kitFont(CorvaloFont::support, font()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kIndent, 0, 0, kBottomPadding);
    column->setSpacing(spacing);
    for (QWidget* view : content)
        column->addWidget(view);
}

}  // namespace pennwick
