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

void SettingsDefaultsStore::setData(const QString& key, const QByteArray& value)
{
    settings_.setValue(key, value);
    settings_.sync();
}

void SettingsDefaultsStore::setString(const QString& key, const QString& value)
{
    settings_.setValue(key, value);
    settings_.sync();
}

void SettingsDefaultsStore::remove(const QString& key)
{
    settings_.remove(key);
    settings_.sync();
}

}  // namespace pennwick
