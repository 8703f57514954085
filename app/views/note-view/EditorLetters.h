#pragma once

#include <QFont>

#include <array>
#include <cstdint>
#include <optional>

namespace pennwick {

// How one UTF-16 unit is set: bits 0 to 2 the heading level (0 none, 1 to 6), then strong,
// emphasis and code.
namespace LetterTraits {
inline constexpr std::uint8_t headingMask = 7;
inline constexpr std::uint8_t strong = 8;
inline constexpr std::uint8_t emphasis = 16;
inline constexpr std::uint8_t code = 32;
inline constexpr std::uint8_t all = 63;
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
