#pragma once

// A login-item service that keeps its status in memory and can refuse every change.

#include "kit/ui/LoginItemService.h"

namespace pennwick::testing {

class FakeLoginItemService : public LoginItemService {
public:
    LoginItemStatus current = LoginItemStatus::notRegistered;
    LoginItemStatus afterRegister = LoginItemStatus::enabled;
    std::optional<QString> refusal;
    int calls = 0;

    LoginItemStatus status() const override { return current; }
    std::optional<QString> registerItem() override
    {
        ++calls;
        if (!refusal)
            current = afterRegister;
        return refusal;
    }
    std::optional<QString> unregisterItem() override
    {
        ++calls;
        if (!refusal)
            current = LoginItemStatus::notRegistered;
        return refusal;
    }
};

} // namespace pennwick::testing
