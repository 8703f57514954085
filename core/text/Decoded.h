#pragma once

// The result of decoding a stored or transferred JSON value, for headers that declare a
// decoder without reading any JSON themselves; Json.h holds the error and the readers.

#include "core/text/Expected.h"

namespace pennwick {

struct DecodingError;

template <typename T>
using Decoded = Expected<T, DecodingError>;

}  // namespace pennwick
