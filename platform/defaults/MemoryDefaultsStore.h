#pragma once

#include "platform/defaults/DefaultsStore.h"

#include <QMap>
#include <QVariant>

namespace pennwick {

// Defaults that live as long as the object: tests and throw-away suites.
class MemoryDefaultsStore final : public DefaultsStore {
public:
    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<QString> string(const QString& key) const override;
    void setData(const QString& key, const QByteArray& value) override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    // Any value, of any type, as another program might have left it.
    void setValue(const QString& key, const QVariant& value) { values_.insert(key, value); }
    bool contains(const QString& key) const { return values_.contains(key); }
    QStringList keys() const { return values_.keys(); }

private:
    QMap<QString, QVariant> values_;
};

}  // namespace pennwick
