/*
 * Lays out a notice as a heading row with symbol and title, the message below it, and a row of
 * buttons if there are any. Colours that depend on the scheme are set once at construction and
 * again when the palette or font changes; the background looks up the scheme at each paint.
 */
#include "kit/ui/NoticeCard.h"

#include "kit/ui/Brand.h"
#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QAbstractButton>
#include <QColor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

NoticeCard::NoticeCard(const QString& symbol, const QString& title, const QString& message,
                       const QList<QAbstractButton*>& actions, QWidget* parent)
    : QWidget(parent)
    , symbol_(new SymbolView(symbol, this))
    , title_(wrappingLabel(title, this))
    , message_(wrappingLabel(message, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    title_->setFont(kitFont(CorvaloFont::detailSemibold, font()));
    heading->addWidget(symbol_, 0, Qt::AlignTop);
    heading->addWidget(title_, 1, Qt::AlignTop);
    column->addLayout(heading);

    message_->setFont(kitFont(CorvaloFont::detail, font()));
    column->addWidget(message_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (QAbstractButton* action : actions) {
        // The card becomes the parent and so deletes the buttons with itself.
        action->setParent(this);
        action->setFont(kitFont(CorvaloFont::detail, font()));
        buttons->addWidget(action, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, which keeps the buttons together at the leading edge.
    buttons->addStretch(1);
    // A layout that was not added has no owner, so the unused one is deleted here.
    if (!actions.isEmpty())
        column->addLayout(buttons);
    else
        delete buttons;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Comes after the fonts are set, because the symbol is fitted to the title's font.
    applyScheme();
}

void NoticeCard::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    symbol_->setColor(attentionColor(scheme));
    symbol_->fitToFirstLine(title_->font());
    // This changes the message's palette, not the card's, so it does not set off the card's own
    // palette handling again.
    setTextColor(message_, BrandPalette::secondary(scheme));
}

void NoticeCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void NoticeCard::paintEvent(QPaintEvent*)
{
    const ColorScheme scheme = colorScheme(this);
    QColor tint = attentionColor(scheme);
    tint.setAlphaF(float(kTintOpacity));
    fillRounded(this, kCornerRadius, tint);
    // Goes on top of the tint, so the tint shows through as far as the card fill is translucent.
    fillRounded(this, kCornerRadius, BrandPalette::cardFill(scheme));
}

}  // namespace pennwick
