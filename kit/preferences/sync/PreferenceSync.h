#pragma once

#include "kit/preferences/core/PreferenceRecord.h"
#include "kit/preferences/sync/PreferenceAccountIdentity.h"
#include "kit/preferences/sync/PreferenceCloudStorage.h"
#include "kit/preferences/sync/PreferenceStorage.h"
#include "platform/defaults/DefaultsStore.h"
#include "platform/keyvalue/AccountIdentitySource.h"
#include "platform/keyvalue/KeyValueStore.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QUuid>

#include <functional>
#include <memory>

namespace pennwick {

// Keeps a fixed set of named preferences as records in a local store and a shared one,
// settles the two copies whenever the shared store reports changes from elsewhere or
// the account changes, and tells observers of a name when settling changed its local
// record. Nothing here fails loudly: a write that cannot be done does nothing, a read
// that fails gives none, and trouble with the shared store shows in `issue`.
class PreferenceSync final : public QObject {
public:
    using AccountProvider = std::function<PreferenceAccountIdentity()>;
    using Observer = std::function<void()>;

    static inline const QString prefix = QStringLiteral("syncedPreference.v1.");
    // Entries beside the records, in the user's defaults only.
    static inline const QString writerKey = QStringLiteral("syncedPreference.writer");
    static inline const QString accountKey = QStringLiteral("syncedPreference.account");
    static inline const QString accountTokenKey = QStringLiteral("syncedPreference.archivedAccountToken");
    static inline const QString accountMarkerKey = QStringLiteral("syncedPreference.accountMarker");
    // Stored records larger than this are refused before they are read.
    static constexpr qsizetype maxStoredBytes = 65536;

    PreferenceSync(std::shared_ptr<PreferenceStorage> local, std::shared_ptr<PreferenceCloudStorage> cloud,
                   QSet<QString> keys, QString writerID, PreferenceAccountIdentity account,
                   AccountProvider accountProvider = {});

    // The sync of a real installation: records in `defaults`, shared through `store`,
    // for the account that `identity` names; this installation's writer identity kept
    // under `writerKey`. `defaults` must outlive the sync; the store and the identity
    // source may go first, and then read as empty and signed out.
    static std::unique_ptr<PreferenceSync> shared(DefaultsStore& defaults, QSet<QString> keys, KeyValueStore& store,
                                                  AccountIdentitySource& identity);

    // The payload of the name's local record; none for a removal, an unknown name or a
    // record that cannot be used.
    std::optional<QByteArray> payload(const QString& name) const;
    template <typename T>
    std::optional<T> value(const QString& name) const;

    void setPayload(const QByteArray& encoded, const QString& name);
    template <typename T>
    void set(const T& value, const QString& name);
    void remove(const QString& name);
    bool isRemoved(const QString& name) const;

    QUuid observe(const QString& name, Observer handler);
    void stopObserving(const QUuid& id);

    std::optional<PreferenceCloudIssue> issue() const { return issue_; }
    const QString& writerID() const { return writerID_; }
    const PreferenceAccountIdentity& account() const { return account_; }
    const QSet<QString>& keys() const { return keys_; }

    static QString storageKey(const QString& name) { return prefix + name; }

    // The account a token stands for on this computer: the marker remembered for the
    // same token, or a new one remembered from now on. No token, no account. The token is
    // an opaque value, compared byte for byte.
    static PreferenceAccountIdentity accountMarker(const std::optional<QByteArray>& token, DefaultsStore& defaults);

private:
    enum class Reading { absent, unreadable, record };
    struct Stored {
        Reading reading = Reading::absent;
        std::optional<PreferenceRecord> record;
    };
    Stored record(const PreferenceStorage& store, const QString& name) const;
    // Says once per store and name that a record there is passed over.
    void passOver(const PreferenceStorage& store, const QString& name) const;

    void write(const std::optional<QByteArray>& payload, const QString& name);
    void pull(const QSet<QString>& changed);

    void reconcileAccount();
    bool refreshAccount();
    void removeLocalRecords();

    std::shared_ptr<PreferenceStorage> local_;
    std::shared_ptr<PreferenceCloudStorage> cloud_;
    QSet<QString> keys_;
    QString writerID_;
    PreferenceAccountIdentity account_;
    AccountProvider accountProvider_;
    QHash<QUuid, std::pair<QString, Observer>> observers_;
    std::optional<PreferenceCloudIssue> issue_;
    mutable QSet<QString> passedOver_;
};

template <typename T>
std::optional<T> PreferenceSync::value(const QString& name) const
{
    const auto bytes = payload(name);
    if (!bytes)
        return std::nullopt;
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    auto decoded = T::fromJson(document.object());
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

template <typename T>
void PreferenceSync::set(const T& value, const QString& name)
{
    setPayload(QJsonDocument(value.toJson()).toJson(QJsonDocument::Compact), name);
}

}  // namespace pennwick
