/*
 * Backs the update checker's typed entries with QSettings: the setters write through and the
 * getters look the key up on each call, so no value is cached here.
 */
#pragma once

#include "kit/updates/UpdateDefaults.h"

class QSettings;

namespace pennwick {

// Over an application's QSettings, which must outlive it.
class SettingsUpdateDefaults final : public UpdateDefaults {
public:
    explicit SettingsUpdateDefaults(QSettings& settings) : settings_(settings) {}

    std::optional<Instant> date(const QString& key) const override;
    std::optional<QString> text(const QString& key) const override;
    void setDate(const QString& key, Instant value) override;
    void setText(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

private:
    QSettings& settings_;
};

}  // namespace pennwick
