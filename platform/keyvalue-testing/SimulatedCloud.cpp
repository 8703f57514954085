/*
 * Moves writes between simulated installations through one in-memory server per account. A
 * delivery empties the installation's waiting writes into its server, then compares the server
 * with the cache of each installation on that account, updates what differs and signals the
 * changed keys. Everything runs inside the call, so the caches are settled when it returns.
 */
#include "platform/keyvalue-testing/SimulatedCloud.h"

#include <QStringList>

namespace pennwick {

SimulatedCloud::SimulatedCloud() = default;
SimulatedCloud::~SimulatedCloud() = default;

SimulatedDevice& SimulatedCloud::addDevice(std::optional<QByteArray> account)
{
    devices_.push_back(std::make_unique<SimulatedDevice>(*this, std::move(account)));
    auto& device = *devices_.back();
    // A new installation starts with a copy of what its server holds and gets no change signal for
    // it. An account seen for the first time gets an empty server here.
    if (device.identity_.token_)
        device.cache_ = servers_[*device.identity_.token_];
    return device;
}

void SimulatedCloud::deliver(SimulatedDevice& device)
{
    // Emptied before the fan-out, which skips keys that are still waiting. Writes taken from a
    // signed-out installation are dropped.
    const auto pending = std::exchange(device.pending_, {});
    if (!device.identity_.token_ || pending.isEmpty())
        return;
    const QByteArray account = *device.identity_.token_;
    auto& server = servers_[account];
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        // A waiting entry without a value is a removal.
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
    // If the first device wrote 1 and the second 2 to the same key, the server ends at 2 and the
    // first is then told of the change.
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
        if (device->identity_.token_ != account)
            continue;
        QStringList changed;
        // Keys from both sides are needed: one removed from the server is found only in the cache.
        QStringList keys = server.keys() + device->cache_.keys();
        keys.removeDuplicates();
        for (const auto& key : keys) {
            // A write still waiting on the device is newer than what the server holds.
            if (device->pending_.contains(key))
                continue;
            const bool onServer = server.contains(key);
            if (onServer != device->cache_.contains(key) ||
                (onServer && server.value(key) != device->cache_.value(key)))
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
        // Sent after the cache is updated, so a listener reads the new values. A listener must not
        // add a device, as `devices_` is being iterated.
        emit device->changedExternally(
            {{KeyValueStore::reasonKey, int(KeyValueStore::serverChange)}, {KeyValueStore::changedKeysKey, changed}});
    }
}

}  // namespace pennwick
