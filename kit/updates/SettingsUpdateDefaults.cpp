#include "kit/updates/SettingsUpdateDefaults.h"

#include <QDateTime>
#include <QSettings>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pennwick {

std::optional<Instant> SettingsUpdateDefaults::date(const QString& key) const
{
    const QVariant value = settings_.value(key);
    if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
        return std::nullopt;
    // A date beyond the nanosecond range (a settings file edited to the year 9000) is
    // held at the range's end: still in the future, which makes a check due.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    const std::int64_t ms = std::clamp<std::int64_t>(value.toDateTime().toMSecsSinceEpoch(), -limit, limit);
    return Instant::fromNanoseconds(ms * 1'000'000);
}

std::optional<QString> SettingsUpdateDefaults::text(const QString& key) const
{
    const QVariant value = settings_.value(key);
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
