#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pennwick {

// A store of preference records by storage key. Stores report nothing: a missing key
// or a value that is not bytes reads as none, and writes are fire-and-forget.
class PreferenceStorage {
public:
    virtual ~PreferenceStorage() = default;
    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual void set(const QByteArray& bytes, const QString& key) = 0;
    virtual void remove(const QString& key) = 0;
};

}  // namespace pennwick
