#include "kit/ui/UpdateCardSlot.h"

#include "kit/ui/update-notifier/UpdateNotifier.h"

#include <QVBoxLayout>

namespace pennwick {

UpdateCardSlot::UpdateCardSlot(CorvaloBrand brand, int inset, QWidget* parent)
    : QWidget(parent)
    , m_brand(std::move(brand))
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    setVisible(false);
}

void UpdateCardSlot::setNotifier(UpdateNotifier* notifier)
{
    if (notifier != m_notifier) {
        disconnect(m_following);
        m_notifier = notifier;
        if (notifier)
            m_following = connect(notifier, &UpdateNotifier::availableChanged, this, [this] { refresh(); });
    }
    refresh();
}

void UpdateCardSlot::setOpenUrl(UpdateCard::OpenUrl open)
{
    m_openUrl = std::move(open);
    if (m_card && m_openUrl)
        m_card->setOpenUrl(m_openUrl);
}

void UpdateCardSlot::refresh()
{
    const std::optional<AvailableUpdate> offer = m_notifier ? m_notifier->available() : std::nullopt;
    if (m_card && offer && m_card->update() == *offer)
        return;
    if (m_card) {
        m_column->removeWidget(m_card);
        m_card->hide();
        // Not deleted at once: "Not now" may be what removed it, and its click is still running.
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (offer) {
        QPointer<UpdateNotifier> target = m_notifier;
        m_card = new UpdateCard(m_brand, *offer, [target] {
            if (target)
                target->setAside();
        }, this);
        if (m_openUrl)
            m_card->setOpenUrl(m_openUrl);
        m_column->addWidget(m_card);
    }
    setVisible(offer.has_value());
}

} // namespace pennwick
