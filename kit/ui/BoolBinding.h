#pragma once

#include <functional>

namespace pennwick {

// A value the caller owns and a view may change: read with `get`, written with `set`.
struct BoolBinding {
    std::function<bool()> get;
    std::function<void(bool)> set;
};

} // namespace pennwick
