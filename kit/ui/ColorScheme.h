#pragma once

// Light or dark, as the kit's views see it. Qt 6.4 offers no colour-scheme query, so
// the scheme is read from the palette (a window darker than its text is dark); a view
// or a test can also fix it explicitly for a widget and everything inside it.

#include <QPalette>

#include <optional>

class QWidget;

namespace pennwick {

enum class ColorScheme { light, dark };

ColorScheme colorSchemeOf(const QPalette& palette);

// The explicit scheme of the nearest widget (this one or an ancestor) that has one,
// otherwise the scheme of the widget's own palette.
ColorScheme colorScheme(const QWidget* widget);

void setColorScheme(QWidget* widget, std::optional<ColorScheme> scheme);

// A complete palette for the scheme, for windows that must look one way whatever the
// desktop says (screenshots, the gallery, tests).
QPalette kitPalette(ColorScheme scheme);

} // namespace pennwick
