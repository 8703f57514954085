#pragma once

#include "core/markdown/StyleLooks.h"

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>

namespace pennwick {

// How one UTF-16 unit is set: bits 0 to 2 the heading level (0 none, 1 to 6), whose look
// is the heading style's, then the bold, italic and code of the other styles' looks.
namespace LetterTraits {
inline constexpr std::uint8_t headingMask = 7;
inline constexpr std::uint8_t bold = 8;
inline constexpr std::uint8_t italic = 16;
inline constexpr std::uint8_t code = 32;
inline constexpr std::uint8_t all = 63;

// The bits of a style's look over a unit set as `traits`: a heading's level replaces any
// other level, the rest adds to what is there.
std::uint8_t with(std::uint8_t traits, const StyleLook& look, int headingLevel = 0);
// The look the bits stand for.
StyleLook look(std::uint8_t traits);
}  // namespace LetterTraits

// The fonts of the editor's letters for one body font (its size and face), made once per
// set of traits and kept for as long as the body font stays.
class EditorLetters {
public:
    explicit EditorLetters(QFont body = {});

    const QFont& body() const { return body_; }
    const QFont& letter(std::uint8_t traits);
    // Zero advance: markup that stays in the text but takes no room.
    const QFont& hidden() const { return hidden_; }

private:
    QFont body_;
    QFont hidden_;
    std::array<std::optional<QFont>, LetterTraits::all + 1> made_;
};

}  // namespace pennwick
