/*
 * Keeps at most one current card in step with the notifier's offer. The notifier's signal and
 * setNotifier() both lead to refresh(), which keeps, replaces or removes the card and then shows
 * or hides the slot.
 */
#include "kit/ui/UpdateCardSlot.h"

#include "kit/ui/update-notifier/UpdateNotifier.h"

#include <QVBoxLayout>

namespace pennwick {

UpdateCardSlot::UpdateCardSlot(CorvaloBrand brand, int inset, QWidget* parent)
    : QWidget(parent)
    , brand_(std::move(brand))
    , column_(new QVBoxLayout(this))
{
    column_->setContentsMargins(inset, inset, inset, inset);
    column_->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setVisible(false);
}

void UpdateCardSlot::setNotifier(UpdateNotifier* notifier)
{
    if (notifier != notifier_) {
        disconnect(following_);
        notifier_ = notifier;
        if (notifier)
            following_ = connect(notifier, &UpdateNotifier::availableChanged, this, [this] { refresh(); });
    }
    refresh();
}

void UpdateCardSlot::setOpenUrl(UpdateCard::OpenUrl open)
{
    openUrl_ = std::move(open);
    // An empty function is not passed on, so a card already showing keeps the one it has.
    if (card_ && openUrl_)
        card_->setOpenUrl(openUrl_);
}

void UpdateCardSlot::refresh()
{
    const std::optional<AvailableUpdate> offer = notifier_ ? notifier_->available() : std::nullopt;
    // An unchanged offer keeps its card; update() here is the card's offer, not QWidget's repaint.
    if (card_ && offer && card_->update() == *offer)
        return;
    if (card_) {
        column_->removeWidget(card_);
        card_->hide();
        // Not deleted at once: "Not now" may be what removed it, and its click is still running.
        card_->deleteLater();
        card_ = nullptr;
    }
    if (offer) {
        // The guarded pointer turns null if the notifier is deleted first, and "Not now" then does
        // nothing.
        QPointer<UpdateNotifier> target = notifier_;
        card_ = new UpdateCard(brand_, *offer, [target] {
            if (target)
                target->setAside();
        }, this);
        if (openUrl_)
            card_->setOpenUrl(openUrl_);
        column_->addWidget(card_);
    }
    setVisible(offer.has_value());
}

} // namespace pennwick
