/*
 * Builds one row with a state symbol on the left and the text column on the right. The state
 * decides at construction which optional parts exist, and applyScheme then colours them, both at
 * the end of the constructor and after a palette or font change.
 */
#include "kit/ui/WelcomeStepRow.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"
#include "kit/ui/WelcomeStepRows.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

namespace {

// Dims a detail's text, and the text of every label inside it.
void dimDetail(QWidget* detail, ColorScheme scheme)
{
    // Editing a copy of the current palette changes the text colour alone and leaves the other
    // roles as they were.
    QPalette palette = detail->palette();
    palette.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
    detail->setPalette(palette);
}

}  // namespace

WelcomeStepRow::WelcomeStepRow(WelcomeStepState state, const CorvaloBrand& brand,
                               const std::optional<QString>& celebration, std::optional<WelcomeStepsButton> action,
                               QWidget* detail, QWidget* parent)
    : QWidget(parent)
    , state_(state)
    , symbol_(new SymbolView(welcomeStepSymbol(state)))
    , detail_(detail)
{
    setFont(kitFont(CorvaloFont::support, font()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    if (state == WelcomeStepState::done && celebration) {
        celebration_ = wrappingLabel(*celebration);
        QFont bold = textStyleFont(TextStyle::title3, font());
        bold.setWeight(QFont::DemiBold);
        celebration_->setFont(bold);
        column->addWidget(celebration_);
    }
    // Must precede applyScheme, which fits the symbol to this font. The detail is used without a
    // test, so it must not be null.
    detail_->setFont(kitFont(CorvaloFont::support, font()));
    column->addWidget(detail_);
    if (state != WelcomeStepState::done && action) {
        button_ = new WelcomeButton(std::move(*action), brand, false);
        column->addSpacing(4);
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    applyScheme();
}

void WelcomeStepRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    symbol_->setColor(welcomeStepColor(state_, scheme));
    symbol_->fitToFirstLine(detail_->font());
    if (celebration_)
        setTextColor(celebration_, PrivacyGreen::color(scheme));
    dimDetail(detail_, scheme);
}

void WelcomeStepRow::changeEvent(QEvent* event)
{
    // A font change counts too, because the symbol's fit depends on the detail's font.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
