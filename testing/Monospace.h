#pragma once

// Whether a font draws monospaced, judged as a reader sees it: by its letters' advances,
// not by what fontconfig records of the family (Noto Sans Mono records nothing).

#include <QFont>
#include <QFontMetricsF>

namespace pennwick::testing {

inline bool drawsMonospaced(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W');
}

}  // namespace pennwick::testing
