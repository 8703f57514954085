#pragma once

// The kit's point sizes. Views use the named ones; `all` keeps the whole set in one
// place so a new view picks from it instead of inventing a size.

#include <array>

namespace pennwick::CorvaloMetrics {

inline constexpr std::array<double, 55> all{
    4, 8, 12, 16, 24, 368, 16, 32, 32, 36, 28, 32, 12, 56, 16, 12, 112, 12, 16, 40, 8, 4, 4, 12, 20, 560, 24, 480,
    24, 88, 40, 8, 20, 928, 32, 384, 432, 48, 32, 48, 80, 44, 12, 16, 28, 32, 496, 560, 176, 768, 32, 44, 32, 40, 28};

inline constexpr double focusRingOutset = 4;
inline constexpr double privacySpacing = 8;
inline constexpr double symbolColumn = 20;
inline constexpr double headerSpacing = 12;
inline constexpr double headerIcon = 48;
inline constexpr double pageTopExtra = 16;
inline constexpr double pageMargin = 32;
inline constexpr double pageSpacing = 32;
inline constexpr double fixedWindowHeight = 480;
inline constexpr double preferencesWidth = 560;
inline constexpr double preferencesContentWidth = 496;
inline constexpr double wideWindowWidth = 768;

} // namespace pennwick::CorvaloMetrics
