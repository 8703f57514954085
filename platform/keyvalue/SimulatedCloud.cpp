/*
 * Simulates one server per account and the installations that share it. A device's writes change
 * its own cache and wait; deliver applies them to the server, and fanOut then levels the caches of
 * that account's devices and signals those that changed. Signing in copies the whole server
 * instead. The two classes are friends and work directly on each other's maps.
 */
#include "platform/keyvalue/SimulatedCloud.h"

#include <QStringList>

namespace pennwick {

// Defaulted here rather than in the class body, where SimulatedDevice is only declared: destroying
// the unique_ptrs needs the full type.
SimulatedCloud::SimulatedCloud() = default;
SimulatedCloud::~SimulatedCloud() = default;

SimulatedDevice& SimulatedCloud::addDevice(std::optional<QByteArray> account)
{
    devices_.push_back(std::make_unique<SimulatedDevice>(*this, std::move(account)));
    // The device lives behind a unique_ptr, so this reference stays valid when the vector grows.
    auto& device = *devices_.back();
    // The first copy is taken without a signal, unlike one made by signIn.
    if (device.identity_.token_)
        device.cache_ = servers_[*device.identity_.token_];
    return device;
}

void SimulatedCloud::deliver(SimulatedDevice& device)
{
    // Emptied before fanOut runs, which skips keys that still wait and so could not correct the
    // sender's own copy.
    const auto pending = std::exchange(device.pending_, {});
    if (!device.identity_.token_ || pending.isEmpty())
        return;
    // A copy, because a slot run during fanOut may sign the device in elsewhere and change its
    // token.
    const QByteArray account = *device.identity_.token_;
    auto& server = servers_[account];
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value())
            server.insert(it.key(), *it.value());
        else
            server.remove(it.key());
    }
    // The sender's own copy follows the server too: its write may have lost to one
    // delivered earlier, and then it learns of that like everyone else.
    fanOut(account);
}

void SimulatedCloud::deliver()
{
    for (auto& device : devices_)
        deliver(*device);
}

std::optional<QByteArray> SimulatedCloud::serverData(const QByteArray& account, const QString& key) const
{
    const auto server = servers_.find(account);
    if (server == servers_.end() || !server->second.contains(key))
        return std::nullopt;
    return server->second.value(key);
}

void SimulatedCloud::fanOut(const QByteArray& account)
{
    const auto& server = servers_[account];
    for (auto& device : devices_) {
        // A signed-out device has no token, which equals no account, so it is skipped too.
        if (device->identity_.token_ != account)
            continue;
        QStringList changed;
        QStringList keys = server.keys() + device->cache_.keys();
        keys.removeDuplicates();
        for (const auto& key : keys) {
            // A write still waiting on the device is newer than what the server holds.
            if (device->pending_.contains(key))
                continue;
            const bool onServer = server.contains(key);
            // Server a=1 against cache a=2, b=3 gives both keys: a differs in value, b is on one
            // side only.
            if (onServer != device->cache_.contains(key) || (onServer && server.value(key) != device->cache_.value(key)))
                changed.append(key);
        }
        if (changed.isEmpty())
            continue;
        for (const auto& key : changed) {
            if (server.contains(key))
                device->cache_.insert(key, server.value(key));
            else
                device->cache_.remove(key);
        }
        // Sent after the cache is level, so a slot that reads the changed keys gets the new
        // values.
        emit device->changedExternally(
            {{KeyValueStore::reasonKey, int(KeyValueStore::serverChange)}, {KeyValueStore::changedKeysKey, changed}});
    }
}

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
    // A refused write leaves no trace: it is not queued for the time when there is room or an
    // account again.
    if (overQuota_ || !identity_.token_)
        return;
    cache_.insert(key, value);
    pending_.insert(key, value);
}

void SimulatedDevice::remove(const QString& key)
{
    if (!identity_.token_)
        return;
    cache_.remove(key);
    // Replaces a waiting write of the same key, so that only the last ask is delivered.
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
    pending_.clear();
    const bool switched = account && lastAccount_ && *account != *lastAccount_;
    identity_.token_ = account;
    if (account)
        lastAccount_ = account;
    // The token is already the new one, but the cache still holds the old content: a slot that
    // reads data here sees the values from before.
    emit identity_.identityChanged();
    if (!account) {
        cache_.clear();
        return;
    }
    takeServer(switched ? KeyValueStore::accountChange : KeyValueStore::initialSync);
}

void SimulatedDevice::takeServer(int reason)
{
    // Needs a token, which signIn makes sure of by returning early without one. An account not
    // seen before gets an empty server.
    const auto& server = cloud_.servers_[*identity_.token_];
    // Joins both sides so that keys only the old copy had are announced as well. Keys with equal
    // values are listed too.
    QStringList keys = server.keys() + cache_.keys();
    keys.removeDuplicates();
    cache_ = server;
    emit changedExternally({{KeyValueStore::reasonKey, reason}, {KeyValueStore::changedKeysKey, keys}});
}

}  // namespace pennwick
