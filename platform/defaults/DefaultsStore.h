#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace pennwick {

// The user's small settings, by key. Reads are typed: a key that holds a value of
// another type reads as none, so a text never passes for bytes.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual std::optional<QString> string(const QString& key) const = 0;

    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void setString(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

}  // namespace pennwick
