#include "kit/preferences/sync/PreferenceSync.h"

namespace pennwick {

// The account handling of PreferenceSync: which account the local records belong to,
// and what becomes of them when the account behind the shared store changes.

PreferenceAccountIdentity PreferenceSync::accountMarker(const std::optional<QByteArray>& token,
                                                        DefaultsStore& defaults)
{
    if (!token)
        return PreferenceAccountIdentity::unavailable();
    const auto storedToken = defaults.data(accountTokenKey);
    const auto storedMarker = defaults.data(accountMarkerKey);
    if (storedToken && storedMarker && !storedMarker->isEmpty() && *storedToken == *token)
        return PreferenceAccountIdentity::account(*storedMarker);

    const QByteArray marker = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toUtf8();
    defaults.setData(accountTokenKey, *token);
    defaults.setData(accountMarkerKey, marker);
    return PreferenceAccountIdentity::account(marker);
}

void PreferenceSync::reconcileAccount()
{
    const QByteArray* marker = account_.marker();
    if (!marker) {
        // Without an account the local records stay, marker or not: on a computer with
        // no shared store this is every launch, and they are the user's only settings.
        return;
    }
    if (local_->data(accountKey) == *marker)
        return;
    removeLocalRecords();
    local_->set(*marker, accountKey);
}

bool PreferenceSync::refreshAccount()
{
    if (issue_ == PreferenceCloudIssue::accountChanged)
        return false;
    const PreferenceAccountIdentity current = accountProvider_ ? accountProvider_() : account_;

    const QByteArray* marker = current.marker();
    if (marker && !(current == account_)) {
        const auto stored = local_->data(accountKey);
        if (stored && *stored != *marker) {
            removeLocalRecords();
            issue_ = PreferenceCloudIssue::accountChanged;
            return false;
        }
        if (!stored)
            removeLocalRecords();
        local_->set(*marker, accountKey);
    }

    account_ = current;
    if (current.kind() == PreferenceAccountIdentity::Kind::unavailable) {
        issue_ = PreferenceCloudIssue::accountUnavailable;
        return false;
    }
    if (issue_ == PreferenceCloudIssue::accountUnavailable)
        issue_.reset();
    return true;
}

void PreferenceSync::removeLocalRecords()
{
    for (const auto& name : std::as_const(keys_))
        local_->remove(storageKey(name));
}

}  // namespace pennwick
