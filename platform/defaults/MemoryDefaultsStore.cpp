/*
 * Keeps settings in a map of variants, where each write replaces both the value and its type, and
 * a typed read answers only when the held type matches exactly.
 */
#include "platform/defaults/MemoryDefaultsStore.h"

namespace pennwick {

std::optional<QByteArray> MemoryDefaultsStore::data(const QString& key) const
{
    const auto it = values_.constFind(key);
    // QVariant would convert a text to bytes on request, so the type is compared first.
    if (it == values_.cend() || it->typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return it->toByteArray();
}

std::optional<QString> MemoryDefaultsStore::string(const QString& key) const
{
    const auto it = values_.constFind(key);
    if (it == values_.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

void MemoryDefaultsStore::setData(const QString& key, const QByteArray& value) { values_.insert(key, value); }

void MemoryDefaultsStore::setString(const QString& key, const QString& value) { values_.insert(key, value); }

void MemoryDefaultsStore::remove(const QString& key) { values_.remove(key); }

}  // namespace pennwick
