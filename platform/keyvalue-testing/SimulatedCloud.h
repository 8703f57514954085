#pragma once

#include "platform/keyvalue-testing/SimulatedDevice.h"

#include <QMap>

#include <map>
#include <memory>
#include <vector>

namespace pennwick {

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

}  // namespace pennwick
