/*
 * Plays one installation in memory: reads come from its own cache, while writes and removals
 * change that cache and also wait in a pending map. Both need an account token. Signing in drops
 * what waits and lets takeServer replace the cache with the account's server copy.
 */
#include "platform/keyvalue-testing/SimulatedDevice.h"

#include "platform/keyvalue-testing/SimulatedCloud.h"

#include <QStringList>

namespace pennwick {

SimulatedDevice::SimulatedDevice(SimulatedCloud& cloud, std::optional<QByteArray> account)
    : cloud_(cloud), lastAccount_(account)
{
    identity_.token_ = std::move(account);
}

std::optional<QByteArray> SimulatedDevice::data(const QString& key) const
{
    if (!cache_.contains(key))
        return std::nullopt;
    return cache_.value(key);
}

void SimulatedDevice::setData(const QString& key, const QByteArray& value)
{
    if (overQuota_ || !identity_.token_)
        return;
    cache_.insert(key, value);
    pending_.insert(key, value);
}

void SimulatedDevice::remove(const QString& key)
{
    // The quota is not asked here: a full installation can still remove.
    if (!identity_.token_)
        return;
    cache_.remove(key);
    pending_.insert(key, std::nullopt);
}

void SimulatedDevice::exceedQuota()
{
    overQuota_ = true;
    emit changedExternally({{KeyValueStore::reasonKey, int(KeyValueStore::quotaViolation)}});
}

void SimulatedDevice::freeQuota()
{
    overQuota_ = false;
    emit changedExternally({{KeyValueStore::reasonKey, int(KeyValueStore::serverChange)}});
}

void SimulatedDevice::signIn(std::optional<QByteArray> account)
{
    // What waits was written under the previous account and must not reach the next one's server.
    pending_.clear();
    // lastAccount_ outlives a sign-out, so A, none, B is still a switch, while A, none, A is an
    // initial sync.
    const bool switched = account && lastAccount_ && *account != *lastAccount_;
    identity_.token_ = account;
    if (account)
        lastAccount_ = account;
    emit identity_.identityChanged();
    if (!account) {
        cache_.clear();
        return;
    }
    takeServer(switched ? KeyValueStore::accountChange : KeyValueStore::initialSync);
}

void SimulatedDevice::takeServer(int reason)
{
    const auto& server = cloud_.servers_[*identity_.token_];
    QStringList keys = server.keys() + cache_.keys();
    keys.removeDuplicates();
    cache_ = server;
    emit changedExternally({{KeyValueStore::reasonKey, reason}, {KeyValueStore::changedKeysKey, keys}});
}

}  // namespace pennwick
