#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pennwick {

// A small key-value store that the user's machines share. Changes that arrive from
// elsewhere are announced with the reason and the keys, as a map of loosely typed
// entries, because the carrier may hand over anything.
class KeyValueStore : public QObject {
    Q_OBJECT
public:
    // Entries of `changedExternally`'s map: an integer reason and a list of key texts.
    static inline const QString reasonKey = QStringLiteral("reason");
    static inline const QString changedKeysKey = QStringLiteral("changedKeys");
    enum Reason { serverChange = 0, initialSync = 1, quotaViolation = 2, accountChange = 3 };

    using QObject::QObject;

    virtual std::optional<QByteArray> data(const QString& key) const = 0;
    virtual void setData(const QString& key, const QByteArray& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Exchanges contents with the other machines now, where the carrier allows it.
    virtual void synchronize() = 0;

signals:
    void changedExternally(const QVariantMap& userInfo);
};

}  // namespace pennwick
