/*
 * Gives none as the token at each call, so its users find no account.
 */
#pragma once

#include "platform/keyvalue/AccountIdentitySource.h"

namespace pennwick {

class NoAccount final : public AccountIdentitySource {

public:
    using AccountIdentitySource::AccountIdentitySource;
    std::optional<QByteArray> token() override { return std::nullopt; }
};

}  // namespace pennwick
