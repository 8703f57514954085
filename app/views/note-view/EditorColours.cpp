/*
 * Builds the editor's colours from a palette, styles first, since both inks and then the two faded
 * colours derive from them.
 */
#include "app/views/note-view/EditorColours.h"

namespace pennwick {

EditorColours EditorColours::from(const QPalette& palette)
{
    EditorColours c;
    c.styles = StyleColours::screen(palette);
    c.text = c.styles.ink(InkRole::text);
    c.secondary = c.styles.ink(InkRole::secondary);
    c.codeFill = StyleColours::faded(c.text, 0.07);
    c.quoteBar = StyleColours::faded(c.text, 0.22);
    return c;
}

}  // namespace pennwick
