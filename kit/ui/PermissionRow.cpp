/*
 * Lays out a permission as a symbol beside a heading, a message and, while it is not granted, a
 * button. The granted state is fixed at construction and decides the symbol, its spoken name, its
 * colour and whether the button exists, so a change of state takes a new row. Palette changes only
 * reapply the colours.
 */
#include "kit/ui/PermissionRow.h"

#include "kit/ui/CapsuleButton.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PrivacyLine.h"
#include "kit/ui/SymbolView.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

QString PermissionRow::symbolName(int number, bool isGranted)
{
    // The number matters only before granting: 2 gives "2.circle".
    return isGranted ? QStringLiteral("checkmark.circle.fill") : QString::number(number) + QStringLiteral(".circle");
}

QColor PermissionRow::grantedColor(ColorScheme scheme)
{
    return scheme == ColorScheme::dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
}

PermissionRow::PermissionRow(int number, bool isGranted, bool isOptional, const QString& title,
                             const QString& message, const QString& action, const QColor& color,
                             std::function<void()> perform, QWidget* parent)
    : QWidget(parent)
    , isGranted_(isGranted)
    , color_(color)
    , symbol_(new SymbolView(symbolName(number, isGranted)))
    , title_(wrappingLabel(title))
    , message_(wrappingLabel(message))
{
    const QFont symbolFont = textStyleFont(TextStyle::title2, font());
    // The symbol is as tall as a line of the title2 style, so it grows with the widget's font.
    symbol_->setSymbolSize(QFontMetricsF(symbolFont).height());
    // Puts into words the state that the symbol shows only by shape and colour.
    symbol_->setAccessibleName(isGranted ? QCoreApplication::translate("Kit", "Allowed")
                                          : QCoreApplication::translate("Kit", "Not allowed yet"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(symbol_, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    title_->setFont(textStyleFont(TextStyle::headline, font(), QFont::DemiBold));
    // Aligned by baseline because the title and the "Optional" label use different text styles.
    heading->addWidget(title_, 0, Qt::AlignBaseline);
    if (isOptional) {
        optional_ = plainLabel(QCoreApplication::translate("Kit", "Optional"));
        optional_->setFont(textStyleFont(TextStyle::callout, font()));
        heading->addWidget(optional_, 0, Qt::AlignBaseline);
    }
    heading->addStretch(1);
    column->addLayout(heading);
    message_->setFont(textStyleFont(TextStyle::callout, font()));
    column->addWidget(message_);
    // A granted row has neither a button nor a use for perform, and button_ stays null.
    if (!isGranted) {
        button_ = new CapsuleButton(action, CapsuleButton::Look::bordered, CapsuleButton::Size::small);
        button_->setFont(textStyleFont(TextStyle::callout, font()));
        connect(button_, &QAbstractButton::clicked, this, [perform = std::move(perform)] {
            // An empty callback leaves a button that can be clicked without effect.
            if (perform)
                perform();
        });
        column->addSpacing(4);
        column->addWidget(button_, 0, Qt::AlignLeft);
    }
    // Title, message and button were created without a parent. Adding the column to the installed
    // row layout is what hands them to this widget.
    row->addLayout(column, 1);
    // Runs last so that the "Optional" label, if there is one, is dimmed too.
    applyScheme();
}

void PermissionRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    // Before granting, the caller's colour is used as given in either scheme; only the granted
    // green has a light and a dark variant.
    symbol_->setColor(isGranted_ ? grantedColor(scheme) : color_);
    dimLabel(message_, scheme);
    // Null for a permission that is not optional.
    if (optional_)
        dimLabel(optional_, scheme);
}

void PermissionRow::changeEvent(QEvent* event)
{
    // These colours are worked out from the scheme and set by hand, so they would go stale without
    // this.
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
