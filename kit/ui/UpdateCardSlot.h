#pragma once

// Where an update offer shows: the card for the notifier's current offer, inset on every
// edge, and nothing at all (hidden, taking no room) while nothing is offered.

#include "kit/ui/Brand.h"
#include "kit/ui/UpdateCard.h"
#include "kit/ui/update-notifier/UpdateNotifier.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace pennwick {

class UpdateCardSlot : public QWidget {
public:
    UpdateCardSlot(CorvaloBrand brand, int inset, QWidget* parent = nullptr);

    // Follows the notifier's offer from now on; none shows nothing. The slot does not own it.
    void setNotifier(UpdateNotifier* notifier);
    UpdateNotifier* notifier() const { return notifier_; }

    UpdateCard* card() const { return card_; }

    // How the card's "Download" opens its link; the desktop's handler unless replaced.
    void setOpenUrl(UpdateCard::OpenUrl open);

private:
    void refresh();

    CorvaloBrand brand_;
    QVBoxLayout* column_;
    QPointer<UpdateNotifier> notifier_;
    QMetaObject::Connection following_;
    UpdateCard* card_ = nullptr;
    UpdateCard::OpenUrl openUrl_;
};

} // namespace pennwick
