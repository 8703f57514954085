#pragma once

// Whether the application opens when the user logs in, as the system records it.

#include <QString>

#include <optional>

namespace pennwick {

// The system's states of a login item; only `enabled` means it will open at login.
enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

class LoginItemService {
public:
    virtual ~LoginItemService() = default;
    virtual LoginItemStatus status() const = 0;
    // Each returns a description of what went wrong, or none.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
};

} // namespace pennwick
