#pragma once

#include "core/preferences/PreferenceValues.h"

#include <QFont>
#include <QString>

#include <array>
#include <functional>

namespace pennwick {

// The part a piece of text plays; it fixes the size, the weight and, for code, the design.
enum class FontRole { title, headline, subheadline, body, code };

namespace FontRoles {
inline constexpr std::array<FontRole, 5> allCases{FontRole::title, FontRole::headline, FontRole::subheadline,
                                                  FontRole::body, FontRole::code};

// The role's size at the standard text size, in device-independent pixels.
double preferredSize(FontRole role);
bool isBold(FontRole role);
}  // namespace FontRoles

// What a role gives at a text size and note font, before any family is looked up.
struct RoleFont {
    double pixels = 0;
    bool bold = false;
    NoteFont design = NoteFont::system;
    friend bool operator==(const RoleFont&, const RoleFont&) = default;
};

namespace RoleFonts {
// Sizes are rounded to whole pixels, halves away from zero; code is always monospaced.
RoleFont forRole(TextSize size, NoteFont font, FontRole role);
// A Markdown heading by its zero-based level (0 for h1): the body size times the level's
// factor, bold, in the note font (never the code design). Level 5 and beyond is body-sized.
RoleFont heading(int level, TextSize size, NoteFont font);
double headingSize(int level, TextSize size, NoteFont font);

// The family that gives a design, asked of `installed`; none when no installed family
// has it, and the system font stands in.
using FamilyCheck = std::function<bool(const QString& family)>;
std::optional<QString> designFamily(NoteFont design, const FamilyCheck& installed);

// The font itself, from the installed families.
QFont font(const RoleFont& spec);
// The role in the system design, as lists, cards and rows use it.
QFont systemFont(TextSize size, FontRole role);
QFont font(const RoleFont& spec, const FamilyCheck& installed);
}  // namespace RoleFonts

namespace NoteFontLabels {
// The name the font pickers show.
QString label(NoteFont font);
}  // namespace NoteFontLabels

}  // namespace pennwick
