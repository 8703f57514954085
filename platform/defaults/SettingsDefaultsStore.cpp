#include "platform/defaults/SettingsDefaultsStore.h"

#include <QStandardPaths>

namespace pennwick {

SettingsDefaultsStore::SettingsDefaultsStore(const QString& filePath) : settings_(filePath, QSettings::IniFormat) {}

QString SettingsDefaultsStore::standardPath(const QString& suite)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pennwick/") +
           suite + QStringLiteral(".conf");
}

std::optional<QByteArray> SettingsDefaultsStore::data(const QString& key) const
{
    // The INI file marks bytes as @ByteArray(...); a plain entry reads back as text.
    const QVariant v = settings_.value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

std::optional<QString> SettingsDefaultsStore::string(const QString& key) const
{
    const QVariant v = settings_.value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

void SettingsDefaultsStore::setData(const QString& key, const QByteArray& value) { store(key, value); }

void SettingsDefaultsStore::setString(const QString& key, const QString& value) { store(key, value); }

void SettingsDefaultsStore::remove(const QString& key) { store(key, std::nullopt); }

bool SettingsDefaultsStore::holds(const QString& key, const std::optional<QVariant>& value) const
{
    if (!value)
        return !settings_.contains(key);
    // Text and bytes are told apart: the file writes them differently.
    const QVariant held = settings_.value(key);
    return held.isValid() && held.typeId() == value->typeId() && held == *value;
}

void SettingsDefaultsStore::store(const QString& key, const std::optional<QVariant>& value)
{
    // Saving takes a lock file and flushes to disk twice, on the window's thread: a value
    // the file already holds is not saved again, which spares every launch its wait. The
    // file is looked at again first (a stat, a read only when it changed), so that what
    // another instance wrote meanwhile is still replaced.
    if (holds(key, value)) {
        settings_.sync();
        if (holds(key, value))
            return;
    }
    if (value)
        settings_.setValue(key, *value);
    else
        settings_.remove(key);
    settings_.sync();
}

}  // namespace pennwick
