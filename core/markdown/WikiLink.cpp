/*
 * Reads one wiki link at a given place of a line and records its parts as ranges rather than
 * copies. Both parse() forms run the same scanner, which goes once from the opening brackets to
 * the closing ones, noting the first separator and heading mark, and builds the link only after
 * the close is found. targetText() later turns the target's range back into text, so it needs the
 * same units that were parsed.
 */
#include "core/markdown/WikiLink.h"

#include "core/project-model/NoteFile.h"
#include "core/text/Text.h"

namespace pennwick {
namespace {

// ASCII punctuation that a backslash escapes inside a link; "|", "[" and "]" have
// their own meaning after a backslash.
bool isEscapable(char16_t c)
{
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || c == 92 || (c >= 94 && c <= 96) || c == 123
        || c == 125 || c == 126;
}

// A whole pair is copied and each lone half becomes one U+FFFD, so the result has as many units as
// the input.
QString repaired(QStringView units)
{
    QString out;
    out.reserve(units.size());
    for (qsizetype i = 0; i < units.size(); ++i) {
        const char16_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < units.size() && QChar::isLowSurrogate(units[i + 1].unicode())) {
            out.append(QChar(c));
            out.append(units[++i]);
        } else if (QChar::isSurrogate(c)) {
            out.append(QChar(0xFFFD));
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

bool namesPicture(QStringView target)
{
    const QString name = repaired(target);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    return NoteFile::imageExtensions().contains(text::lowercased(QStringView(name).mid(dot + 1)));
}

// For ‹[[Plan#Day|go]]› parsed from 0, the range is 0 ..< 15, the target 2 ..< 6, the heading 7
// ..< 10 and the text 11 ..< 13.
template <typename Taken>
std::optional<WikiLink> parseLink(QStringView units, qsizetype start, qsizetype end, const Taken& taken)
{
    end = std::min(end, units.size());
    if (start < 0 || start >= end)
        return std::nullopt;
    const auto at = [&](qsizetype i) { return units[i].unicode(); };

    const bool isEmbed = at(start) == u'!';
    const qsizetype b = isEmbed ? start + 1 : start;
    if (b + 1 >= end || at(b) != u'[' || at(b + 1) != u'[')
        return std::nullopt;
    const qsizetype c = b + 2;
    if (c >= end)
        return std::nullopt;
    // The opening marks are checked here, since the scan below begins behind them.
    for (qsizetype i = start; i < c; ++i) {
        if (taken(i))
            return std::nullopt;
    }

    std::optional<qsizetype> separator;  // where the target part ends
    qsizetype afterSeparator = 0;
    std::optional<qsizetype> headingMark;
    std::optional<qsizetype> close;
    qsizetype p = c;
    while (p < end) {
        const char16_t u = at(p);
        if (u == u'[')
            return std::nullopt;
        // A "]" must be the first of a closing pair; a single one, as in ‹[[a]b]]›, ends the
        // attempt with no link.
        if (u == u']') {
            if (p + 1 < end && at(p + 1) == u']' && !taken(p) && !taken(p + 1)) {
                close = p;
                break;
            }
            return std::nullopt;
        }
        if (u == u'\\' && p + 1 < end) {
            const char16_t next = at(p + 1);
            if (next == u'[' || next == u']')
                return std::nullopt;
            // The separator starts at the backslash, so that it stays out of the target, and what
            // follows starts behind the "|": ‹[[a\|b]]› has the target 2 ..< 3 and the text from
            // 5. A later "\|" is plain text.
            if (next == u'|') {
                if (!separator) {
                    separator = p;
                    afterSeparator = p + 2;
                }
                p += 2;
                continue;
            }
            // Both units are passed over before `taken` is asked, so an escape inside the link
            // does not break it. An escaped "#" marks no heading: in ‹[[a\#b]]› the target is 2
            // ..< 6, backslash included.
            if (isEscapable(next)) {
                p += 2;
                continue;
            }
        }
        if (taken(p))
            return std::nullopt;
        if (u == u'|' && !separator) {
            separator = p;
            afterSeparator = p + 1;
        } else if (u == u'#' && !separator && !headingMark) {
            headingMark = p;
        }
        ++p;
    }
    if (!close)
        return std::nullopt;

    const qsizetype q = *close;
    const qsizetype partEnd = separator.value_or(q);
    // A heading mark is noted only before the separator, so it is the earlier end when both exist.
    // ‹[[#Day]]› has an empty target and is no link.
    const UnitRange target{c, headingMark.value_or(partEnd)};
    if (target.isEmpty())
        return std::nullopt;
    bool blank = true;
    for (qsizetype i = target.lower; i < target.upper && blank; ++i)
        blank = at(i) == u' ' || at(i) == u'\t';
    if (blank)
        return std::nullopt;

    WikiLink link;
    link.range = {start, q + 2};
    link.target = target;
    link.isEmbed = isEmbed;
    if (headingMark)
        link.heading = UnitRange{*headingMark + 1, partEnd};
    if (separator) {
        const UnitRange after{afterSeparator, q};
        const QStringView afterUnits = units.sliced(after.lower, after.length());
        // Digits are a size only in an embed whose target has a picture's extension; in other
        // links "300" is the text to show.
        if (isEmbed && WikiLink::isSize(afterUnits) && namesPicture(units.sliced(c, target.length())))
            link.size = after;
        else
            link.text = after;
    }
    return link;
}

}  // namespace

std::optional<WikiLink> WikiLink::parse(QStringView units, qsizetype start, qsizetype end)
{
    return parseLink(units, start, end, [](qsizetype) { return false; });
}

std::optional<WikiLink> WikiLink::parse(QStringView units, qsizetype start, qsizetype end,
                                        const std::function<bool(qsizetype)>& taken)
{
    return parseLink(units, start, end, taken);
}

bool WikiLink::isSize(QStringView units)
{
    // `digits` counts the current piece only and restarts at "x": "300x" ends with none and fails,
    // "x200" fails at its "x", and "1x2x3" fails at the second.
    int pieces = 1;
    qsizetype digits = 0;
    for (const QChar ch : units) {
        const char16_t u = ch.unicode();
        if (u == u'x') {
            if (digits == 0 || ++pieces > 2)
                return false;
            digits = 0;
        } else if (u >= u'0' && u <= u'9') {
            ++digits;
        } else {
            return false;
        }
    }
    return digits > 0;
}

std::optional<QString> WikiLink::targetText(QStringView text) const
{
    if (text.size() < target.upper || target.lower < 0)
        return std::nullopt;
    return repaired(text.sliced(target.lower, target.length()));
}

}  // namespace pennwick
