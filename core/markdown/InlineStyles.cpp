/*
 * Splits one line of Markdown into styled ranges of unit offsets. MarkdownStyle::styles chooses
 * the treatment from the line's role and any open code fence; some cases give fixed ranges at
 * once, the others run an InlineScanner. Its scanSpan works in passes that build on each other:
 * escapes and code are marked in taken_, brackets are paired in partner_, links are read from
 * those pairs, and emphasis is resolved last. The ranges may overlap and come in the order they
 * were found, not sorted by position.
 */
#include "core/markdown/InlineStyles.h"

#include "core/markdown/SpaceOrTab.h"

#include "core/markdown/WikiLink.h"
#include "core/text/Text.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace pennwick {
namespace {

using Kind = MarkdownStyle::Kind;

// Stops at lower, so a stretch of blanks comes out empty and not inverted.
qsizetype trimmedEnd(QStringView units, qsizetype lower, qsizetype end)
{
    while (end > lower && isSpaceOrTab(units[end - 1].unicode()))
        --end;
    return end;
}

}  // namespace

// ---- character classes

bool MarkdownLine::isAsciiPunctuation(char16_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

bool MarkdownLine::isWhitespace(std::optional<char16_t> unit)
{
    // No unit stands for the edge of the line, which the flanking rules in delimiterRun treat like
    // whitespace.
    if (!unit)
        return true;
    const char16_t c = *unit;
    if (c < 0x80)
        return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
    // Half of a surrogate pair is not a character by itself. It counts as neither whitespace nor
    // punctuation, so a mark beside an emoji behaves as beside a letter.
    return !QChar::isSurrogate(c) && text::isWhiteSpace(c);
}

bool MarkdownLine::isPunctuation(std::optional<char16_t> unit)
{
    if (!unit)
        return false;
    const char16_t c = *unit;
    if (c < 0x80)
        return isAsciiPunctuation(c);
    if (QChar::isSurrogate(c))
        return false;
    // Beyond ASCII only the punctuation categories count. The euro sign is a currency symbol and
    // does not, though the ASCII dollar sign does.
    switch (text::generalCategory(c)) {
    case U_CONNECTOR_PUNCTUATION:
    case U_DASH_PUNCTUATION:
    case U_START_PUNCTUATION:
    case U_END_PUNCTUATION:
    case U_INITIAL_PUNCTUATION:
    case U_FINAL_PUNCTUATION:
    case U_OTHER_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

bool MarkdownLine::isThematicBreak(QStringView units, qsizetype start, qsizetype end)
{
    qsizetype p = start;
    // A fourth leading space is left for the test of c below, which refuses it.
    while (p < end && p - start < 3 && units[p] == u' ')
        ++p;
    if (p >= end)
        return false;
    const char16_t c = units[p].unicode();
    if (c != u'*' && c != u'-' && c != u'_')
        return false;
    int count = 0;
    // Blanks may stand between the marks, but the marks must be the same: "- - -" counts 3 and
    // passes, "--*" stops at the star.
    for (; p < end; ++p) {
        const char16_t u = units[p].unicode();
        if (u == c)
            ++count;
        else if (!isSpaceOrTab(u))
            return false;
    }
    return count >= 3;
}

QStringView MarkdownLine::withoutLineBreaks(QStringView line)
{
    qsizetype end = line.size();
    // A carriage return with its line feed goes completely. Only the end is cut, so offsets into
    // the result also hold for the line.
    while (end > 0 && (line[end - 1] == u'\n' || line[end - 1] == u'\r' || line[end - 1] == QChar(0x2029)))
        --end;
    return line.first(end);
}

std::optional<CodeFence::Line> MarkdownLine::closingFence(QStringView line, const CodeFence& open)
{
    auto parsed = CodeFence::Line::parse(line);
    // A fence opened with four marks is not closed by three, nor by a run with text after it,
    // which may then be shown as code.
    if (parsed && parsed->fence.character == open.character && parsed->fence.length >= open.length && !parsed->hasInfo)
        return parsed;
    return std::nullopt;
}

// ---- scanner

InlineScanner::InlineScanner(QStringView units) : units_(units) {}

// taken_ stays empty until the first scanSpan, and nothing counts as taken before that.
bool InlineScanner::isTaken(qsizetype offset) const { return !taken_.empty() && taken_[offset] != 0; }

void InlineScanner::add(Kind kind, qsizetype lower, qsizetype upper)
{
    // Dropping empty ranges here lets callers pass spans without a check, such as the text of a
    // link with nothing in its brackets.
    if (lower < upper)
        styles_.push_back({kind, {lower, upper}});
}

LinePrefix InlineScanner::scanPrefix(qsizetype end)
{
    LinePrefix prefix;
    qsizetype p = 0;
    for (;;) {
        // Each round takes one quote marker: up to three spaces, the sign and one optional blank.
        // In "> > a" the rounds end at 2 and 4, so quoteLevel is 2 and the content starts at 4.
        qsizetype q = p;
        while (q < end && q - p < 3 && at(q) == u' ')
            ++q;
        if (q >= end || at(q) != u'>')
            break;
        add(Kind::markup(), q, q + 1);
        ++prefix.quoteLevel;
        p = q + 1;
        if (p < end && isSpaceOrTab(at(p)))
            ++p;
    }
    prefix.prefixLength = prefix.contentStart = p;
    prefix.contentEnd = end;

    if (MarkdownLine::isThematicBreak(units_, p, end)) {
        qsizetype first = p;
        // Needs no bound, since isThematicBreak has already found a mark after the spaces.
        while (at(first) == u' ')
            ++first;
        add(Kind::markup(), first, end);
        // An empty content range keeps scanSpan from reading the marks of the break as emphasis.
        prefix.contentStart = end;
        return prefix;
    }

    // ATX heading
    qsizetype h = p;
    while (h < end && h - p < 3 && at(h) == u' ')
        ++h;
    qsizetype run = h;
    while (run < end && at(run) == u'#')
        ++run;
    // A run of seven, or one with text straight after it as in #tag, makes no heading and goes on
    // to the list check.
    if (const qsizetype level = run - h; level >= 1 && level <= 6 && (run == end || isSpaceOrTab(at(run)))) {
        add(Kind::heading(HeadingLevels::clamped(level)), h, units_.size());
        add(Kind::markup(), h, run);
        const qsizetype trimmed = trimmedEnd(units_, run, end);
        qsizetype closing = trimmed;
        while (closing > run && at(closing - 1) == u'#')
            --closing;
        // A closing run needs a blank before it. In "# a #" the last sign is markup and the
        // content ends at 4; in "# C#" it belongs to the text.
        if (closing < trimmed && (closing == run || isSpaceOrTab(at(closing - 1)))) {
            add(Kind::markup(), closing, trimmed);
            prefix.contentEnd = closing;
        }
        prefix.isHeading = true;
        prefix.contentStart = run;
        return prefix;
    }

    // List marker, with a task box
    qsizetype m = p;
    // Takes indentation of any depth, as nested items cannot be told from the single line.
    while (m < end && isSpaceOrTab(at(m)))
        ++m;
    qsizetype markerEnd = -1;
    if (m < end && (at(m) == u'-' || at(m) == u'*' || at(m) == u'+')) {
        markerEnd = m + 1;
    } else {
        qsizetype d = m;
        // Reads as many as ten digits, so that a number longer than the nine allowed is noticed
        // and refused.
        while (d < end && d - m <= 9 && at(d) >= u'0' && at(d) <= u'9')
            ++d;
        const qsizetype digits = d - m;
        if (digits >= 1 && digits <= 9 && d < end && (at(d) == u'.' || at(d) == u')'))
            markerEnd = d + 1;
    }
    // The marker must be followed by a blank or the line's end; "*word*" and "1.5" therefore stay
    // ordinary text.
    if (markerEnd < 0 || (markerEnd < end && !isSpaceOrTab(at(markerEnd))))
        return prefix;
    add(Kind::markup(), m, markerEnd);
    qsizetype box = markerEnd;
    while (box < end && box - markerEnd < 4 && isSpaceOrTab(at(box)))
        ++box;
    qsizetype textStart = std::min(markerEnd + 1, end);
    // The unit after the box must be a blank or the end, which leaves "- [x](y)" to be read as a
    // link. In "- [x] a" the box covers 2 to 5 and the text starts at 6.
    if (box + 3 <= end && at(box) == u'[' && (at(box + 1) == u' ' || at(box + 1) == u'x' || at(box + 1) == u'X')
        && at(box + 2) == u']' && (box + 3 == end || isSpaceOrTab(at(box + 3)))) {
        add(Kind::taskBox(at(box + 1) != u' '), box, box + 3);
        textStart = std::min(box + 4, end);
    }
    prefix.prefixLength = prefix.contentStart = textStart;
    return prefix;
}

void InlineScanner::scanSetextHeading(HeadingLevel level, qsizetype end)
{
    // No prefix is scanned for this role, so a leading quote sign or hyphen gets no markup of its
    // own.
    add(Kind::heading(level), 0, units_.size());
    qsizetype p = 0;
    while (p < end && isSpaceOrTab(at(p)))
        ++p;
    scanSpan(p, end);
}

void InlineScanner::scanTableRow(qsizetype end)
{
    add(Kind::tableRow(), 0, units_.size());
    qsizetype words = 0;
    while (words < end && isSpaceOrTab(at(words)))
        ++words;
    std::vector<qsizetype> pipes;
    for (qsizetype i = words; i < end; ++i) {
        // Pipes are found before any code span is known, so one between backticks divides cells
        // too unless a backslash stands right before it.
        if (at(i) == u'|' && (i == 0 || at(i - 1) != u'\\'))
            pipes.push_back(i);
    }
    qsizetype from = 0;
    for (const qsizetype pipe : pipes) {
        // Each cell is a span of its own, which keeps a star or backtick in one cell from pairing
        // with one in the next. For "a|b" the spans are 0 to 1 and 2 to 3.
        scanSpan(from, pipe);
        from = pipe + 1;
    }
    scanSpan(from, end);
    for (const qsizetype pipe : pipes)
        add(Kind::markup(), pipe, pipe + 1);
}

void InlineScanner::scanSpan(qsizetype start, qsizetype end)
{
    if (start >= end)
        return;
    if (taken_.empty()) {
        // Sized to the whole line and not to the span, so offsets index both arrays directly and
        // the cells of a table row can share them.
        taken_.assign(std::size_t(units_.size()), 0);
        partner_.assign(std::size_t(units_.size()), -1);
    }
    // Code must be marked before brackets are paired, or a closing bracket inside backticks would
    // end a link.
    scanEscapesAndCode(start, end);
    pairBrackets(start, end);

    std::vector<Delimiter> delimiters;
    qsizetype s = start;
    while (s < end) {
        if (taken_[s]) {
            ++s;
            continue;
        }
        const char16_t c = at(s);
        // On success s already stands behind the link, so marks inside it never enter this list
        // and cannot pair with marks outside.
        if ((c == u'[' || c == u'!') && (scanWikiLink(s, end) || scanLink(s, end)))
            continue;
        if (const auto run = delimiterRun(s, start, end)) {
            delimiters.push_back(*run);
            s += run->length;
            continue;
        }
        ++s;
    }
    resolve(delimiters);
}

void InlineScanner::scanEscapesAndCode(qsizetype start, qsizetype end)
{
    // Lengths of backtick runs that found no closer. The scan only moves forward, so a later run
    // of the same length would find none either and need not search the rest again.
    std::vector<qsizetype> failedLengths;
    qsizetype i = start;
    while (i < end) {
        const char16_t c = at(i);
        if (c == u'\\' && i + 1 < end && MarkdownLine::isAsciiPunctuation(at(i + 1))) {
            add(Kind::markup(), i, i + 1);
            // With both units taken, the escaped character can no longer open code or act as a
            // bracket or emphasis mark. Backslashes inside a code span never get here, because the
            // scan jumps over the span.
            taken_[i] = taken_[i + 1] = 1;
            i += 2;
            continue;
        }
        if (c != u'`') {
            ++i;
            continue;
        }
        qsizetype runEnd = i;
        while (runEnd < end && at(runEnd) == u'`')
            ++runEnd;
        const qsizetype n = runEnd - i;
        if (std::find(failedLengths.begin(), failedLengths.end(), n) != failedLengths.end()) {
            i = runEnd;
            continue;
        }
        qsizetype closer = -1;
        for (qsizetype j = runEnd; j < end;) {
            if (at(j) != u'`') {
                ++j;
                continue;
            }
            qsizetype k = j;
            while (k < end && at(k) == u'`')
                ++k;
            // Only a run of exactly n marks closes. In "``a`b``" n is 2, so the single backtick at
            // 3 is passed over and the closer is at 5.
            if (k - j == n) {
                closer = j;
                break;
            }
            j = k;
        }
        if (closer < 0) {
            failedLengths.push_back(n);
            i = runEnd;
            continue;
        }
        add(Kind::markup(), i, runEnd);
        add(Kind::code(), runEnd, closer);
        add(Kind::markup(), closer, closer + n);
        std::fill(taken_.begin() + i, taken_.begin() + closer + n, 1);
        i = closer + n;
    }
}

void InlineScanner::pairBrackets(qsizetype start, qsizetype end)
{
    // Two stacks, so each closer meets the nearest open unit of its own kind. In "[a[b]]" 2 is
    // paired with 4 and 0 with 5. Only openers get an entry in partner_; one without a closer
    // keeps -1.
    std::vector<qsizetype> brackets, parentheses;
    for (qsizetype i = start; i < end; ++i) {
        if (taken_[i])
            continue;
        switch (at(i)) {
        case u'[':
            brackets.push_back(i);
            break;
        case u'(':
            parentheses.push_back(i);
            break;
        case u']':
            if (!brackets.empty()) {
                partner_[brackets.back()] = i;
                brackets.pop_back();
            }
            break;
        case u')':
            if (!parentheses.empty()) {
                partner_[parentheses.back()] = i;
                parentheses.pop_back();
            }
            break;
        default:
            break;
        }
    }
}

bool InlineScanner::scanWikiLink(qsizetype& s, qsizetype end)
{
    // The callback lets the parser see which units already belong to an escape or a code span.
    const auto link = WikiLink::parse(units_, s, end, [this](qsizetype i) { return taken_[i] != 0; });
    if (!link)
        return false;
    const UnitRange& target = link->target;
    add(Kind::wikiLink(), link->range.lower, link->range.upper);
    add(Kind::markup(), link->range.lower, target.lower);
    // When the link brings its own text, that alone becomes link text, and the target and heading
    // turn into markup. The unit just before the text is the separator, hence lower - 1.
    if (link->text && !link->text->isEmpty()) {
        add(Kind::markup(), target.lower, link->heading ? link->heading->upper : target.upper);
        add(Kind::markup(), link->text->lower - 1, link->text->lower);
        add(Kind::linkText(), link->text->lower, link->text->upper);
    } else {
        const qsizetype trimmed = trimmedEnd(units_, target.lower, target.upper);
        const auto hasWords = [&](qsizetype upper) {
            for (qsizetype i = target.lower; i < upper; ++i) {
                if (!isSpaceOrTab(at(i)))
                    return true;
            }
            return false;
        };
        // Setting bit 0x20 lowers ASCII letters, so .MD matches as well. "note.md" gives the link
        // text "note", while ".md" with nothing but blanks before it keeps the whole target.
        const bool hidesExtension = trimmed - target.lower > 3 && at(trimmed - 3) == u'.'
            && (at(trimmed - 2) | 0x20) == u'm' && (at(trimmed - 1) | 0x20) == u'd' && hasWords(trimmed - 3);
        if (hidesExtension) {
            add(Kind::linkText(), target.lower, trimmed - 3);
            add(Kind::markup(), trimmed - 3, trimmed);
        } else {
            add(Kind::linkText(), target.lower, target.upper);
        }
        if (link->heading)
            add(Kind::markup(), link->heading->lower - 1, link->heading->upper);
        // A text that gets here is present but empty. The range runs from the separator to just
        // before the two closing brackets.
        if (const auto after = link->text ? link->text : link->size)
            add(Kind::markup(), after->lower - 1, link->range.upper - 2);
    }
    add(Kind::markup(), link->range.upper - 2, link->range.upper);
    s = link->range.upper;
    return true;
}

bool InlineScanner::scanLink(qsizetype& s, qsizetype end)
{
    const bool isImage = at(s) == u'!';
    const qsizetype open = isImage ? s + 1 : s;
    if (open >= end || at(open) != u'[' || taken_[open])
        return false;
    const qsizetype close = partner_[open];
    // The parenthesis must follow the bracket at once. Otherwise nothing is added, and the marks
    // inside the brackets join the list of the surrounding span.
    if (close < 0 || close + 1 >= end || at(close + 1) != u'(')
        return false;
    // Taking the partner lets an address hold balanced parentheses: "[a](b(c))" ends at the outer
    // one.
    const qsizetype paren = partner_[close + 1];
    if (paren < 0)
        return false;
    if (!isImage)
        add(Kind::link(), s, paren + 1);
    add(Kind::markup(), s, open + 1);
    add(Kind::linkText(), open + 1, close);
    add(Kind::markup(), close, close + 2);
    add(Kind::linkAddress(), close + 2, paren);
    add(Kind::markup(), paren, paren + 1);
    // Link text resolves its marks in a list of its own, so emphasis cannot cross the brackets.
    // Links within it are not looked for.
    std::vector<Delimiter> inner;
    collectDelimiters(open + 1, close, inner);
    resolve(inner);
    s = paren + 1;
    return true;
}

void InlineScanner::collectDelimiters(qsizetype start, qsizetype end, std::vector<Delimiter>& into) const
{
    for (qsizetype s = start; s < end;) {
        if (taken_[s]) {
            ++s;
        } else if (const auto run = delimiterRun(s, start, end)) {
            into.push_back(*run);
            s += run->length;
        } else {
            ++s;
        }
    }
}

std::optional<InlineScanner::Delimiter> InlineScanner::delimiterRun(qsizetype s, qsizetype start, qsizetype end) const
{
    const char16_t c = at(s);
    if (c != u'*' && c != u'_' && c != u'~')
        return std::nullopt;
    // Prevents a start in the middle of a run. Without it "~~~", refused at its first unit for a
    // length of 3, would be accepted at its second as a run of 2.
    if (s > start && at(s - 1) == c && !taken_[s - 1])
        return std::nullopt;
    qsizetype runEnd = s + 1;
    while (runEnd < end && at(runEnd) == c && !taken_[runEnd])
        ++runEnd;
    const qsizetype length = runEnd - s;
    if (c == u'~' && length != 2)
        return std::nullopt;

    // Flanking looks past the span, at the line itself.
    const std::optional<char16_t> before = s > 0 ? std::optional(at(s - 1)) : std::nullopt;
    const std::optional<char16_t> after = runEnd < units_.size() ? std::optional(at(runEnd)) : std::nullopt;
    using namespace MarkdownLine;
    // In "a *b*" the first star has a blank before and a letter after, so it can only open; the
    // last has a letter before and the line's edge after, so it can only close.
    const bool left = !isWhitespace(after) && (!isPunctuation(after) || isWhitespace(before) || isPunctuation(before));
    const bool right = !isWhitespace(before) && (!isPunctuation(before) || isWhitespace(after) || isPunctuation(after));
    Delimiter run{c, s, length, length, left, right};
    // An underscore that could do both opens only after punctuation and closes only before it. In
    // snake_case it has letters on both sides and does neither.
    if (c == u'_' && left && right) {
        run.canOpen = isPunctuation(before);
        run.canClose = isPunctuation(after);
    }
    return run;
}

// Takes closers from left to right and looks back for the nearest opener that fits, after the
// CommonMark method. In each run, length keeps the original size for the matching rule while count
// holds the marks still unused.
void InlineScanner::resolve(std::vector<Delimiter>& delimiters)
{
    // Openers bottom per (character, closer length mod 3, closer can open); -1 is no bottom.
    struct Bottom {
        char16_t character;
        qsizetype lengthMod3;
        bool canOpen;
        qsizetype index;
    };
    std::vector<Bottom> bottoms;
    const auto bottomFor = [&](const Delimiter& closer) -> Bottom* {
        for (Bottom& b : bottoms) {
            if (b.character == closer.character && b.lengthMod3 == closer.length % 3 && b.canOpen == closer.canOpen)
                return &b;
        }
        return nullptr;
    };

    for (std::size_t i = 0; i < delimiters.size();) {
        Delimiter& closer = delimiters[i];
        if (!closer.canClose || closer.count < 1) {
            ++i;
            continue;
        }
        Bottom* bottom = bottomFor(closer);
        const qsizetype floor = bottom ? bottom->index : -1;
        qsizetype found = -1;
        for (qsizetype j = qsizetype(i) - 1; j > floor; --j) {
            const Delimiter& opener = delimiters[std::size_t(j)];
            if (opener.character != closer.character || !opener.canOpen || opener.count < 1)
                continue;
            // If either run can both open and close, lengths adding up to a multiple of 3 match
            // only when both are multiples of 3. In "*a**b*" the middle run fails against the
            // first star, as 1 + 2 = 3, and the outer stars pair instead.
            bool passes;
            if (closer.character == u'~')
                passes = opener.count == 2 && closer.count == 2;
            else if (!opener.canClose && !closer.canOpen)
                passes = true;
            else
                passes = (opener.length + closer.length) % 3 != 0 || (opener.length % 3 == 0 && closer.length % 3 == 0);
            if (passes) {
                found = j;
                break;
            }
        }
        // Remembers that nothing before this run fits, so the next closer of the same sort stops
        // its search here. The run itself stays above the bottom, as it may still open for a later
        // closer.
        if (found < 0) {
            if (bottom)
                bottom->index = qsizetype(i) - 1;
            else
                bottoms.push_back({closer.character, closer.length % 3, closer.canOpen, qsizetype(i) - 1});
            ++i;
            continue;
        }

        Delimiter& opener = delimiters[std::size_t(found)];
        const qsizetype used = closer.character == u'~' || (opener.count >= 2 && closer.count >= 2) ? 2 : 1;
        const Kind kind = closer.character == u'~' ? Kind::strikethrough()
            : used == 2                            ? Kind::strong()
                                                   : Kind::emphasis();
        // Marks are used from the inside out. For "***a***" the first round takes two on each side
        // and adds strong from 3 to 4; the second takes the remaining one and adds emphasis from 1
        // to 6.
        const qsizetype openerEnd = opener.start + opener.count;
        add(kind, openerEnd, closer.start);
        add(Kind::markup(), openerEnd - used, openerEnd);
        add(Kind::markup(), closer.start, closer.start + used);
        opener.count -= used;
        closer.start += used;
        closer.count -= used;
        // Runs between the two are spent, since a later pair using one of them would cross this
        // pair.
        for (std::size_t k = std::size_t(found) + 1; k < i; ++k)
            delimiters[k].count = 0;
        // A closer with marks left stays in place and looks for a further opener in the next
        // round.
        if (closer.count < 1)
            ++i;
    }
}

// ---- line dispatch

std::vector<MarkdownStyle> MarkdownStyle::styles(QStringView line, const std::optional<CodeFence>& fence, LineRole role)
{
    if (line.isEmpty())
        return {};
    const qsizetype length = line.size();
    const qsizetype end = MarkdownLine::withoutLineBreaks(line).size();

    InlineScanner scanner(line);
    // Marks the whole line as code, and the fence from its first mark to the last unit that is not
    // blank as markup. An info text is included in that markup.
    const auto fenceStyles = [&](qsizetype runStart) {
        std::vector<MarkdownStyle> styles{{Kind::codeBlock(), {0, length}}};
        if (const qsizetype upper = trimmedEnd(line, runStart, end); runStart < upper)
            styles.push_back({Kind::markup(), {runStart, upper}});
        return styles;
    };

    // Decided before the fence, so a front matter line stays markup even when a fence is passed
    // along.
    if (role.kind() == LineRole::Kind::frontMatter)
        return {{Kind::markup(), {0, length}}};
    if (fence) {
        // Inside an open fence no inline syntax is read; a line either closes the fence or is code
        // throughout.
        if (const auto closing = MarkdownLine::closingFence(line.first(end), *fence))
            return fenceStyles(closing->start);
        return {{Kind::codeBlock(), {0, length}}};
    }
    const auto fenceLine = CodeFence::Line::parse(line.first(end));
    switch (role.kind()) {
    case LineRole::Kind::setextHeading:
        // Relies on the role carrying a level whenever its kind is setextHeading.
        scanner.scanSetextHeading(*role.headingLevel(), end);
        break;
    case LineRole::Kind::table:
        if (role.tablePart() == LineRole::TablePart::delimiter)
            return {{Kind::tableRow(), {0, length}}, {Kind::markup(), {0, length}}};
        scanner.scanTableRow(end);
        break;
    case LineRole::Kind::setextUnderline:
        return {{Kind::markup(), {0, length}}};
    // Front matter has returned above, so in practice only plain lines arrive here. They alone can
    // open a fence; the other roles leave fenceLine aside.
    case LineRole::Kind::frontMatter:
    case LineRole::Kind::plain: {
        if (fenceLine)
            return fenceStyles(fenceLine->start);
        // The prefix comes first because it settles where inline content begins and ends, which
        // keeps a list star from being taken for emphasis.
        const LinePrefix prefix = scanner.scanPrefix(end);
        scanner.scanSpan(prefix.contentStart, prefix.contentEnd);
        break;
    }
    }
    return scanner.takeStyles();
}

std::vector<MarkdownStyle> MarkdownStyle::styles(QStringView line, const std::optional<CodeFence>& fence)
{
    return styles(line, fence, LineRole::plain());
}

std::vector<MarkdownStyle> MarkdownStyle::styles(QStringView line, const LineContext& context)
{
    return styles(line, context.fence, context.role);
}

}  // namespace pennwick
