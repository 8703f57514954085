#pragma once

#include "platform/keyvalue/AccountIdentitySource.h"
#include "platform/keyvalue/KeyValueStore.h"

#include <QMap>

#include <map>
#include <memory>
#include <vector>

namespace pennwick {

class SimulatedDevice;

// A shared store in memory with any number of installations, for tests. Nothing moves
// until the test delivers it: writes wait on their installation until `deliver`, which
// puts them on the server of that installation's account (the last delivery wins) and
// tells every other installation of the account what changed, at once.
class SimulatedCloud {
public:
    SimulatedCloud();
    ~SimulatedCloud();

    // An installation signed in to `account` (none: signed out).
    SimulatedDevice& addDevice(std::optional<QByteArray> account);

    // Delivers the waiting writes of one installation, or of all in the order they were added.
    void deliver(SimulatedDevice& device);
    void deliver();

    std::optional<QByteArray> serverData(const QByteArray& account, const QString& key) const;

private:
    friend class SimulatedDevice;
    // Brings every installation of the account up to its server.
    void fanOut(const QByteArray& account);

    std::map<QByteArray, QMap<QString, QByteArray>> servers_;
    std::vector<std::unique_ptr<SimulatedDevice>> devices_;
};

class SimulatedIdentity final : public AccountIdentitySource {
public:
    std::optional<QByteArray> token() override { return token_; }
    std::optional<QByteArray> token_;
};

class SimulatedDevice final : public KeyValueStore {
public:
    SimulatedDevice(SimulatedCloud& cloud, std::optional<QByteArray> account);

    std::optional<QByteArray> data(const QString& key) const override;
    void setData(const QString& key, const QByteArray& value) override;
    void remove(const QString& key) override;
    void synchronize() override { ++synchronizeCount; }

    AccountIdentitySource& identity() { return identity_; }

    // The quota is used up: writes are refused, and the installation is told so.
    void exceedQuota();
    // Room again: writes are taken, and a change without keys is announced.
    void freeQuota();
    // Signs out (none) or in. Signing in to another account than the last one is a
    // switch, announced as such; the installation's copy becomes that account's.
    void signIn(std::optional<QByteArray> account);
    // Announces a change with any user info, as a carrier might.
    void announce(const QVariantMap& userInfo) { emit changedExternally(userInfo); }

    int synchronizeCount = 0;

private:
    friend class SimulatedCloud;
    void takeServer(int reason);

    SimulatedCloud& cloud_;
    std::optional<QByteArray> lastAccount_;
    QMap<QString, std::optional<QByteArray>> pending_;  // none: a removal
    QMap<QString, QByteArray> cache_;
    bool overQuota_ = false;
    SimulatedIdentity identity_;
};

}  // namespace pennwick
