#include "app/models/browsing/StyleFonts.h"

namespace pennwick {

QFont StyleFonts::of(const QFont& text, const QFont& code, const StyleLook& look)
{
    QFont font = text;
    if (look.code) {
        // Code inside bold text stays bold.
        font = code;
        font.setWeight(text.weight());
    }
    if (look.bold)
        font.setWeight(QFont::Bold);
    // Where the face has no italic, fontconfig slants the upright one.
    if (look.italic)
        font.setItalic(true);
    if (look.struck)
        font.setStrikeOut(true);
    return font;
}

}  // namespace pennwick
