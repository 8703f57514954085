#pragma once

#include "platform/keyvalue/KeyValueStore.h"
#include "platform/keyvalue-testing/SimulatedIdentity.h"

#include <QMap>

#include <optional>

namespace pennwick {

class SimulatedCloud;

// One installation of a `SimulatedCloud`, for tests: its writes wait until the cloud
// delivers them.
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
