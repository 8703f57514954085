#pragma once

#include "kit/ui/update-notifier/AvailableUpdate.h"

#include <QObject>

#include <optional>

namespace pennwick {

// What kit views know of whoever offers updates: the offer, a way to ask for a check
// when one is due, and a way to set the offer aside. availableChanged() is emitted only
// when the offer really changes (it comes, goes, or names another version or link).
class UpdateNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdateNotifier() override;

    virtual std::optional<AvailableUpdate> available() const = 0;
    virtual void checkIfDue() = 0;
    virtual void setAside() = 0;

signals:
    void availableChanged();
};

}  // namespace pennwick
