#pragma once

#include "kit/preferences/sync/PreferenceStorage.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace pennwick {

// What the shared store last reported as wrong.
enum class PreferenceCloudIssue { quotaExceeded, accountChanged, accountUnavailable };

// A store shared between the user's machines, which also hears of changes made elsewhere.
class PreferenceCloudStorage : public PreferenceStorage {
public:
    // Called with the storage keys changed elsewhere; empty when the store could not say.
    using ChangeHandler = std::function<void(const QSet<QString>& changedKeys)>;

    virtual void setOnExternalChange(ChangeHandler handler) = 0;
    virtual bool hasExternalChangeHandler() const = 0;
    virtual std::optional<PreferenceCloudIssue> issue() const = 0;
    // Asks the store to exchange its contents with the other machines now.
    virtual void synchronize() = 0;
};

}  // namespace pennwick
