/*
 * Makes the colour sets for screen and paper and lays a style's look over a text format. Neither
 * set gives a fill, so those stay invalid and `apply` leaves the background alone.
 */
#include "app/models/browsing/StyleColours.h"

#include <QPalette>
#include <QTextCharFormat>

namespace pennwick {

QColor StyleColours::faded(QColor colour, double alpha)
{
    // Replaces the colour's own opacity rather than multiplying it.
    colour.setAlphaF(float(alpha));
    return colour;
}

StyleColours StyleColours::screen(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    StyleColours c;
    c.inks[std::size_t(InkRole::text)] = text;
    c.inks[std::size_t(InkRole::secondary)] = faded(text, 0.5);
    c.inks[std::size_t(InkRole::link)] = palette.color(QPalette::Active, QPalette::Link);
    return c;
}

StyleColours StyleColours::paper()
{
    StyleColours c;
    c.inks[std::size_t(InkRole::text)] = QColor(0, 0, 0);
    c.inks[std::size_t(InkRole::secondary)] = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
    // Paper has no link colour: a link prints in the colour around it, underlined.
    c.underlinesLinks = true;
    return c;
}

void StyleColours::apply(QTextCharFormat& format, const StyleLook& look) const
{
    // Plain text ink is skipped, so a run inside a quote keeps the quote's colour.
    if (look.ink != InkRole::text)
        if (const QColor colour = ink(look.ink); colour.isValid())
            format.setForeground(colour);
    // On paper this also turns underlining off for runs that are not links; on screen the format's
    // underline is left as it was.
    if (underlinesLinks)
        format.setFontUnderline(look.ink == InkRole::link);
    if (const QColor colour = fill(look.fill); colour.isValid())
        format.setBackground(colour);
}

}  // namespace pennwick
