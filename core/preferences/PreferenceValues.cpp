/*
 * Holds the text forms of the setting values and the sizes worked out from a text size. The raw()
 * functions are the only tables of texts: fromRaw() searches them through findRaw(), so reading
 * and writing share one spelling. Line counts are numbers and have a range check instead.
 */
#include "core/preferences/PreferenceValues.h"

#include "core/project-model/BoardGrid.h"

#include <algorithm>
#include <cmath>

namespace pennwick {

namespace {

// Tries the cases in order and compares exactly, so "Medium" finds nothing. A value left out of
// allCases could be written but never read back.
template <typename T, std::size_t N>
std::optional<T> findRaw(const std::array<T, N>& cases, QString (*raw)(T), QStringView text)
{
    for (const T value : cases)
        if (raw(value) == text)
            return value;
    return std::nullopt;
}

}  // namespace

QString TextSizes::raw(TextSize size)
{
    switch (size) {
    case TextSize::small:
        return QStringLiteral("small");
    case TextSize::medium:
        return QStringLiteral("medium");
    case TextSize::large:
        return QStringLiteral("large");
    case TextSize::extraLarge:
        return QStringLiteral("extraLarge");
    }
    // Reached only by a value that is none of the enumerators.
    return QStringLiteral("medium");
}

std::optional<TextSize> TextSizes::fromRaw(QStringView raw) { return findRaw(allCases, &TextSizes::raw, raw); }

double TextSizes::scale(TextSize size) { return BoardCards::scale(size); }

double TextSizes::pointSize(TextSize size, double base) { return std::round(base * scale(size)); }

QString NoteFonts::raw(NoteFont font)
{
    switch (font) {
    case NoteFont::system:
        return QStringLiteral("system");
    case NoteFont::serif:
        return QStringLiteral("serif");
    case NoteFont::monospaced:
        return QStringLiteral("monospaced");
    case NoteFont::rounded:
        return QStringLiteral("rounded");
    }
    return QStringLiteral("system");
}

std::optional<NoteFont> NoteFonts::fromRaw(QStringView raw) { return findRaw(allCases, &NoteFonts::raw, raw); }

NoteFont NoteFonts::standard(NoteMode mode) { return mode == NoteMode::edit ? NoteFont::monospaced : NoteFont::system; }

QString NoteStarts::raw(NoteStart start)
{
    return start == NoteStart::text ? QStringLiteral("text") : QStringLiteral("title");
}

std::optional<NoteStart> NoteStarts::fromRaw(QStringView raw) { return findRaw(allCases, &NoteStarts::raw, raw); }

std::optional<ExcerptLines> ExcerptLineCounts::fromRaw(std::int64_t raw)
{
    // Checked before the cast, which would otherwise yield an ExcerptLines that matches no
    // enumerator.
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<ExcerptLines>(raw);
}

FolderColumnWidth FolderColumnWidth::forSize(TextSize size)
{
    // Small text keeps the medium column: a narrower one would clip the sidebar's rows.
    const double s = size == TextSize::large ? 1.25 : size == TextSize::extraLarge ? 1.5 : 1.0;
    // Rounds in steps of 4 points, then caps at 320. Large: 220 * 1.25 * 0.25 = 68.75, rounded to
    // 69, gives 276. Extra large: 330 * 0.25 = 82.5, rounded to 83, gives 332, capped to 320.
    const auto width = [s](double points) { return std::min(std::round(s * points * 0.25) * 4, 320.0); };
    return {width(180), width(220), 320};
}

}  // namespace pennwick
