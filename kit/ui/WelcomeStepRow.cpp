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
    QPalette palette = detail->palette();
    palette.setColor(QPalette::WindowText, BrandPalette::secondary(scheme));
    detail->setPalette(palette);
}

}  // namespace

WelcomeStepRow::WelcomeStepRow(WelcomeStepState state, const CorvaloBrand& brand,
                               const std::optional<QString>& celebration, std::optional<WelcomeStepsButton> action,
                               QWidget* detail, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_symbol(new SymbolView(welcomeStepSymbol(state)))
    , m_detail(detail)
{
    setFont(kitFont(CorvaloFont::support, font()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    if (state == WelcomeStepState::done && celebration) {
        m_celebration = wrappingLabel(*celebration);
        QFont bold = textStyleFont(TextStyle::title3, font());
        bold.setWeight(QFont::DemiBold);
        m_celebration->setFont(bold);
        column->addWidget(m_celebration);
    }
    m_detail->setFont(kitFont(CorvaloFont::support, font()));
    column->addWidget(m_detail);
    if (state != WelcomeStepState::done && action) {
        m_button = new WelcomeButton(std::move(*action), brand, false);
        column->addSpacing(4);
        column->addWidget(m_button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    applyScheme();
}

void WelcomeStepRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_symbol->setColor(welcomeStepColor(m_state, scheme));
    m_symbol->fitToFirstLine(m_detail->font());
    if (m_celebration)
        setTextColor(m_celebration, PrivacyGreen::color(scheme));
    dimDetail(m_detail, scheme);
}

void WelcomeStepRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
