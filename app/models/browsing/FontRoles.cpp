/*
 * Turns a font role or heading level, together with the reader's text size and note font, into a
 * QFont. It does so in two steps: a plain `RoleFont` with pixels, weight and design is worked out
 * first, and only then is a family looked up for the design. The check for installed families is
 * passed in, so the lookup can run without the real font database.
 */
#include "app/models/browsing/FontRoles.h"

#include "core/note-session/NoteMeasures.h"
#include "platform/code-font/CodeFont.h"

#include <QCoreApplication>
#include <QFontDatabase>

#include <cmath>

namespace pennwick {

double FontRoles::preferredSize(FontRole role)
{
    switch (role) {
    case FontRole::title: return 22;
    case FontRole::headline: return 13;
    case FontRole::subheadline: return 11;
    case FontRole::body: return 13;
    case FontRole::code: return 13;
    }
    // Reached only by a value outside the enum, which gets the body size.
    return 13;
}

bool FontRoles::isBold(FontRole role)
{
    return role == FontRole::title || role == FontRole::headline;
}

RoleFont RoleFonts::forRole(TextSize size, NoteFont font, FontRole role)
{
    // At a scale of 1.1, for instance, a headline is 13 × 1.1 = 14.3 and becomes 14 pixels.
    return {std::round(FontRoles::preferredSize(role) * TextSizes::scale(size)), FontRoles::isBold(role),
            role == FontRole::code ? NoteFont::monospaced : font};
}

// The factor is applied to the body size after that has been rounded to whole pixels.
double RoleFonts::headingSize(int level, TextSize size, NoteFont font)
{
    // The heading factors are kept by heading number, h1 being 1.
    return NoteMeasures::headingSize(std::int64_t(level) + 1, forRole(size, font, FontRole::body).pixels);
}

RoleFont RoleFonts::heading(int level, TextSize size, NoteFont font)
{
    return {headingSize(level, size, font), true, font};
}

std::optional<QString> RoleFonts::designFamily(NoteFont design, const FamilyCheck& installed)
{
    // Debian ships no rounded system face; these are the rounded families its archive
    // offers, tried in order.
    static const std::array<QString, 4> rounded{QStringLiteral("Nunito"), QStringLiteral("Varela Round"),
                                                QStringLiteral("M PLUS Rounded 1c"), QStringLiteral("Comfortaa")};
    switch (design) {
    case NoteFont::system:
        return std::nullopt;
    case NoteFont::serif:
        return QStringLiteral("serif");
    case NoteFont::monospaced:
        return CodeFont::family();
    case NoteFont::rounded:
        // The first installed family wins: with Varela Round and Comfortaa both present, Varela
        // Round is taken.
        for (const QString& family : rounded)
            if (installed(family))
                return family;
        return std::nullopt;
    }
    return std::nullopt;
}

QFont RoleFonts::font(const RoleFont& spec, const FamilyCheck& installed)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Without a family the system font keeps its own, but size and weight below still apply.
    if (auto family = designFamily(spec.design, installed)) {
        font.setFamilies({*family});
        // The hint guides Qt's choice of a substitute when the named family cannot be matched.
        if (spec.design == NoteFont::serif)
            font.setStyleHint(QFont::Serif);
        if (spec.design == NoteFont::monospaced) {
            font.setStyleHint(QFont::Monospace);
            font.setFixedPitch(true);
        }
    }
    // The cast drops any fraction, and Qt refuses a pixel size of zero or less.
    font.setPixelSize(int(spec.pixels));
    font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont RoleFonts::font(const RoleFont& spec)
{
    // Only the rounded design calls this check; the others never ask.
    return font(spec, [](const QString& family) { return QFontDatabase::hasFamily(family); });
}

QString NoteFontLabels::label(NoteFont font)
{
    // Each name stays a literal inside its call, because Qt's translation tools collect the texts
    // from the source.
    switch (font) {
    case NoteFont::system: return QCoreApplication::translate("NoteFont", "System");
    case NoteFont::serif: return QCoreApplication::translate("NoteFont", "Serif");
    case NoteFont::monospaced: return QCoreApplication::translate("NoteFont", "Monospaced");
    case NoteFont::rounded: return QCoreApplication::translate("NoteFont", "Rounded");
    }
    return {};
}

QFont RoleFonts::systemFont(TextSize size, FontRole role)
{
    return font(forRole(size, NoteFont::system, role));
}

}  // namespace pennwick
