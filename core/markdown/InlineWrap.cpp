/*
 * Turns asterisk emphasis on or off around a selection and hands back the edit and the new
 * selection. toggle trims the selection, steps inside the asterisks it holds at both ends, then
 * counts those around what is left to choose between unwrapping and wrapping. Offsets are UTF-16
 * units of the whole text.
 */
#include "core/markdown/InlineWrap.h"

#include "core/markdown/InlineStyles.h"

#include <algorithm>

namespace pennwick {

text::TextRange InlineWrap::trimmed(QStringView text, text::TextRange selection)
{
    const qsizetype end = std::clamp<qsizetype>(selection.end(), 0, text.size());
    qsizetype lower = std::clamp<qsizetype>(selection.location, 0, end);
    qsizetype upper = end;
    while (lower < upper && MarkdownLine::isWhitespace(text[lower].unicode()))
        ++lower;
    while (upper > lower && MarkdownLine::isWhitespace(text[upper - 1].unicode()))
        --upper;
    if (lower == upper)
        return {end, 0};
    return {lower, upper - lower};
}

qsizetype InlineWrap::innerStars(QStringView text, text::TextRange range)
{
    qsizetype leading = 0;
    while (leading < range.length && text[range.location + leading] == u'*')
        ++leading;
    // Both counts would take in the same asterisks here: for "***" they give 3 and 3, and toggle
    // would compute a length of -3.
    if (leading == range.length)
        return 0;
    qsizetype trailing = 0;
    while (trailing < range.length && text[range.end() - 1 - trailing] == u'*')
        ++trailing;
    return std::min(leading, trailing);
}

TextChange InlineWrap::toggle(InlineMark mark, QStringView text, text::TextRange selection)
{
    const qsizetype width = mark == InlineMark::strong ? 2 : 1;
    const text::TextRange range = trimmed(text, selection);
    const qsizetype stars = innerStars(text, range);
    const qsizetype d = range.location + stars;
    const qsizetype n = range.length - 2 * stars;

    qsizetype before = 0;
    while (d - before > 0 && text[d - before - 1] == u'*')
        ++before;
    qsizetype after = 0;
    while (d + n + after < text.size() && text[d + n + after] == u'*')
        ++after;
    // With "***word***" this is 3: strong leaves "*word*", emphasis leaves "**word**". With 2,
    // emphasis wraps again to "***word***".
    const qsizetype around = std::min(before, after);

    // Three asterisks are both: strong by count, emphasis by parity.
    const bool wrapped = mark == InlineMark::strong ? around >= 2 : around % 2 == 1;
    const QString inner = text.sliced(d, n).toString();
    // A wrapped range has at least width asterisks on each side, so the widened range stays inside
    // the text.
    if (wrapped)
        return {{d - width, n + 2 * width}, inner, {d - width, n}};
    const QString delimiter(width, u'*');
    return {{d, n}, delimiter + inner + delimiter, {d + width, n}};
}

}  // namespace pennwick
