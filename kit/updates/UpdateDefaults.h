#pragma once

#include "core/text/Instant.h"

#include <QString>

#include <optional>

namespace pennwick {

// The few typed entries the update checker keeps in the user's settings. A read of an
// absent entry, or of one that holds a value of another type, gives none.
class UpdateDefaults {
public:
    virtual ~UpdateDefaults() = default;
    virtual std::optional<Instant> date(const QString& key) const = 0;
    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual void setDate(const QString& key, Instant value) = 0;
    virtual void setText(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
};

}  // namespace pennwick
