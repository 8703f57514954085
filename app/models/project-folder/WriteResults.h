#pragma once

#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"

namespace pennwick {

// What a write leaves the port with: its value, or its error as a WriteFailure.
template <typename T>
Expected<T, WriteFailure> asWriteResult(Expected<T, AnyError> result)
{
    if (!result)
        return Unexpected(WriteFailures::from(result.error()));
    if constexpr (std::is_void_v<T>)
        return {};
    else
        return std::move(*result);
}

}  // namespace pennwick
