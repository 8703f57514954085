/*
 * Starts with an offer already in place and sends each later change, setAside() included, through
 * setAvailable(), which signals only when the offer differs.
 */
#include "kit/ui/update-notifier/SampleUpdateNotifier.h"

#include "kit/updates/core/DownloadSite.h"

namespace pennwick {

SampleUpdateNotifier::SampleUpdateNotifier(QObject* parent)
    : UpdateNotifier(parent)
    , available_(AvailableUpdate{QStringLiteral("1.1"), downloadsFolder()})
{
}

void SampleUpdateNotifier::setAvailable(std::optional<AvailableUpdate> update)
{
    if (update == available_)
        return;
    // Stored before the signal, so a slot that calls available() reads the new offer.
    available_ = std::move(update);
    emit availableChanged();
}

}  // namespace pennwick

#include "moc_SampleUpdateNotifier.cpp"
