/*
 * Lays out an update offer and turns its two buttons into calls of stored functions. Layout and
 * fonts are set once in the constructor, while colours and the icon's size come from
 * applyScheme(), which runs again when the palette or font changes. Neither button hides the card.
 */
#include "kit/ui/UpdateCard.h"

#include "kit/ui/KitDrawing.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennwick {

namespace {
QPushButton* smallButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(actionText(text), parent);
    button->setFont(textStyleFont(TextStyle::callout, button->font()));
    // In a dialog a push button is auto-default, and Return could press it.
    button->setAutoDefault(false);
    return button;
}
} // namespace

// The title reads update_, not the parameter, which has been moved from by then; this relies on
// update_ being declared before title_.
UpdateCard::UpdateCard(CorvaloBrand brand, AvailableUpdate update, std::function<void()> setAside, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , update_(std::move(update))
    , setAside_(std::move(setAside))
    , openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); })
    , icon_(new SymbolView(QStringLiteral("arrow.down.circle"), this))
    , title_(wrappingLabel(QCoreApplication::translate("Kit", "Version %1 is here").arg(update_.version), this))
    , explanation_(wrappingLabel(
          QCoreApplication::translate(
              "Kit", "Download it, quit the app and install the new package. Your settings stay."),
          this))
    , download_(smallButton(QCoreApplication::translate("Kit", "Download"), this))
    , notNow_(smallButton(QCoreApplication::translate("Kit", "Not now"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    QFont titleFont = textStyleFont(TextStyle::callout, font());
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    // A long version wraps; the icon stays beside its first line.
    heading->addWidget(icon_, 0, Qt::AlignTop);
    // The stretch gives the title all the width the icon leaves.
    heading->addWidget(title_, 1, Qt::AlignTop);
    column->addLayout(heading);

    explanation_->setFont(textStyleFont(TextStyle::callout, font()));
    column->addWidget(explanation_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(download_, 0, Qt::AlignVCenter);
    buttons->addWidget(notNow_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);

    // openUrl_ is read at the click, so a function set later with setOpenUrl() is the one used.
    connect(download_, &QPushButton::clicked, this, [this] {
        if (openUrl_)
            openUrl_(update_.download);
    });
    connect(notNow_, &QPushButton::clicked, this, [this] {
        if (setAside_)
            setAside_();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Must follow the title's setFont(), because the icon is sized from that font.
    applyScheme();
}

void UpdateCard::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    icon_->setColor(iconColor(brand_, scheme));
    // Sizes the icon to one line of the title, however many lines the title wraps to.
    icon_->fitToFirstLine(title_->font());
    setTextColor(explanation_, BrandPalette::secondary(scheme));
}

void UpdateCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void UpdateCard::paintEvent(QPaintEvent*)
{
    // Painted by the card itself, so the fill lies beneath its child widgets.
    fillRounded(this, kCornerRadius, BrandPalette::cardFill(colorScheme(this)));
}

} // namespace pennwick
