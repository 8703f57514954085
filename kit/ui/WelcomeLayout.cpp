#include "kit/ui/WelcomeLayout.h"

#include "kit/ui/AppIcon.h"
#include "kit/ui/CapsuleButton.h"
#include "kit/ui/GlassCard.h"
#include "kit/ui/KitFont.h"
#include "kit/ui/KitSwitch.h"
#include "kit/ui/LoginItem.h"
#include "kit/ui/PlainText.h"
#include "kit/ui/PrivacyLine.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace pennwick {

WelcomeLayout::WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                             QWidget* extra, QWidget* permissions, QWidget* parent)
    : WelcomeLayout(std::move(brand), title, subtitle, privacy, privacySymbol, std::move(start), extra, permissions,
                    LoginItem::shared(), parent)
{
}

WelcomeLayout::WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                             QWidget* extra, QWidget* permissions, LoginItem& login, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_item(login)
    , m_title(wrappingLabel(title))
    , m_subtitle(wrappingLabel(subtitle))
    , m_extra(extra)
    , m_card(new GlassCard(16))
    , m_privacy(new QWidget)
    , m_login(new KitSwitch(KitSwitch::Size::small))
    , m_start(new CapsuleButton(QCoreApplication::translate("Kit", "Get Started"), CapsuleButton::Look::prominent,
                                CapsuleButton::Size::large, m_brand.color))
{
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    page->setSpacing(kSpacing);

    page->addWidget(new AppIcon(kIconSize), 0, Qt::AlignHCenter);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    m_title->setFont(textStyleFont(TextStyle::title2, font(), QFont::Bold));
    m_title->setAlignment(Qt::AlignHCenter);
    m_subtitle->setAlignment(Qt::AlignHCenter);
    header->addWidget(m_title);
    header->addWidget(m_subtitle);
    page->addLayout(header);

    if (m_extra)
        page->addWidget(m_extra);

    static_cast<GlassCard*>(m_card)->addWidget(permissions);
    page->addWidget(m_card);

    auto* lines = new QVBoxLayout(m_privacy);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new PrivacyLine(m_brand));
    lines->addWidget(new PrivacyLine(privacy, privacySymbol));
    m_privacy->setFont(textStyleFont(TextStyle::callout, font()));
    page->addWidget(m_privacy);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    const QString loginTitle = QCoreApplication::translate("Kit", "Open at Login");
    auto* loginLabel = plainLabel(loginTitle);
    loginLabel->setBuddy(m_login);
    m_login->setAccessibleName(loginTitle);
    m_login->setTint(m_brand.color);
    bindSwitch(m_login, m_item);
    buttons->addWidget(m_login, 0, Qt::AlignVCenter);
    buttons->addWidget(loginLabel, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    connect(m_start, &QAbstractButton::clicked, this, [start = std::move(start)] {
        if (start)
            start();
    });
    buttons->addWidget(m_start, 0, Qt::AlignVCenter);
    page->addLayout(buttons);
    applyScheme();
}

QSize WelcomeLayout::sizeHint() const
{
    return {kWidth, heightForWidth(kWidth)};
}

void WelcomeLayout::applyScheme()
{
    dimLabel(m_subtitle, colorScheme(this));
}

void WelcomeLayout::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void WelcomeLayout::showEvent(QShowEvent* event)
{
    // The switch shows what the system says now, even when it was changed elsewhere.
    m_item.refresh();
    QWidget::showEvent(event);
}

void WelcomeLayout::keyPressEvent(QKeyEvent* event)
{
    if (isDefaultActionKey(event)) {
        m_start->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace pennwick
