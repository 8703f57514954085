/*
 * Lays out a symbol, a wrapping text and an optional control in one row on a rounded card.
 * applyScheme() colours the symbol and fits it to the label's first line, once at construction and
 * again when the palette or font changes. The card's fill is looked up at each paint instead.
 */
#include "kit/ui/InlineNotice.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/Notices.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace pennwick {

InlineNotice::InlineNotice(NoticeKind kind, const QString& text, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , kind_(kind)
    , symbol_(new SymbolView(noticeSymbol(kind), this))
    , label_(wrappingLabel(text, this))
{
    // This can already send a font change to changeEvent(), which uses symbol_ and label_, so both
    // must exist by now.
    setFont(kitFont(CorvaloFont::support, font()));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_, 0, Qt::AlignTop);
    // The only stretch in the row, so spare width goes to the text.
    row->addWidget(label_, 1, Qt::AlignTop);
    if (trailing) {
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignTop);
    } else {
        // Read as one element: the text alone says it all.
        setAccessibleName(text);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyScheme();
}

void InlineNotice::applyScheme()
{
    symbol_->setColor(noticeSymbolColor(kind_, colorScheme(this)));
    symbol_->fitToFirstLine(label_->font());
}

void InlineNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void InlineNotice::paintEvent(QPaintEvent*)
{
    fillRounded(this, kCornerRadius, BrandPalette::cardFill(colorScheme(this)));
}

}  // namespace pennwick
