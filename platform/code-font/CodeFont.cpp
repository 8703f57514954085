/*
 * Picks the first candidate family in which "i" and "W" advance equally, remembers it for the
 * process and wraps it in a font for code.
 */
#include "platform/code-font/CodeFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace pennwick::CodeFont {

QStringList candidates()
{
    return {QFontDatabase::systemFont(QFontDatabase::FixedFont).family(),
            QStringLiteral("monospace"),
            QStringLiteral("DejaVu Sans Mono"),
            QStringLiteral("Noto Sans Mono"),
            QStringLiteral("Liberation Mono"),
            QStringLiteral("Noto Mono"),
            QStringLiteral("FreeMono")};
}

// Qt substitutes another font for a family that is not installed, so this judges what would be
// drawn, not whether the family exists.
bool drawsMonospaced(const QString& family)
{
    QFont font(family);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(u'i') == metrics.horizontalAdvance(u'W');
}

QString firstMonospaced(const QStringList& families)
{
    for (const QString& family : families)
        if (!family.isEmpty() && drawsMonospaced(family))
            return family;
    // An empty list yields an empty string.
    return families.value(0);
}

QString family()
{
    static const QString chosen = firstMonospaced(candidates());
    return chosen;
}

QFont font()
{
    QFont font(family());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

}  // namespace pennwick::CodeFont
