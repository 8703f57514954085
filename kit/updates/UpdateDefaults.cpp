/*
 * Reads and writes the update checker's entries in QSettings, handing a value back only when its
 * stored type is the one asked for.
 */
#include "kit/updates/UpdateDefaults.h"

#include <QDateTime>
#include <QSettings>

namespace pennwick {

std::optional<Instant> SettingsUpdateDefaults::date(const QString& key) const
{
    const QVariant value = settings_.value(key);
    // A missing key yields an invalid QVariant, so absence and a wrong type leave by the same
    // return. The type is compared first because toDateTime() would also convert a date held as
    // text.
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    return Instant::fromDateTime(value.toDateTime());
}

std::optional<QString> SettingsUpdateDefaults::text(const QString& key) const
{
    const QVariant value = settings_.value(key);
    // toString() would convert a number or a date too; this test keeps them from passing as text.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void SettingsUpdateDefaults::setDate(const QString& key, Instant value)
{
    settings_.setValue(key, value.toDateTime());
}

void SettingsUpdateDefaults::setText(const QString& key, const QString& value)
{
    settings_.setValue(key, value);
}

void SettingsUpdateDefaults::remove(const QString& key)
{
    settings_.remove(key);
}

}  // namespace pennwick
