/*
 * Builds the whole welcome page in its constructor, from the icon down to the row with the login
 * switch and the start button. The login item is shared state: the switch is bound to it, and each
 * showing refreshes it. A click on the start button and the default key both end in the caller's
 * start function.
 */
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

// The login item is held by reference, so it must outlive the page.
WelcomeLayout::WelcomeLayout(CorvaloBrand brand, const QString& title, const QString& subtitle,
                             const QString& privacy, const QString& privacySymbol, std::function<void()> start,
                             QWidget* extra, QWidget* permissions, LoginItem& login, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , item_(login)
    , title_(wrappingLabel(title))
    , subtitle_(wrappingLabel(subtitle))
    , extra_(extra)
    , card_(new GlassCard(16))
    , privacy_(new QWidget)
    , login_(new KitSwitch(KitSwitch::Size::small))
    , start_(new CapsuleButton(QCoreApplication::translate("Kit", "Get Started"), CapsuleButton::Look::prominent,
                                CapsuleButton::Size::large, brand_.color))
{
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    page->setSpacing(kSpacing);

    page->addWidget(new AppIcon(kIconSize), 0, Qt::AlignHCenter);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    title_->setFont(textStyleFont(TextStyle::title2, font(), QFont::Bold));
    title_->setAlignment(Qt::AlignHCenter);
    subtitle_->setAlignment(Qt::AlignHCenter);
    header->addWidget(title_);
    header->addWidget(subtitle_);
    page->addLayout(header);

    // With no extra block nothing is added, so the page has no second gap between header and card.
    if (extra_)
        page->addWidget(extra_);

    // card_ is declared as a plain QWidget, so the cast is needed to reach GlassCard's own
    // addWidget().
    static_cast<GlassCard*>(card_)->addWidget(permissions);
    page->addWidget(card_);

    auto* lines = new QVBoxLayout(privacy_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(new PrivacyLine(brand_));
    lines->addWidget(new PrivacyLine(privacy, privacySymbol));
    // Set on the container, the font is inherited by the lines inside it unless they set their
    // own.
    privacy_->setFont(textStyleFont(TextStyle::callout, font()));
    page->addWidget(privacy_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    const QString loginTitle = QCoreApplication::translate("Kit", "Open at Login");
    auto* loginLabel = plainLabel(loginTitle);
    // The buddy ties the label to the switch for keyboard shortcuts and assistive technologies.
    loginLabel->setBuddy(login_);
    login_->setAccessibleName(loginTitle);
    login_->setTint(brand_.color);
    bindSwitch(login_, item_);
    buttons->addWidget(login_, 0, Qt::AlignVCenter);
    buttons->addWidget(loginLabel, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, keeping the switch and its label at one end and the start
    // button at the other.
    buttons->addStretch(1);
    connect(start_, &QAbstractButton::clicked, this, [start = std::move(start)] {
        if (start)
            start();
    });
    buttons->addWidget(start_, 0, Qt::AlignVCenter);
    page->addLayout(buttons);
    applyScheme();
}

QSize WelcomeLayout::sizeHint() const
{
    // The labels wrap, so the height depends on the width and has to be asked of the layout at
    // kWidth.
    return {kWidth, heightForWidth(kWidth)};
}

void WelcomeLayout::applyScheme()
{
    dimLabel(subtitle_, colorScheme(this));
}

void WelcomeLayout::changeEvent(QEvent* event)
{
    // The subtitle's dimmed colour is set from the scheme, so it must be set again when the
    // palette changes.
    if (event->type() == QEvent::PaletteChange)
        applyScheme();
    QWidget::changeEvent(event);
}

void WelcomeLayout::showEvent(QShowEvent* event)
{
    // The switch shows what the system says now, even when it was changed elsewhere.
    item_.refresh();
    QWidget::showEvent(event);
}

void WelcomeLayout::keyPressEvent(QKeyEvent* event)
{
    if (isDefaultActionKey(event)) {
        // Going through click() runs the same connection as the mouse and does nothing while the
        // button is disabled.
        start_->click();
        return;
    }
    // Other keys go to QWidget, which ignores them so that they can reach the parent.
    QWidget::keyPressEvent(event);
}

}  // namespace pennwick
