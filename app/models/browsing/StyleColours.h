#pragma once

#include "core/markdown/StyleLooks.h"

#include <QColor>

#include <array>
#include <cstddef>

class QPalette;
class QTextCharFormat;

namespace pennwick {

// The colours a style's look paints its text and its background in, on one surface: the
// screen's, in the palette's colours, for the editor and the reading view; or paper's,
// fixed, for the printed note. Every surface sets a styled run's colours through `apply`,
// so a style declared with an ink or a fill shows in it wherever the note is drawn.
struct StyleColours {
    // By role. An invalid ink keeps the colour around the run; an invalid fill, the
    // surface's background.
    std::array<QColor, std::size_t(InkRole::last) + 1> inks;
    std::array<QColor, std::size_t(FillRole::last) + 1> fills;
    // Where a link's ink cannot tell it apart, a line under it does.
    bool underlinesLinks = false;

    static StyleColours screen(const QPalette& palette);
    static StyleColours paper();
    // The colour at `alpha` opacity, as the screen fades its text for markup and for what
    // it draws behind and beside the text.
    static QColor faded(QColor colour, double alpha);

    QColor ink(InkRole role) const { return inks[std::size_t(role)]; }
    QColor fill(FillRole role) const { return fills[std::size_t(role)]; }

    // The look's ink, background and underline over a run whose format holds the colour
    // around it already (the text's, or a quote's).
    void apply(QTextCharFormat& format, const StyleLook& look) const;
};

}  // namespace pennwick
