/*
 * Turns a note's text into one where each line break is a single U+2029, with a list of what each
 * break was, and back. `split` adds one entry per break and `join` takes them in the same order,
 * so text and list must change together. With both untouched, `join` gives back exactly the units
 * `split` was given.
 */
#include "app/models/note-document/LineEnds.h"

#include <array>

namespace pennwick::LineEnds {

namespace {

QStringView spelling(LineEnd end)
{
    switch (end) {
    case LineEnd::lf: return u"\n";
    case LineEnd::crlf: return u"\r\n";
    case LineEnd::cr: return u"\r";
    case LineEnd::paragraphSeparator: return u"\u2029";
    case LineEnd::frameStart: return u"\uFDD0";
    case LineEnd::frameEnd: return u"\uFDD1";
    }
    return u"\n";
}

// Writes `size` units of `in` to `out` with every break one U+2029, and returns how many
// it wrote. A break never takes more units than it replaces, so `out` may be `in` itself.
qsizetype splitInto(const char16_t* in, qsizetype size, char16_t* out, std::vector<LineEnd>& ends)
{
    qsizetype written = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        LineEnd end;
        switch (c) {
        case u'\n': end = LineEnd::lf; break;
        case u'\r':
            // CR LF counts as one break, so "a\r\nb" gives three units and one entry, while "\n\r"
            // gives two breaks.
            if (i + 1 < size && in[i + 1] == u'\n') {
                end = LineEnd::crlf;
                ++i;
            } else {
                end = LineEnd::cr;
            }
            break;
        case u'\u2029': end = LineEnd::paragraphSeparator; break;
        case u'\uFDD0': end = LineEnd::frameStart; break;
        case u'\uFDD1': end = LineEnd::frameEnd; break;
        // `continue` moves the outer loop on, past the break recorded below the switch.
        default: out[written++] = c; continue;
        }
        out[written++] = blockBreak;
        ends.push_back(end);
    }
    return written;
}

}  // namespace

Split split(QStringView text)
{
    Split result;
    result.text.resize(text.size());
    result.text.truncate(splitInto(text.utf16(), text.size(), reinterpret_cast<char16_t*>(result.text.data()), result.ends));
    return result;
}

Split split(QString&& text)
{
    // A big note is split on every open: in its own buffer, without a second one.
    Split result;
    // data() detaches a shared string first, so its other holders keep their text unchanged.
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    text.truncate(splitInto(units, text.size(), units, result.ends));
    result.text = std::move(text);
    return result;
}

QString join(QStringView text, const std::vector<LineEnd>& ends)
{
    QString result;
    result.reserve(text.size() + text.size() / 32);
    std::size_t next = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QChar(blockBreak))
            continue;
        result.append(text.mid(start, i - start));
        result.append(spelling(next < ends.size() ? ends[next] : LineEnd::lf));
        ++next;
        start = i + 1;
    }
    result.append(text.mid(start));
    return result;
}

LineEnd dominant(const std::vector<LineEnd>& ends)
{
    // The enum's values index the counts, so the three plain kinds must stay first in it.
    std::array<std::size_t, 3> counts{};
    for (const LineEnd end : ends) {
        if (isPlain(end))
            ++counts[static_cast<std::size_t>(end)];
    }
    // LF wins a tie for the most, then CR LF: counts 2, 2, 0 give LF and 1, 2, 2 give CR LF.
    if (counts[1] > counts[0] && counts[1] >= counts[2])
        return LineEnd::crlf;
    if (counts[2] > counts[0] && counts[2] > counts[1])
        return LineEnd::cr;
    return LineEnd::lf;
}

}  // namespace pennwick::LineEnds
