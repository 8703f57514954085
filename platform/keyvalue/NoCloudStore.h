#pragma once

#include "platform/keyvalue/KeyValueStore.h"

namespace pennwick {

// No shared store: nothing is kept and no account is ever there.
class NoCloudStore final : public KeyValueStore {

public:
    using KeyValueStore::KeyValueStore;
    std::optional<QByteArray> data(const QString&) const override { return std::nullopt; }
    void setData(const QString&, const QByteArray&) override {}
    void remove(const QString&) override {}
    void synchronize() override {}
};

}  // namespace pennwick
