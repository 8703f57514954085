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
    button->setAutoDefault(false);
    return button;
}
} // namespace

UpdateCard::UpdateCard(CorvaloBrand brand, AvailableUpdate update, std::function<void()> setAside, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_update(std::move(update))
    , m_setAside(std::move(setAside))
    , m_openUrl([](const QUrl& url) { QDesktopServices::openUrl(url); })
    , m_icon(new SymbolView(QStringLiteral("arrow.down.circle"), this))
    , m_title(wrappingLabel(QCoreApplication::translate("Kit", "Version %1 is here").arg(m_update.version), this))
    , m_explanation(wrappingLabel(
          QCoreApplication::translate(
              "Kit", "Download it, quit the app and install the new package. Your settings stay."),
          this))
    , m_download(smallButton(QCoreApplication::translate("Kit", "Download"), this))
    , m_notNow(smallButton(QCoreApplication::translate("Kit", "Not now"), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);

    QFont titleFont = textStyleFont(TextStyle::callout, font());
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    // A long version wraps; the icon stays beside its first line.
    heading->addWidget(m_icon, 0, Qt::AlignTop);
    heading->addWidget(m_title, 1, Qt::AlignTop);
    column->addLayout(heading);

    m_explanation->setFont(textStyleFont(TextStyle::callout, font()));
    column->addWidget(m_explanation);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_download, 0, Qt::AlignVCenter);
    buttons->addWidget(m_notNow, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    column->addLayout(buttons);

    connect(m_download, &QPushButton::clicked, this, [this] {
        if (m_openUrl)
            m_openUrl(m_update.download);
    });
    connect(m_notNow, &QPushButton::clicked, this, [this] {
        if (m_setAside)
            m_setAside();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyScheme();
}

void UpdateCard::applyScheme()
{
    const ColorScheme scheme = colorScheme(this);
    m_icon->setColor(iconColor(m_brand, scheme));
    m_icon->fitToFirstLine(m_title->font());
    setTextColor(m_explanation, BrandPalette::secondary(scheme));
}

void UpdateCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void UpdateCard::paintEvent(QPaintEvent*)
{
    fillRounded(this, kCornerRadius, BrandPalette::cardFill(colorScheme(this)));
}

} // namespace pennwick
