#pragma once

#include <QString>

#include <array>
#include <optional>

namespace pennwick {

// How large the text of one area of the window is drawn.
enum class TextSize { small, medium, large, extraLarge };

// Where the cursor waits in a newly created note.
enum class NoteStart { title, text };

namespace TextSizes {
inline constexpr std::array<TextSize, 4> allCases{TextSize::small, TextSize::medium, TextSize::large,
                                                  TextSize::extraLarge};
inline int index(TextSize s) { return static_cast<int>(s); }
}  // namespace TextSizes

namespace NoteStarts {
inline constexpr std::array<NoteStart, 2> allCases{NoteStart::title, NoteStart::text};
}  // namespace NoteStarts

}  // namespace pennwick
