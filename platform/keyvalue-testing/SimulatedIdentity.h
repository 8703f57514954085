#pragma once

#include "platform/keyvalue/AccountIdentitySource.h"

#include <optional>

namespace pennwick {

// The account of one simulated installation, for tests: whatever the test sets.
class SimulatedIdentity final : public AccountIdentitySource {
public:
    std::optional<QByteArray> token() override { return token_; }
    std::optional<QByteArray> token_;
};

}  // namespace pennwick
