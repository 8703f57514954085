#pragma once

#include "kit/preferences/sync/PreferenceCloudStorage.h"

namespace pennwick {

// The shared store of preferences that stay on this computer: it keeps nothing, reports
// nothing and never calls its handler.
class PreferencesOnThisComputer final : public PreferenceCloudStorage {
public:
    std::optional<QByteArray> data(const QString&) const override { return std::nullopt; }
    void set(const QByteArray&, const QString&) override {}
    void remove(const QString&) override {}
    void setOnExternalChange(ChangeHandler handler) override { onExternalChange_ = std::move(handler); }
    bool hasExternalChangeHandler() const override { return bool(onExternalChange_); }
    std::optional<PreferenceCloudIssue> issue() const override { return std::nullopt; }
    void synchronize() override {}

private:
    ChangeHandler onExternalChange_;
};

}  // namespace pennwick
