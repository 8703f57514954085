#pragma once

#include "core/markdown/AttributedText.h"
#include "core/markdown/InlineStyles.h"

#include <array>
#include <cstdint>

namespace pennwick {

// The colour a style's text takes, and the colour behind it; each surface says what a
// role is among its colours (`StyleColours`). `FillRole::none` keeps the surface's own.
enum class InkRole : std::uint8_t { text, secondary, link, last = link };
enum class FillRole : std::uint8_t { none, last = none };

// How a Markdown style sets its text, wherever the note is drawn: the editor, the reading
// view and the printed note each follow it with their own fonts (`StyleFonts`) and colours
// (`StyleColours`).
struct StyleLook {
    bool bold = false;
    bool italic = false;
    bool struck = false;
    bool code = false;         // in the code face, at the size of the text around it
    bool headingSize = false;  // at the size of its heading level
    InkRole ink = InkRole::text;
    FillRole fill = FillRole::none;

    // Both looks at once; the other's ink and fill, unless they are the plain text's.
    constexpr StyleLook with(const StyleLook& other) const
    {
        return {
            bold || other.bold,
            italic || other.italic,
            struck || other.struck,
            code || other.code,
            headingSize || other.headingSize,
            other.ink == InkRole::text ? ink : other.ink,
            other.fill == FillRole::none ? fill : other.fill,
        };
    }
    friend constexpr bool operator==(const StyleLook&, const StyleLook&) = default;
};

// Every style's look, declared once: the style as the editor's dialect names it, the
// intent the reading view's parser marks it with (none for what only the editor shows),
// and its look. A link's text is the reading view's link attribute; a heading, a code
// block and a quote are blocks there.
struct StyleDeclaration {
    MarkdownStyle::Case style;
    InlineIntents intent;
    StyleLook look;
};

namespace StyleLooks {

using Case = MarkdownStyle::Case;

// clang-format off
inline constexpr std::array declarations{
    StyleDeclaration{Case::heading,       {},                               {.bold = true, .headingSize = true}},
    StyleDeclaration{Case::strong,        InlineIntent::stronglyEmphasized, {.bold = true}},
    StyleDeclaration{Case::emphasis,      InlineIntent::emphasized,         {.italic = true}},
    StyleDeclaration{Case::strikethrough, InlineIntent::strikethrough,      {.struck = true}},
    StyleDeclaration{Case::code,          InlineIntent::code,               {.code = true}},
    StyleDeclaration{Case::codeBlock,     {},                               {.code = true}},
    StyleDeclaration{Case::tableRow,      {},                               {.code = true}},
    StyleDeclaration{Case::linkText,      {},                               {.ink = InkRole::link}},
    StyleDeclaration{Case::link,          {},                               {}},
    StyleDeclaration{Case::wikiLink,      {},                               {}},
    // The markup the editor shows beside the text: delimiters, addresses, task boxes.
    StyleDeclaration{Case::taskBox,       {},                               {.ink = InkRole::secondary}},
    StyleDeclaration{Case::linkAddress,   {},                               {.ink = InkRole::secondary}},
    StyleDeclaration{Case::markup,        {},                               {.ink = InkRole::secondary}},
};
// clang-format on

// A style added without its look, or declared twice, stops the build here rather than
// showing as plain text on one surface.
constexpr bool declaresEveryStyleOnce()
{
    for (int style = 0; style <= int(Case::last); ++style) {
        int found = 0;
        for (const StyleDeclaration& d : declarations)
            found += int(d.style) == style ? 1 : 0;
        if (found != 1)
            return false;
    }
    return declarations.size() == std::size_t(Case::last) + 1;
}
static_assert(declaresEveryStyleOnce(), "every Markdown style needs exactly one declaration of its look");

// The text of a quote, at every level.
inline constexpr StyleLook quote {.ink = InkRole::secondary};

constexpr StyleLook of(Case style)
{
    for (const StyleDeclaration& d : declarations)
        if (d.style == style)
            return d.look;
    return {};
}

// The looks of the intents together.
constexpr StyleLook of(InlineIntents intents)
{
    StyleLook look;
    for (const StyleDeclaration& d : declarations)
        if ((intents.bits() & d.intent.bits()) != 0)
            look = look.with(d.look);
    return look;
}

// A run of the reading view or the printed note: its intents' looks, and a link's.
inline StyleLook of(const InlineAttributes& attributes)
{
    StyleLook look = of(attributes.intents);
    if (attributes.link)
        look = look.with(of(Case::linkText));
    return look;
}

}  // namespace StyleLooks

}  // namespace pennwick
