#pragma once

// The kit's named text roles as fonts: each role is a text style scaled from the
// application's font, read as the 13-point body text.

#include <QFont>

#include <array>

class QWidget;

namespace pennwick {

enum class CorvaloFont {
    title,
    text,
    textSemibold,
    support,
    supportSemibold,
    heading,
    welcomeTitle,
    mark,
    detail,
    detailSemibold,
    keyCap,
    versionLine,
    footerSymbol,
    readout,
};

inline constexpr std::array kAllFontRoles{
    CorvaloFont::title,        CorvaloFont::text,           CorvaloFont::textSemibold, CorvaloFont::support,
    CorvaloFont::supportSemibold, CorvaloFont::heading,     CorvaloFont::welcomeTitle, CorvaloFont::mark,
    CorvaloFont::detail,       CorvaloFont::detailSemibold, CorvaloFont::keyCap,       CorvaloFont::versionLine,
    CorvaloFont::footerSymbol, CorvaloFont::readout,
};

// The desktop text styles the roles are built on, by their size over 13-point body.
enum class TextStyle { largeTitle, title, title2, title3, headline, body, callout, subheadline, caption };

inline constexpr double kBodyPointSize = 13.0;

double textStylePoints(TextStyle style);

// A text style at its size relative to `base` (the application font, taken as body).
QFont textStyleFont(TextStyle style, const QFont& base);
// The text style's font at another weight.
QFont textStyleFont(TextStyle style, const QFont& base, QFont::Weight weight);

QFont kitFont(CorvaloFont role, const QFont& base);
QFont kitFont(CorvaloFont role);

// Sets the role's font on the widget and, through font inheritance, its children.
void setKitFont(QWidget* widget, CorvaloFont role);

} // namespace pennwick
