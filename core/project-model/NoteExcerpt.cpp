#include "core/project-model/NoteExcerpt.h"

#include "core/text/Text.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <span>
#include <optional>
#include <vector>

namespace pennwick::NoteExcerpt {
namespace {

// A line as its user-perceived characters (extended grapheme clusters). Every rule
// below reads whole characters, so a "*" carrying a combining mark is not a "*".
using Characters = std::vector<QStringView>;
using CharacterSpan = std::span<const QStringView>;

// Calls `take` with each character of `s` in turn, at most `limit` of them (all when
// negative).
template <typename Take>
void eachCharacter(QStringView s, qsizetype limit, Take take)
{
    if (s.isEmpty())
        return;
    qsizetype taken = 0;
    const auto full = [&] { return limit >= 0 && taken >= limit; };
    // Most lines hold no marks or joiners: each scalar is a character, and segmenting
    // them (which reads the whole line first) would be most of the excerpt's cost.
    if (text::eachScalarIsAGrapheme(s)) {
        for (qsizetype i = 0; i < s.size() && !full(); ++taken) {
            const int units = s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
            take(QStringView(s.data() + i, units));
            i += units;
        }
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), s.size());
    qsizetype start = 0;
    while (start < s.size() && !full()) {
        qsizetype next = finder.toNextBoundary();
        if (next <= start)
            next = s.size();
        take(s.mid(start, next - start));
        ++taken;
        start = next;
    }
}

Characters characters(QStringView s, qsizetype limit = -1)
{
    Characters out;
    out.reserve(static_cast<size_t>(limit >= 0 ? std::min(limit, s.size()) : s.size()));
    eachCharacter(s, limit, [&](QStringView c) { out.push_back(c); });
    return out;
}

// A line's characters, held in `held` when they fit, as nearly every line's do, else in
// `spilled`: every note's first lines are cleaned as its folder is read, and an array on
// the heap of a line's characters is too large for the allocator's quick reuse.
constexpr std::size_t heldCharacters = 256;
CharacterSpan lineCharacters(QStringView s, std::array<QStringView, heldCharacters>& held, Characters& spilled)
{
    std::size_t count = 0;
    eachCharacter(s, -1, [&](QStringView c) {
        if (count < held.size()) {
            held[count] = c;
        } else {
            if (spilled.empty())
                spilled.assign(held.begin(), held.end());
            spilled.push_back(c);
        }
        ++count;
    });
    return count <= held.size() ? CharacterSpan(held.data(), count) : CharacterSpan(spilled);
}

bool is(QStringView c, char16_t ch) { return c.size() == 1 && c[0] == ch; }
char32_t firstScalar(QStringView c) { return text::scalarAt(c, 0); }
bool isWhitespace(QStringView c) { return text::isWhiteSpace(firstScalar(c)); }
bool isLetterOrNumber(QStringView c)
{
    const char32_t s = firstScalar(c);
    return text::isAlphabetic(s) || text::isNumeric(s);
}
bool isPunctuationOrSymbol(QStringView c)
{
    return (U_MASK(text::generalCategory(firstScalar(c))) & (U_GC_P_MASK | U_GC_S_MASK)) != 0;
}
bool isAsciiDigit(QStringView c) { return c.size() == 1 && c[0] >= u'0' && c[0] <= u'9'; }

// The characters from `from` to `to` as one view: a line's characters lie side by side
// in its text.
QStringView joined(CharacterSpan cs, size_t from, size_t to)
{
    if (from >= to)
        return {};
    return QStringView(cs[from].data(), cs[to - 1].data() + cs[to - 1].size());
}

// A character that may begin inline markup, or an escape.
bool mayBeMarkup(QStringView c)
{
    if (c.size() != 1)
        return false;
    switch (c[0].unicode()) {
    case u'\\':
    case u'`':
    case u'!':
    case u'[':
    case u'*':
    case u'~':
    case u'_':
        return true;
    default:
        return false;
    }
}

bool startsWithRun(CharacterSpan cs, char16_t ch, size_t count)
{
    if (cs.size() < count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!is(cs[i], ch))
            return false;
    return true;
}

bool isThematicBreak(CharacterSpan cs)
{
    size_t count = 0;
    char16_t mark = 0;
    for (QStringView c : cs) {
        if (isWhitespace(c))
            continue;
        if (count++ == 0) {
            if (!is(c, u'-') && !is(c, u'*') && !is(c, u'_'))
                return false;
            mark = c[0].unicode();
        } else if (!is(c, mark)) {
            return false;
        }
    }
    return count >= 3;
}

bool isTableDelimiterRow(CharacterSpan cs)
{
    bool bar = false, dash = false;
    for (QStringView c : cs) {
        if (is(c, u'|'))
            bar = true;
        else if (is(c, u'-'))
            dash = true;
        else if (!is(c, u':') && !is(c, u' '))
            return false;
    }
    return bar && dash;
}

QString tableCells(CharacterSpan cs)
{
    QStringList cells;
    QString cell;
    const auto flush = [&] {
        const QStringView trimmed = text::trimmedWhitespace(cell);
        if (!trimmed.isEmpty())
            cells.append(trimmed.toString());
        cell.clear();
    };
    for (QStringView c : cs) {
        if (is(c, u'|'))
            flush();
        else
            cell.append(c);
    }
    flush();
    return cells.join(u' ');
}

size_t skipWhitespace(CharacterSpan cs, size_t i)
{
    while (i < cs.size() && isWhitespace(cs[i]))
        ++i;
    return i;
}

// Where one pass of block-prefix stripping, begun at `i`, leaves the line to start.
size_t afterBlockPrefix(CharacterSpan cs, size_t i)
{
    const size_t n = cs.size();
    if (i >= n)
        return i;
    if (is(cs[i], u'>')) {
        ++i;
    } else if (is(cs[i], u'#')) {
        size_t run = i;
        while (run < n && is(cs[run], u'#'))
            ++run;
        if (run == n || isWhitespace(cs[run]))
            i = run;  // a heading mark; "#tag" keeps its "#"
    } else if ((is(cs[i], u'-') || is(cs[i], u'*') || is(cs[i], u'+')) && i + 1 < n && isWhitespace(cs[i + 1])) {
        ++i;
    } else {
        size_t digits = i;
        while (digits < n && isAsciiDigit(cs[digits]))
            ++digits;
        if (digits > i && digits + 1 < n && (is(cs[digits], u'.') || is(cs[digits], u')')) &&
            isWhitespace(cs[digits + 1]))
            i = digits + 1;
    }
    i = skipWhitespace(cs, i);
    for (const char16_t mark : {u' ', u'x', u'X'}) {
        if (i + 2 < n && is(cs[i], u'[') && is(cs[i + 1], mark) && is(cs[i + 2], u']'))
            i = skipWhitespace(cs, i + 3);
    }
    return i;
}

// Passes repeat until one removes nothing. Removing whole leading characters leaves the
// boundaries of the rest as they were, so the line is segmented only once.
size_t afterBlockPrefixes(CharacterSpan cs)
{
    size_t start = 0;
    for (size_t next = afterBlockPrefix(cs, 0); next != start; next = afterBlockPrefix(cs, next))
        start = next;
    return start;
}

// Inline markup of one line. Brackets are matched once up front, so a line full of
// unclosed "[" stays linear.
class InlineStripper {
public:
    InlineStripper(CharacterSpan cs, size_t from) : cs_(cs)
    {
        // Most lines hold no bracket, and no link to look for.
        const auto bracket = std::find_if(cs.begin() + from, cs.end(), [](QStringView c) { return is(c, u'['); });
        if (bracket == cs.end())
            return;
        match_.assign(cs.size(), none);
        nextParen_.assign(cs.size() + 1, none);
        std::vector<size_t> open;
        for (size_t i = size_t(bracket - cs.begin()); i < cs.size(); ++i) {
            if (is(cs[i], u'['))
                open.push_back(i);
            else if (is(cs[i], u']') && !open.empty()) {
                match_[open.back()] = i;
                open.pop_back();
            }
        }
        for (size_t i = cs.size(); i-- > from;)
            nextParen_[i] = is(cs[i], u')') ? i : nextParen_[i + 1];
    }

    // Appends the characters from `from` to `to` without their markup to `out`.
    void strip(size_t from, size_t to, QString& out) const
    {
        const qsizetype base = out.size();
        const auto stripped = [&] { return QStringView(out).sliced(base); };
        size_t i = from;
        while (i < to) {
            const QStringView c = cs_[i];
            if (is(c, u'\\')) {
                if (i + 1 < to && isPunctuationOrSymbol(cs_[i + 1])) {
                    out.append(cs_[i + 1]);
                    i += 2;
                } else {
                    out.append(c);
                    ++i;
                }
            } else if (is(c, u'`')) {
                i = codeSpan(i, to, out);
            } else if (is(c, u'!') && i + 1 < to && is(cs_[i + 1], u'[') && linkEnd(i + 1, to)) {
                i = *linkEnd(i + 1, to);
                if (stripped().isEmpty() || endsInWhitespace(stripped()))
                    i = std::min(skipWhitespace(cs_, i), to);
            } else if (is(c, u'[') && linkEnd(i, to)) {
                strip(i + 1, match_[i], out);
                i = *linkEnd(i, to);
            } else if (is(c, u'*') || is(c, u'~')) {
                const size_t end = runEnd(i, to, c[0].unicode());
                const bool markup = (i > from && !isWhitespace(cs_[i - 1])) || (end < to && !isWhitespace(cs_[end]));
                const bool keep = !markup || (c[0] == u'~' && end - i == 1);
                if (keep)
                    out.append(joined(cs_, i, end));
                i = end;
            } else if (is(c, u'_')) {
                const size_t end = runEnd(i, to, u'_');
                if (i > from && isLetterOrNumber(cs_[i - 1]) && end < to && isLetterOrNumber(cs_[end]))
                    out.append(joined(cs_, i, end));
                i = end;
            } else {
                // Appended with the plain characters after it in one piece.
                size_t end = i + 1;
                while (end < to && !mayBeMarkup(cs_[end]))
                    ++end;
                out.append(joined(cs_, i, end));
                i = end;
            }
        }
    }

private:
    static constexpr size_t none = size_t(-1);

    size_t runEnd(size_t i, size_t to, char16_t ch) const
    {
        while (i < to && is(cs_[i], ch))
            ++i;
        return i;
    }

    // The code span opened by the backtick run at `i`; returns where scanning goes on.
    size_t codeSpan(size_t i, size_t to, QString& out) const
    {
        const size_t end = runEnd(i, to, u'`');
        const size_t n = end - i;
        size_t run = 0;
        for (size_t j = end; j < to; ++j) {
            run = is(cs_[j], u'`') ? run + 1 : 0;
            if (run == n) {
                out.append(text::trimmedWhitespace(joined(cs_, end, j + 1 - n)));
                return j + 1;
            }
        }
        out.append(joined(cs_, i, end));
        return end;
    }

    // A link is "[label](...)": the bracket that closes the label is followed at once
    // by "(", and it ends at the first ")" after that, nested or not.
    std::optional<size_t> linkEnd(size_t open, size_t to) const
    {
        if (match_.empty())
            return std::nullopt;
        const size_t close = match_[open];
        if (close == none || close + 1 >= to || !is(cs_[close + 1], u'('))
            return std::nullopt;
        const size_t paren = nextParen_[close + 2];
        if (paren == none || paren >= to)
            return std::nullopt;
        return paren + 1;
    }

    static bool endsInWhitespace(QStringView s)
    {
        const Characters cs = characters(s);
        return !cs.empty() && isWhitespace(cs.back());
    }

    CharacterSpan cs_;
    std::vector<size_t> match_;      // "[" to the "]" that closes it; empty without a "["
    std::vector<size_t> nextParen_;  // the first ")" at or after each position
};

// Appends the line without its markup to `out`: nothing when nothing is left of it.
void appendCleanLine(QStringView line, QString& out)
{
    const QStringView trimmed = text::trimmedWhitespace(line);
    std::array<QStringView, heldCharacters> held;
    Characters spilled;
    CharacterSpan cs = lineCharacters(trimmed, held, spilled);
    if (startsWithRun(cs, u'`', 3) || startsWithRun(cs, u'~', 3))
        return;
    if (isThematicBreak(cs) || isTableDelimiterRow(cs))
        return;
    QString cells;
    Characters cellCharacters;
    if (!cs.empty() && is(cs[0], u'|')) {
        cells = tableCells(cs);
        cellCharacters = characters(cells);
        cs = cellCharacters;
    }
    const size_t start = afterBlockPrefixes(cs);
    const qsizetype from = out.size();
    InlineStripper(cs, start).strip(start, cs.size(), out);
    const QStringView stripped = QStringView(out).sliced(from);
    const QStringView kept = text::trimmedWhitespace(stripped);
    const qsizetype leading = kept.data() - stripped.data();
    out.truncate(from + leading + kept.size());
    if (leading > 0)
        out.remove(from, leading);
}

// Where `text` is cut when it is shortened: none when it is kept whole.
std::optional<qsizetype> shortenedLength(QStringView text)
{
    // The characters up to one past the limit, on the stack: every note's excerpt is
    // shortened as its folder is read, and an array of them on the heap is too large for
    // the allocator's quick reuse.
    std::array<QStringView, maxCharacters + 1> cs;
    std::size_t count = 0;
    eachCharacter(text, maxCharacters + 1, [&](QStringView c) { cs[count++] = c; });
    if (count <= size_t(maxCharacters))
        return std::nullopt;
    size_t cut = maxCharacters;
    if (!isWhitespace(cs[maxCharacters])) {
        for (size_t i = maxCharacters; i-- > 0;)
            if (isWhitespace(cs[i])) {
                cut = i;
                break;
            }
    }
    const auto trailing = [](QStringView c) {
        return isWhitespace(c) || is(c, u',') || is(c, u';') || is(c, u':') || is(c, u'.') || is(c, u'-') ||
               is(c, u'\u2013') || is(c, u'\u2014');
    };
    while (cut > 0 && trailing(cs[cut - 1]))
        --cut;
    if (cut == 0)
        cut = maxCharacters;
    return cs[cut].data() - text.data();
}

}  // namespace

QString cleanLine(QStringView line)
{
    QString out;
    appendCleanLine(line, out);
    return out;
}

QString shortened(QStringView text)
{
    const std::optional<qsizetype> cut = shortenedLength(text);
    return cut ? text.first(*cut).toString() + QChar(0x2026) : text.toString();
}

namespace {

// The excerpt of `text`; with `goesOn`, `text` is only the start of the note, and when its
// lines end before the excerpt has enough, what follows could change it: none then.
std::optional<QString> excerptOf(QStringView text, QStringView title, bool goesOn)
{
    // The kept lines, cleaned straight into the excerpt and joined by line breaks.
    QString excerpt;
    excerpt.reserve(std::min(text.size(), qsizetype(384)));
    qsizetype keptLines = 0;
    // The characters of the kept lines joined as the excerpt joins them: once more than a
    // shortened excerpt holds, the lines after them could change nothing, and are left
    // unread (a line break never joins the characters beside it).
    qsizetype keptCharacters = 0;
    const auto enough = [&] { return keptLines >= maxLines || keptCharacters > maxCharacters; };
    bool sawFirst = false;
    const auto take = [&](QStringView line) {
        if (line.isEmpty())
            return;
        const qsizetype before = excerpt.size();
        if (keptLines > 0)
            excerpt.append(u'\n');
        const qsizetype from = excerpt.size();
        appendCleanLine(line, excerpt);
        const QStringView cleaned = QStringView(excerpt).sliced(from);
        if (cleaned.isEmpty()) {
            excerpt.truncate(before);
            return;
        }
        const bool first = !sawFirst;
        sawFirst = true;
        if (first && text::equalIgnoringCase(cleaned, title)) {
            excerpt.truncate(before);
            return;
        }
        keptCharacters += (keptLines > 0 ? 1 : 0) + text::graphemeCount(cleaned);
        ++keptLines;
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && !enough(); ++i) {
        const char16_t c = text[i].unicode();
        const bool lineBreak = (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
        if (!lineBreak)
            continue;
        take(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (goesOn && !enough())
        return std::nullopt;
    if (!enough() && start < text.size())
        take(text.mid(start));
    if (const std::optional<qsizetype> cut = shortenedLength(excerpt)) {
        excerpt.truncate(*cut);
        excerpt.append(QChar(0x2026));
    }
    return excerpt;
}

}  // namespace

QString fromText(QStringView text, QStringView title) { return *excerptOf(text, title, false); }

std::optional<QString> fromStart(QStringView start, QStringView title) { return excerptOf(start, title, true); }

}  // namespace pennwick::NoteExcerpt
