#pragma once

#include "platform/defaults/DefaultsStore.h"

#include <QSettings>

namespace pennwick {

// Defaults kept in an INI file. Every write that changes the file is saved at once;
// QSettings replaces the file atomically and locks it against a second running instance.
class SettingsDefaultsStore final : public DefaultsStore {
public:
    explicit SettingsDefaultsStore(const QString& filePath);

    // The application's settings file in the user's configuration folder
    // ($XDG_CONFIG_HOME/Pennwick/<suite>.conf); the standard suite is "Pennwick".
    static QString standardPath(const QString& suite = QStringLiteral("Pennwick"));

    std::optional<QByteArray> data(const QString& key) const override;
    std::optional<QString> string(const QString& key) const override;
    void setData(const QString& key, const QByteArray& value) override;
    void setString(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

    QString filePath() const { return settings_.fileName(); }

private:
    // Whether the file holds `value` under `key`; no value: holds nothing there.
    bool holds(const QString& key, const std::optional<QVariant>& value) const;
    void store(const QString& key, const std::optional<QVariant>& value);

    mutable QSettings settings_;
};

}  // namespace pennwick
