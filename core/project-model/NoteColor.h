#pragma once

#include "core/text/Json.h"

#include <QJsonValue>

#include <array>
#include <cstdint>
#include <optional>

namespace pennwick {

// The file's Finder-style label number, 0 to 7 in this order.
enum class NoteColor : std::uint8_t { none = 0, gray, green, purple, blue, yellow, red, orange };

namespace NoteColors {
const std::array<NoteColor, 8>& allCases();
std::optional<NoteColor> fromRaw(std::int64_t raw);  // none outside 0 to 7
NoteColor fromLabel(std::int64_t label);             // any other number reads as none
inline std::int64_t raw(NoteColor c) { return static_cast<std::int64_t>(c); }
// Stored and transferred as the bare label number.
inline QJsonValue toJson(NoteColor c) { return QJsonValue(static_cast<qint64>(raw(c))); }
Decoded<NoteColor> fromJson(const QJsonValue& v);
}  // namespace NoteColors

}  // namespace pennwick
