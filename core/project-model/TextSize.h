#pragma once

namespace pennwick {

// How large the text of one area of the window is drawn.
enum class TextSize { small, medium, large, extraLarge };

}  // namespace pennwick
