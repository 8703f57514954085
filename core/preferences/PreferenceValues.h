#pragma once

#include "core/note-session/NoteMode.h"
#include "core/project-model/NoteStart.h"
#include "core/project-model/TextSize.h"

#include <QString>

#include <array>
#include <optional>

namespace pennwick {

// The part of the window a text size applies to. Never stored itself.
enum class TextArea { folders, notes, board, note };

// The type family of a note's text.
enum class NoteFont { system, serif, monospaced, rounded };

// How many lines of excerpt the note list shows under each title.
enum class ExcerptLines { none = 0, one = 1, two = 2, three = 3 };

namespace TextSizes {
inline constexpr std::array<TextSize, 4> allCases{TextSize::small, TextSize::medium, TextSize::large,
                                                  TextSize::extraLarge};
QString raw(TextSize size);  // "small", "medium", "large", "extraLarge"
// Only the exact raw texts, letter case included.
std::optional<TextSize> fromRaw(QStringView raw);
double scale(TextSize size);  // 0.9, 1.0, 1.25, 1.5
// The base size scaled and rounded to a whole point, halves away from zero.
double pointSize(TextSize size, double base);
}  // namespace TextSizes

namespace TextAreas {
inline constexpr std::array<TextArea, 4> allCases{TextArea::folders, TextArea::notes, TextArea::board, TextArea::note};
}  // namespace TextAreas

namespace NoteFonts {
inline constexpr std::array<NoteFont, 4> allCases{NoteFont::system, NoteFont::serif, NoteFont::monospaced,
                                                  NoteFont::rounded};
QString raw(NoteFont font);
std::optional<NoteFont> fromRaw(QStringView raw);
// Monospaced for editing, the system font for reading.
NoteFont standard(NoteMode mode);
}  // namespace NoteFonts

namespace NoteStarts {
inline constexpr std::array<NoteStart, 2> allCases{NoteStart::title, NoteStart::text};
QString raw(NoteStart start);  // "title", "text"
std::optional<NoteStart> fromRaw(QStringView raw);
}  // namespace NoteStarts

namespace ExcerptLineCounts {
inline constexpr std::array<ExcerptLines, 4> allCases{ExcerptLines::none, ExcerptLines::one, ExcerptLines::two,
                                                      ExcerptLines::three};
inline constexpr ExcerptLines standard = ExcerptLines::two;
inline int raw(ExcerptLines lines) { return static_cast<int>(lines); }
// Exactly 0 to 3.
std::optional<ExcerptLines> fromRaw(std::int64_t raw);
inline bool showsExcerpt(ExcerptLines lines) { return lines != ExcerptLines::none; }
// Lines a row keeps room for: at least one, for the date.
inline int lineCount(ExcerptLines lines) { return lines == ExcerptLines::none ? 1 : raw(lines); }
}  // namespace ExcerptLineCounts

// The folder column's widths in points for a text size; multiples of 4, at most 320.
struct FolderColumnWidth {
    double minimum = 0;
    double ideal = 0;
    double maximum = 0;

    static FolderColumnWidth forSize(TextSize size);
    friend bool operator==(const FolderColumnWidth&, const FolderColumnWidth&) = default;
};

}  // namespace pennwick
