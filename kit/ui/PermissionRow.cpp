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
    , m_isGranted(isGranted)
    , m_color(color)
    , m_symbol(new SymbolView(symbolName(number, isGranted)))
    , m_title(wrappingLabel(title))
    , m_message(wrappingLabel(message))
{
    const QFont symbolFont = textStyleFont(TextStyle::title2, font());
    m_symbol->setSymbolSize(QFontMetricsF(symbolFont).height());
    m_symbol->setAccessibleName(isGranted ? QCoreApplication::translate("Kit", "Allowed")
                                          : QCoreApplication::translate("Kit", "Not allowed yet"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_symbol, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    m_title->setFont(textStyleFont(TextStyle::headline, font(), QFont::DemiBold));
    heading->addWidget(m_title, 0, Qt::AlignBaseline);
    if (isOptional) {
        m_optional = plainLabel(QCoreApplication::translate("Kit", "Optional"));
        m_optional->setFont(textStyleFont(TextStyle::callout, font()));
        heading->addWidget(m_optional, 0, Qt::AlignBaseline);
    }
    heading->addStretch(1);
    column->addLayout(heading);
    m_message->setFont(textStyleFont(TextStyle::callout, font()));
    column->addWidget(m_message);
    if (!isGranted) {
        m_button = new CapsuleButton(action, CapsuleButton::Look::bordered, CapsuleButton::Size::small);
        m_button->setFont(textStyleFont(TextStyle::callout, font()));
        connect(m_button, &QAbstractButton::clicked, this, [perform = std::move(perform)] {
            if (perform)
                perform();
        });
        column->addSpacing(4);
        column->addWidget(m_button, 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    applyScheme();
}

void PermissionRow::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_symbol->setColor(m_isGranted ? grantedColor(scheme) : m_color);
    dimLabel(m_message, scheme);
    if (m_optional)
        dimLabel(m_optional, scheme);
}

void PermissionRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

}  // namespace pennwick
