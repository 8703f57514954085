#include "app/views/note-view/EditorLetters.h"

#include "app/models/browsing/StyleFonts.h"
#include "core/note-session/NoteMeasures.h"
#include "platform/code-font/CodeFont.h"

#include <algorithm>

namespace pennwick {

namespace {

// The font roles size the body in pixels, other callers in points; a letter keeps the
// body's unit, since asking a pixel-sized font for points answers -1.
double sizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

void setSize(QFont& font, double size, bool pixels)
{
    if (pixels)
        font.setPixelSize(std::max(1, qRound(size)));
    else
        font.setPointSizeF(size);
}

}  // namespace

std::uint8_t LetterTraits::with(std::uint8_t traits, const StyleLook& look, int headingLevel)
{
    if (look.headingSize)
        traits = std::uint8_t((traits & ~headingMask) | (headingLevel & headingMask));
    else if (look.bold)
        traits |= bold;
    if (look.italic)
        traits |= italic;
    if (look.code)
        traits |= code;
    return traits;
}

StyleLook LetterTraits::look(std::uint8_t traits)
{
    StyleLook look;
    if ((traits & headingMask) != 0)
        look = StyleLooks::of(MarkdownStyle::Case::heading);
    return look.with({.bold = (traits & bold) != 0, .italic = (traits & italic) != 0, .code = (traits & code) != 0});
}

EditorLetters::EditorLetters(QFont body) : body_(std::move(body)), hidden_(body_)
{
    // 0.01 pt is the size at which a run's advance rounds to nothing while its characters
    // stay selectable.
    hidden_.setPointSizeF(0.01);
    hidden_.setItalic(false);
    hidden_.setStrikeOut(false);
}

const QFont& EditorLetters::letter(std::uint8_t traits)
{
    traits &= LetterTraits::all;
    if (made_[traits])
        return *made_[traits];
    QFont font = body_;
    const bool pixels = body_.pixelSize() > 0;
    const int level = traits & LetterTraits::headingMask;
    const StyleLook look = LetterTraits::look(traits);
    if (look.headingSize && level >= 1 && level <= 6)
        setSize(font, NoteMeasures::headingSize(level, sizeOf(body_)), pixels);
    QFont code = CodeFont::font();
    setSize(code, sizeOf(font), pixels);
    made_[traits] = StyleFonts::of(font, code, look);
    return *made_[traits];
}

}  // namespace pennwick
