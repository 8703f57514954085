/*
 * Hands reads and writes straight to the key-value store and turns its announcements of outside
 * changes into an issue and a set of changed storage keys. An announcement is decoded inside the
 * signal's own call, and its result is applied in a later turn. The store is held weakly, so once
 * it is gone reads give none and writes do nothing.
 */
#include "kit/preferences/sync/UbiquitousPreferenceStorage.h"

#include <QVariantList>

namespace pennwick {

UbiquitousPreferenceStorage::UbiquitousPreferenceStorage(KeyValueStore& store) : store_(&store)
{
    connect(&store, &KeyValueStore::changedExternally, this, &UbiquitousPreferenceStorage::received);
}

std::optional<QByteArray> UbiquitousPreferenceStorage::data(const QString& key) const
{
    return store_ ? store_->data(key) : std::nullopt;
}

void UbiquitousPreferenceStorage::set(const QByteArray& bytes, const QString& key)
{
    if (store_)
        store_->setData(key, bytes);
}

void UbiquitousPreferenceStorage::remove(const QString& key)
{
    if (store_)
        store_->remove(key);
}

void UbiquitousPreferenceStorage::synchronize()
{
    if (store_)
        store_->synchronize();
}

std::optional<PreferenceCloudIssue> UbiquitousPreferenceStorage::issueOf(const QVariantMap& userInfo)
{
    const QVariant reason = userInfo.value(KeyValueStore::reasonKey);
    // The type is checked before converting, because toLongLong would also accept a text such as
    // "1" or a bool.
    switch (reason.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return std::nullopt;
    }
    switch (reason.toLongLong()) {
    case KeyValueStore::quotaViolation:
        return PreferenceCloudIssue::quotaExceeded;
    case KeyValueStore::accountChange:
        return PreferenceCloudIssue::accountChanged;
    default:
        return std::nullopt;
    }
}

QSet<QString> UbiquitousPreferenceStorage::changedKeysOf(const QVariantMap& userInfo)
{
    const QVariant keys = userInfo.value(KeyValueStore::changedKeysKey);
    if (keys.typeId() == QMetaType::QStringList) {
        const QStringList list = keys.toStringList();
        return {list.cbegin(), list.cend()};
    }
    if (keys.typeId() != QMetaType::QVariantList)
        return {};
    QSet<QString> changed;
    for (const QVariant& key : keys.toList()) {
        // One entry of another type discards the names already gathered too. An empty set makes
        // the sync settle every name, so nothing is missed.
        if (key.typeId() != QMetaType::QString)
            return {};  // not a list of texts: as if the store had not said
        changed.insert(key.toString());
    }
    return changed;
}

void UbiquitousPreferenceStorage::received(const QVariantMap& userInfo)
{
    const auto issue = issueOf(userInfo);
    const auto changed = changedKeysOf(userInfo);
    // Handled in a later turn, as a task that holds the storage weakly: a storage
    // released meanwhile takes the posted call with it.
    QMetaObject::invokeMethod(
        this,
        [this, issue, changed] {
            // Stored before the handler runs, so a handler that asks for the issue gets the one of
            // this change.
            issue_ = issue;
            if (onExternalChange_) {
                // Called through a copy, so a handler that replaces the stored one does not
                // destroy the function it is running in.
                const auto handler = onExternalChange_;
                handler(changed);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace pennwick
