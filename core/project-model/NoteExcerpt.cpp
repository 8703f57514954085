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
            int units = 1;
            text::scalarAt(s, i, &units);
            take(s.mid(i, units));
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

QString joined(CharacterSpan cs, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to; ++i)
        out.append(cs[i]);
    return out;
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
    InlineStripper(CharacterSpan cs, size_t from)
        : cs_(cs), match_(cs.size(), none), nextParen_(cs.size() + 1, none)
    {
        std::vector<size_t> open;
        for (size_t i = from; i < cs.size(); ++i) {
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

    QString strip(size_t from, size_t to) const
    {
        QString out;
        // Made once at the size of the text it strips, which it never outgrows.
        if (from < to)
            out.reserve(cs_[to - 1].data() + cs_[to - 1].size() - cs_[from].data());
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
                if (out.isEmpty() || endsInWhitespace(out))
                    i = std::min(skipWhitespace(cs_, i), to);
            } else if (is(c, u'[') && linkEnd(i, to)) {
                out.append(strip(i + 1, match_[i]));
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
                out.append(c);
                ++i;
            }
        }
        return out;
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
        const size_t close = match_[open];
        if (close == none || close + 1 >= to || !is(cs_[close + 1], u'('))
            return std::nullopt;
        const size_t paren = nextParen_[close + 2];
        if (paren == none || paren >= to)
            return std::nullopt;
        return paren + 1;
    }

    static bool endsInWhitespace(const QString& s)
    {
        const Characters cs = characters(s);
        return !cs.empty() && isWhitespace(cs.back());
    }

    CharacterSpan cs_;
    std::vector<size_t> match_;      // "[" to the "]" that closes it
    std::vector<size_t> nextParen_;  // the first ")" at or after each position
};

}  // namespace

QString cleanLine(QStringView line)
{
    const QStringView trimmed = text::trimmedWhitespace(line);
    std::array<QStringView, heldCharacters> held;
    Characters spilled;
    CharacterSpan cs = lineCharacters(trimmed, held, spilled);
    if (startsWithRun(cs, u'`', 3) || startsWithRun(cs, u'~', 3))
        return {};
    if (isThematicBreak(cs) || isTableDelimiterRow(cs))
        return {};
    QString cells;
    Characters cellCharacters;
    if (!cs.empty() && is(cs[0], u'|')) {
        cells = tableCells(cs);
        cellCharacters = characters(cells);
        cs = cellCharacters;
    }
    const size_t start = afterBlockPrefixes(cs);
    const QString stripped = InlineStripper(cs, start).strip(start, cs.size());
    return text::trimmedWhitespace(stripped).toString();
}

QString shortened(QStringView text)
{
    // The characters up to one past the limit, on the stack: every note's excerpt is
    // shortened as its folder is read, and an array of them on the heap is too large for
    // the allocator's quick reuse.
    std::array<QStringView, maxCharacters + 1> cs;
    std::size_t count = 0;
    eachCharacter(text, maxCharacters + 1, [&](QStringView c) { cs[count++] = c; });
    if (count <= size_t(maxCharacters))
        return text.toString();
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
    return text.left(cs[cut].data() - text.data()).toString() + QChar(0x2026);
}

namespace {

// The excerpt of `text`; with `goesOn`, `text` is only the start of the note, and when its
// lines end before the excerpt has enough, what follows could change it: none then.
std::optional<QString> excerptOf(QStringView text, QStringView title, bool goesOn)
{
    QStringList kept;
    // The characters of the kept lines joined as the excerpt joins them: once more than a
    // shortened excerpt holds, the lines after them could change nothing, and are left
    // unread (a line break never joins the characters beside it).
    qsizetype keptCharacters = 0;
    const auto enough = [&] { return kept.size() >= maxLines || keptCharacters > maxCharacters; };
    bool sawFirst = false;
    const auto take = [&](QStringView line) {
        if (line.isEmpty())
            return;
        QString cleaned = cleanLine(line);
        if (cleaned.isEmpty())
            return;
        const bool first = !sawFirst;
        sawFirst = true;
        if (first && text::equalIgnoringCase(cleaned, title))
            return;
        keptCharacters += (kept.isEmpty() ? 0 : 1) + text::graphemeCount(cleaned);
        kept.append(std::move(cleaned));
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
    return shortened(kept.join(u'\n'));
}

}  // namespace

QString fromText(QStringView text, QStringView title) { return *excerptOf(text, title, false); }

std::optional<QString> fromStart(QStringView start, QStringView title) { return excerptOf(start, title, true); }

}  // namespace pennwick::NoteExcerpt
