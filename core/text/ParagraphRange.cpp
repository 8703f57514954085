/*
 * Finds paragraph bounds by scanning UTF-16 units outwards from a position, back to the previous
 * separator and forward past the next. paragraphBounds clamps the range first, then takes the
 * start from one scan and both ends from the other.
 */
#include "core/text/ParagraphRange.h"

#include <algorithm>

namespace pennwick::text {

qsizetype paragraphStart(QStringView text, qsizetype location)
{
    qsizetype i = std::clamp<qsizetype>(location, 0, text.size());
    // Between CR and LF: the paragraph is the one that CR LF ends.
    if (i > 0 && i < text.size() && text[i] == u'\n' && text[i - 1] == u'\r')
        --i;
    while (i > 0 && !isParagraphSeparator(text[i - 1].unicode()))
        --i;
    return i;
}

qsizetype paragraphEnd(QStringView text, qsizetype location, qsizetype* contentsEnd)
{
    qsizetype i = std::clamp<qsizetype>(location, 0, text.size());
    // From this LF the scan below would stop at once and count the CR as contents.
    if (i > 0 && i < text.size() && text[i] == u'\n' && text[i - 1] == u'\r') {
        if (contentsEnd)
            *contentsEnd = i - 1;
        return i + 1;
    }
    while (i < text.size() && !isParagraphSeparator(text[i].unicode()))
        ++i;
    if (contentsEnd)
        *contentsEnd = i;
    if (i == text.size())
        return i;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        return i + 2;
    return i + 1;
}

ParagraphBounds paragraphBounds(QStringView text, TextRange range)
{
    const qsizetype n = text.size();
    const qsizetype location = std::clamp<qsizetype>(range.location, 0, n);
    const qsizetype last = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), location, n);
    ParagraphBounds b;
    b.start = paragraphStart(text, location);
    // The paragraph of the range's last unit; an empty range uses its location.
    const qsizetype probe = last > location ? last - 1 : location;
    // Probing the last unit, not the position after it, keeps a range that ends with a terminator
    // out of the next paragraph: {0, 2} in "a\nb" ends at 2.
    b.end = paragraphEnd(text, probe, &b.contentsEnd);
    return b;
}

}  // namespace pennwick::text
