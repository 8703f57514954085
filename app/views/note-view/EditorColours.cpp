#include "app/views/note-view/EditorColours.h"

namespace pennwick {

namespace {

QColor withAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

EditorColours EditorColours::from(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    EditorColours c;
    c.text = text;
    c.secondary = withAlpha(text, 0.5);
    c.link = palette.color(QPalette::Active, QPalette::Link);
    c.codeFill = withAlpha(text, 0.07);
    c.quoteBar = withAlpha(text, 0.22);
    return c;
}

}  // namespace pennwick
