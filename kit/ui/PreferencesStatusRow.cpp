/*
 * Shows a status symbol beside a column of title, optional detail and optional action. The
 * constructor builds the widgets once and ends in applyScheme, which changeEvent runs again when
 * the palette or font changes. The status is kept as a member because the symbol's colour has to
 * be worked out anew for each scheme.
 */
#include "kit/ui/PreferencesStatusRow.h"

#include "kit/ui/Brand.h"
#include "kit/ui/ControlRows.h"
#include "kit/ui/KeyboardFocus.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

PreferencesStatusRow::PreferencesStatusRow(PreferencesStatus status, const QString& title,
                                           const std::optional<QString>& detail, QWidget* action, QWidget* parent)
    : QWidget(parent)
    , status_(status)
    , symbol_(new SymbolView(statusSymbol(status)))
    , title_(wrappingLabel(title))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The title is semibold only when a detail follows it; on its own it takes the plain support
    // font.
    title_->setFont(kitFont(detail ? CorvaloFont::supportSemibold : CorvaloFont::support, font()));
    column->addWidget(title_);
    if (detail) {
        detail_ = wrappingLabel(*detail);
        detail_->setFont(textStyleFont(TextStyle::title3, font()));
        column->addWidget(detail_);
    }
    if (action) {
        action_ = action;
        action_->setFont(kitFont(CorvaloFont::support, font()));
        setFocusRing(action_, FocusRingShape::capsule());
        column->addSpacing(kActionGap);
        column->addWidget(action_, 0, Qt::AlignLeft);
    }
    // The stretch of 1 gives the column the width the symbol leaves, so the texts have room before
    // they wrap.
    row->addLayout(column, 1);
    applyScheme();
}

void PreferencesStatusRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    symbol_->setColor(statusSymbolColor(status_, scheme, palette().color(QPalette::Highlight)));
    // Reads the title's font, so the constructor must set that font before its first call here.
    symbol_->fitToFirstLine(title_->font());
    if (detail_)
        dimLabel(detail_, scheme);
}

void PreferencesStatusRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
