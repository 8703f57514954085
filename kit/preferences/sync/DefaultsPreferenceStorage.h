/*
 * Lets the preference sync use the user's defaults as a `PreferenceStorage`, passing each call
 * straight on with the key unchanged.
 */
#pragma once

#include "kit/preferences/sync/PreferenceStorage.h"
#include "platform/defaults/DefaultsStore.h"

namespace pennwick {

// The local store: the user's defaults, key for key.
class DefaultsPreferenceStorage final : public PreferenceStorage {
public:
    explicit DefaultsPreferenceStorage(DefaultsStore& defaults) : defaults_(defaults) {}

    std::optional<QByteArray> data(const QString& key) const override { return defaults_.data(key); }
    // The order of arguments turns round here: bytes first in this interface, key first in the
    // defaults.
    void set(const QByteArray& bytes, const QString& key) override { defaults_.setData(key, bytes); }
    void remove(const QString& key) override { defaults_.remove(key); }

    DefaultsStore& defaults() const { return defaults_; }

private:
    // Not owned; the defaults must outlive this object.
    DefaultsStore& defaults_;
};

}  // namespace pennwick
