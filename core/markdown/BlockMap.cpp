/*
 * Gives the lines of a note their block roles (front matter, setext headings, tables) and keeps
 * those roles right while the text is edited. BlockLine measures one line and answers what it can
 * be on its own. BlockReader takes such lines in order and carries the open paragraph or table
 * between them, because a later line can turn earlier ones into a heading or a table header.
 * BlockMap finds the front matter, then the fences, then runs the reader, and keeps its entries
 * sorted by line start. An edit re-reads a stretch around it and splices the result into the old
 * entries.
 */
#include "core/markdown/BlockMap.h"

#include "core/markdown/SpaceOrTab.h"

#include "core/markdown/FrontMatter.h"

#include <algorithm>

namespace pennwick {

namespace {

using text::TextRange;

// ASCII digits only, so that subtracting u'0' gives the digit's value in listItemKind.
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The most lines of an open paragraph that a setext underline turns into its heading.
constexpr qsizetype rememberedParagraphLines = 200;
// The most body rows a table takes after its delimiter row.
constexpr qsizetype tableBodyRows = 999;

// A paragraph whose role never depends on the lines before it, and after which the
// reading starts afresh: a line inside a code fence, a blank line or an ATX heading.
bool isBoundary(QStringView text, const FenceMap& fences, TextRange paragraph)
{
    if (fences.fence(paragraph.location))
        return true;
    const qsizetype end = paragraph.end();
    qsizetype i = paragraph.location;
    while (i < end && isSpaceOrTab(text[i].unicode()))
        ++i;
    if (i == end || text::isParagraphSeparator(text[i].unicode()))
        return true;
    i = paragraph.location;
    while (i < end && i - paragraph.location < 3 && text[i] == u' ')
        ++i;
    // From here the run of hashes must be one to six long and be followed by a space, a tab or the
    // line's end: "## a" is a boundary, "##a" and "####### a" are not.
    const qsizetype hashes = i;
    while (i < end && text[i] == u'#')
        ++i;
    const qsizetype run = i - hashes;
    if (run < 1 || run > 6)
        return false;
    return i == end || isSpaceOrTab(text[i].unicode()) || text::isParagraphSeparator(text[i].unicode());
}

// The paragraph that ends where `location` starts.
TextRange paragraphBefore(QStringView text, qsizetype location)
{
    // Needs a location above 0, which both loops in readingStart check first.
    const qsizetype start = text::paragraphStart(text, location - 1);
    return {start, location - start};
}

TextRange paragraphAt(QStringView text, qsizetype location)
{
    return {location, text::paragraphEnd(text, location) - location};
}

// The units from `from` up to `to` that are pipes not escaped by a backslash.
std::vector<qsizetype> pipes(QStringView units, qsizetype lineStart, qsizetype from, qsizetype to)
{
    // The test against lineStart comes first so that a pipe opening the line never looks at the
    // unit before it.
    std::vector<qsizetype> found;
    for (qsizetype i = from; i < to; ++i)
        if (units[i] == u'|' && (i == lineStart || units[i - 1] != u'\\'))
            found.push_back(i);
    return found;
}

// Cell boundaries of a line with pipes: consecutive pairs are its cells.
std::vector<qsizetype> cellBoundaries(const BlockLine& line)
{
    const std::vector<qsizetype> found = pipes(line.units, line.start, line.words, line.end);
    if (found.empty())
        return {};
    qsizetype trimmedEnd = line.end;
    while (trimmedEnd > line.words && isSpaceOrTab(line.units[trimmedEnd - 1].unicode()))
        --trimmedEnd;
    // Starts with the whole line as one cell and splits it at each pipe, so the count stays even.
    // "| a | b |" gives 0,0, 1,4, 5,8, 9,9; the outer pipes leave an empty pair at each end, and
    // dropping both leaves 1,4, 5,8: two cells.
    std::vector<qsizetype> b{line.words};
    for (qsizetype p : found) {
        b.push_back(p);
        b.push_back(p + 1);
    }
    b.push_back(trimmedEnd);
    if (found.front() == line.words)
        b.erase(b.begin(), b.begin() + 2);
    // The size check keeps the last pair: a line that is a single pipe still has one empty cell
    // after the first erase.
    if (found.back() == trimmedEnd - 1 && b.size() > 2)
        b.erase(b.end() - 2, b.end());
    return b;
}

// Accepts dashes with an optional colon at either end, such as ":--" or " - ". The emptiness test
// at the end is needed because all_of is true for an empty cell, which is what ":" or blanks
// leave.
bool isDelimiterCell(QStringView cell)
{
    while (!cell.isEmpty() && isSpaceOrTab(cell.front().unicode()))
        cell = cell.sliced(1);
    while (!cell.isEmpty() && isSpaceOrTab(cell.back().unicode()))
        cell.chop(1);
    if (cell.startsWith(u':'))
        cell = cell.sliced(1);
    if (cell.endsWith(u':'))
        cell.chop(1);
    return !cell.isEmpty() && std::all_of(cell.begin(), cell.end(), [](QChar c) { return c == u'-'; });
}

// The role changes between the old entries of a re-read stretch (already moved into the
// new text) and the new ones: from the first difference to the end of the paragraph that
// holds the last one.
std::optional<TextRange> roleChanges(QStringView text, const std::vector<BlockMap::Entry>& before,
                                     const std::vector<BlockMap::Entry>& after)
{
    // Walks both lists in step like a merge, so both must be sorted by start and use positions in
    // the new text. A start found in just one list is a role lost or gained; a start in both
    // counts when the roles differ.
    std::optional<qsizetype> first, last;
    auto note = [&](qsizetype start) {
        if (!first)
            first = start;
        last = start;
    };
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i].start < after[j].start)) {
            note(before[i++].start);
        } else if (i == before.size() || after[j].start < before[i].start) {
            note(after[j++].start);
        } else {
            if (before[i].role != after[j].role)
                note(before[i].start);
            ++i;
            ++j;
        }
    }
    if (!first)
        return std::nullopt;
    return TextRange{*first, text::paragraphEnd(text, *last) - *first};
}

// The smallest range that covers both, including any gap between them; an absent one leaves the
// other as it is.
std::optional<TextRange> unite(std::optional<TextRange> a, std::optional<TextRange> b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    const qsizetype start = std::min(a->location, b->location);
    return TextRange{start, std::max(a->end(), b->end()) - start};
}

}  // namespace

// Heading levels

const std::array<HeadingLevel, 6>& HeadingLevels::allCases()
{
    static constexpr std::array<HeadingLevel, 6> all{HeadingLevel::h1, HeadingLevel::h2, HeadingLevel::h3,
                                                     HeadingLevel::h4, HeadingLevel::h5, HeadingLevel::h6};
    return all;
}

// Refuses a number outside 1 to 6, where clamped moves it to the nearest level: 0 becomes h1 and 9
// becomes h6.
std::optional<HeadingLevel> HeadingLevels::fromRaw(std::int64_t raw)
{
    return raw >= 1 && raw <= 6 ? std::optional(HeadingLevel(raw)) : std::nullopt;
}

HeadingLevel HeadingLevels::clamped(std::int64_t number) { return HeadingLevel(std::clamp<std::int64_t>(number, 1, 6)); }

// Lines

BlockLine::BlockLine(QStringView u, qsizetype s) : units(u), start(std::clamp<qsizetype>(s, 0, u.size()))
{
    const qsizetype n = units.size();
    const char16_t* p = units.utf16();
    qsizetype i = start;
    while (i < n && !text::isParagraphSeparator(p[i]))
        ++i;
    end = i;
    // A carriage return with a line feed counts as one separator, so next skips both. The min
    // keeps next at the text's end when the last line has no separator.
    next = std::min(n, (i + 1 < n && p[i] == u'\r' && p[i + 1] == u'\n') ? i + 2 : i + 1);
    // A tab moves the indent to the next multiple of 4, so a space and a tab give 4, not 5. A line
    // of nothing but spaces and tabs ends with words equal to end.
    for (words = start; words < end && isSpaceOrTab(p[words]); ++words)
        indent = p[words] == u'\t' ? (indent / 4 + 1) * 4 : indent + 1;
}

bool BlockLine::isFence() const
{
    if (isBlank() || indent > 3)
        return false;
    const char16_t c = units[words].unicode();
    return (c == u'`' || c == u'~') && CodeFence::Line::parse(units.sliced(start, end - start));
}

bool BlockLine::isATXHeading() const
{
    if (isBlank() || indent > 3)
        return false;
    qsizetype i = words;
    while (i < end && units[i] == u'#')
        ++i;
    const qsizetype run = i - words;
    return run >= 1 && run <= 6 && (i == end || isSpaceOrTab(units[i].unicode()));
}

// Blanks may stand between the marks, so "- - -" is a break, although its first mark also reads as
// a bullet.
bool BlockLine::isThematicBreak() const
{
    if (isBlank() || indent > 3)
        return false;
    const QChar c = units[words];
    if (c != u'*' && c != u'-' && c != u'_')
        return false;
    qsizetype count = 0;
    for (qsizetype i = words; i < end; ++i) {
        if (units[i] == c)
            ++count;
        else if (!isSpaceOrTab(units[i].unicode()))
            return false;
    }
    return count >= 3;
}

// Takes one unbroken run of = or - with blanks after it; a single mark is enough. "---" is also a
// thematic break, so the reader asks for this first when a paragraph is open.
std::optional<HeadingLevel> BlockLine::setextLevel() const
{
    if (isBlank() || indent > 3)
        return std::nullopt;
    const QChar c = units[words];
    if (c != u'=' && c != u'-')
        return std::nullopt;
    qsizetype i = words;
    while (i < end && units[i] == c)
        ++i;
    for (; i < end; ++i)
        if (!isSpaceOrTab(units[i].unicode()))
            return std::nullopt;
    return c == u'=' ? HeadingLevel::h1 : HeadingLevel::h2;
}

// Tells apart the items that may break into an open paragraph: those with text whose marker is a
// bullet or the number 1. "- a" and "1. a" interrupt; "2. a" and a bare "-" do not.
BlockLine::ListItem BlockLine::listItemKind() const
{
    if (isBlank() || indent > 3)
        return ListItem::none;
    const char16_t c = units[words].unicode();
    qsizetype i = words;
    bool numberOne = false;
    const bool bullet = c == u'-' || c == u'+' || c == u'*';
    if (bullet) {
        ++i;
    } else {
        qint64 number = 0;
        // Reads up to ten digits so that a tenth one is seen and refused below, while the number
        // stays small enough not to overflow.
        while (i < end && isDigit(units[i].unicode()) && i - words < 10) {
            number = number * 10 + (units[i].unicode() - u'0');
            ++i;
        }
        const qsizetype digits = i - words;
        if (digits < 1 || digits > 9 || i == end || (units[i] != u'.' && units[i] != u')'))
            return ListItem::none;
        numberOne = number == 1;
        ++i;
    }
    if (i < end && !isSpaceOrTab(units[i].unicode()))
        return ListItem::none;
    const bool hasText = std::any_of(units.begin() + i, units.begin() + end,
                                     [](QChar u) { return !isSpaceOrTab(u.unicode()); });
    return hasText && (bullet || numberOne) ? ListItem::interrupting : ListItem::notInterrupting;
}

// What ends a table. Any list item does, even one such as "2. a" that would not interrupt a
// paragraph.
bool BlockLine::startsOtherBlock() const
{
    if (isBlank() || indent > 3)
        return false;
    return units[words] == u'>' || isATXHeading() || isThematicBreak() || isFence()
           || listItemKind() != ListItem::none;
}

// The number of columns when every cell is a delimiter cell: "|---|:-:|" gives 2. A line without
// pipes gives nothing, so a plain "---" is never taken for a table's delimiter row.
std::optional<qsizetype> BlockLine::delimiterColumns() const
{
    if (isBlank() || indent > 3)
        return std::nullopt;
    const std::vector<qsizetype> b = cellBoundaries(*this);
    if (b.empty())
        return std::nullopt;
    for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        if (!isDelimiterCell(units.sliced(b[i], b[i + 1] - b[i])))
            return std::nullopt;
    return qsizetype(b.size() / 2);
}

// Reading

BlockReader::BlockReader(QStringView units, qsizetype offset, const FenceMap& fences,
                         std::optional<text::TextRange> frontMatter)
    : units_(units), offset_(offset), fences_(fences), frontMatter_(frontMatter)
{
}

// The reader indexes into its own units, which may be a slice of the note; the offset turns that
// into a position in the whole text.
void BlockReader::add(qsizetype index, LineRole role) { entries_.push_back({offset_ + index, role}); }

void BlockReader::readAll()
{
    for (qsizetype start = 0; start < units_.size();) {
        const BlockLine line(units_, start);
        read(line);
        start = line.next;
    }
}

std::optional<qsizetype> BlockReader::openParagraphFirst() const
{
    return open_.kind == Open::Kind::paragraph ? std::optional(offset_ + open_.first) : std::nullopt;
}

// The order of the tests matters: front matter wins over everything, then fences and blank lines
// close what is open, and only then can a line continue or reshape the open block. Lines that get
// no entry, such as plain paragraphs and ATX headings, keep the default role in BlockMap::context.
void BlockReader::read(const BlockLine& line)
{
    using Part = LineRole::FrontMatterPart;
    const qsizetype loc = offset_ + line.start;
    ++lines_;

    if (frontMatter_ && loc >= frontMatter_->location && loc < frontMatter_->end()) {
        // The line that starts the range opens it, the line whose end reaches the range's end
        // closes it, and those between are properties.
        const Part part = loc == frontMatter_->location     ? Part::opening
                          : offset_ + line.next >= frontMatter_->end() ? Part::closing
                                                                       : Part::property;
        add(line.start, LineRole::frontMatter(part));
        open_.kind = Open::Kind::nothing;
        return;
    }
    if (fences_.fence(loc) || line.isFence() || line.isBlank()) {
        open_.kind = Open::Kind::nothing;
        return;
    }

    if (open_.kind == Open::Kind::table) {
        // The count is 1 after the delimiter row and grows with each row, so rows are taken at
        // counts 1 to 999. The next line, or one that starts another block, falls through to
        // startBlock.
        if (open_.count <= tableBodyRows && !line.startsOtherBlock()) {
            // A line indented by four or more ends the table and opens nothing.
            if (line.indent > 3) {
                open_.kind = Open::Kind::nothing;
            } else {
                add(line.start, LineRole::table(LineRole::TablePart::row));
                ++open_.count;
            }
            return;
        }
    } else if (open_.kind == Open::Kind::paragraph) {
        if (open_.canTakeShape) {
            if (const std::optional<HeadingLevel> level = line.setextLevel()) {
                // Gives the heading role to every remembered line of the paragraph, not just the
                // last one.
                for (qsizetype s = open_.first; s < line.start; s = BlockLine(units_, s).next)
                    add(s, LineRole::setextHeading(*level));
                add(line.start, LineRole::setextUnderline());
                open_.kind = Open::Kind::nothing;
                return;
            }
        }
        // Fences and blank lines were dealt with above. An indented line or an item such as "2. a"
        // does not interrupt and goes on with the paragraph.
        const bool interrupts = (line.indent <= 3 && !line.isBlank() && line.units[line.words] == u'>')
                                || line.isATXHeading() || line.isThematicBreak()
                                || line.listItemKind() == BlockLine::ListItem::interrupting;
        if (!interrupts) {
            if (open_.canTakeShape) {
                if (const std::optional<qsizetype> columns = line.delimiterColumns()) {
                    const BlockLine& last = open_.last;
                    const std::vector<qsizetype> cells = cellBoundaries(last);
                    // Only the paragraph's last line can be the header, and its cell count must
                    // match: "a | b" above "--- | ---" makes a table, "a" above it does not. Lines
                    // before the header stay a paragraph.
                    if (!cells.empty() && last.indent <= 3 && qsizetype(cells.size() / 2) == *columns) {
                        add(last.start, LineRole::table(LineRole::TablePart::header));
                        add(line.start, LineRole::table(LineRole::TablePart::delimiter));
                        open_.kind = Open::Kind::table;
                        open_.count = 1;
                        return;
                    }
                }
            }
            if (open_.count < rememberedParagraphLines)
                ++open_.count;
            else
                open_.first = BlockLine(units_, open_.first).next;
            open_.last = line;
            return;
        }
    }
    startBlock(line);
}

void BlockReader::startBlock(const BlockLine& line)
{
    if (line.indent > 3 || line.isATXHeading() || line.isThematicBreak()) {
        open_.kind = Open::Kind::nothing;
        return;
    }
    open_.kind = Open::Kind::paragraph;
    open_.first = line.start;
    open_.count = 1;
    open_.last = line;
    // Quotes and list items open a paragraph that no later line may reshape. So "---" under "- a"
    // is a thematic break, not a heading's underline.
    open_.canTakeShape = line.units[line.words] != u'>' && line.listItemKind() == BlockLine::ListItem::none;
}

// The map

BlockMap::BlockMap(QStringView text) : frontMatter_(FrontMatter::range(text))
{
    // The front matter must be known before the fences, and both before the reading, since the
    // reader asks them about each line.
    fences_ = FenceMap(text, frontMatter_);
    BlockReader reader(text, 0, fences_, frontMatter_);
    reader.readAll();
    entries_ = StartList<Entry>(std::move(reader.entries()));
}

// The role is found only when location is exactly a line's start; otherwise it stays the default.
LineContext BlockMap::context(qsizetype location) const
{
    LineContext c;
    c.fence = fences_.fence(location);
    const qsizetype k = entries_.lowerBound(location);
    if (k < entries_.size() && entries_.startAt(k) == location)
        c.role = entries_[k].role;
    return c;
}

// Walks back from the edited paragraph to a boundary line or the text's start, where a reading
// needs nothing from earlier lines. The entries are still those of the old text, which works
// because positions before the edit are the same in both.
qsizetype BlockMap::readingStart(QStringView text, qsizetype location) const
{
    qsizetype at = location;
    for (qsizetype taken = 0; taken < readingBudget && at > 0; ++taken) {
        const TextRange before = paragraphBefore(text, at);
        at = before.location;
        if (at == 0 || isBoundary(text, fences_, before))
            return at;
    }
    // Out of budget: go on back over lines that a later line gave a shape.
    while (at > 0) {
        // Stopping inside a heading or table would make the reader take its remaining lines for a
        // new paragraph, so the walk goes on until the line before has neither role.
        const qsizetype before = paragraphBefore(text, at).location;
        const qsizetype k = entries_.lowerBound(before);
        if (k == entries_.size() || entries_.startAt(k) != before)
            break;
        const LineRole::Kind kind = entries_[k].role.kind();
        if (kind != LineRole::Kind::setextHeading && kind != LineRole::Kind::table)
            break;
        at = before;
    }
    return at;
}

qsizetype BlockMap::readingEnd(QStringView text, qsizetype from, qsizetype editEnd, bool& budgetSpent) const
{
    budgetSpent = false;
    qsizetype u = std::min(from, text.size());
    for (qsizetype taken = 0; u < text.size(); ++taken) {
        if (taken == readingBudget) {
            budgetSpent = true;
            break;
        }
        const TextRange next = paragraphAt(text, u);
        u = next.end();
        // The boundary line belongs to the stretch, and it counts only when it starts past the
        // edit's end.
        if (next.location > editEnd && isBoundary(text, fences_, next))
            break;
    }
    return u;
}

// Takes the edited range in the new text and delta as the change in length, so edited.end() -
// delta is the end of the replaced part in the old text. Returns the range where fences changed or
// roles changed outside the edited paragraphs, or nothing.
std::optional<text::TextRange> BlockMap::update(QStringView text, text::TextRange edited, qsizetype delta)
{
    const qsizetype length = text.size();
    if (!isConsistentEdit(length, edited, delta)) {
        // A report that does not fit the text cannot be applied in place.
        *this = BlockMap(text);
        return length > 0 ? std::optional(TextRange{0, length}) : std::nullopt;
    }
    const TextRange p = text::paragraphRange(text, edited);

    // Front matter, and the fences after it.
    const std::optional<TextRange> oldFrontMatter = frontMatter_;
    frontMatter_ = FrontMatter::range(text);
    std::optional<qsizetype> mappedOldEnd;
    if (oldFrontMatter) {
        qsizetype end = oldFrontMatter->end();
        // Carries the old end into the new text. With an old end of 20, replacing 5 to 8 by five
        // units (delta 2) gives 22; replacing 15 to 25 by three units removes that end, and it
        // becomes 18, the end of the edit.
        if (edited.location < end)
            end = end >= edited.end() - delta ? end + delta : edited.end();
        mappedOldEnd = end;
    }
    const std::optional<qsizetype> newEnd = frontMatter_ ? std::optional(frontMatter_->end()) : std::nullopt;
    std::optional<TextRange> fenceChanges;
    bool mayStartAfterFrontMatter = false;
    qsizetype floor = 0;
    // Equal ends, or no front matter before and after, let the reading start in mid-text, provided
    // the edit lies past the front matter.
    if (mappedOldEnd == newEnd) {
        fenceChanges = fences_.update(text, edited, delta);
        mayStartAfterFrontMatter = !newEnd || p.location >= *newEnd;
        floor = newEnd.value_or(0);
    } else {
        fenceChanges = fences_.update(text, edited, delta, newEnd.value_or(0));
        // Lines between the old and the new end gain or lose their front matter roles, so the
        // reading must reach the farther of the two.
        floor = std::max(newEnd.value_or(0), mappedOldEnd.value_or(0));
    }

    // The stretch to re-read: back to a boundary, forward to one past the edit.
    qsizetype u = fenceChanges ? std::max(p.end(), fenceChanges->end()) : p.end();
    qsizetype v = 0;
    if (!mayStartAfterFrontMatter) {
        u = std::max(u, floor);
    } else {
        v = readingStart(text, p.location);
    }
    bool forwardBudgetSpent = false;
    u = readingEnd(text, u, edited.end(), forwardBudgetSpent);

    BlockReader reader(text.sliced(v, u - v), v, fences_, frontMatter_);
    reader.readAll();
    linesRead_ = reader.lines();

    const qsizetype from = entries_.lowerBound(v);
    // The entries still have old positions: v lies before the edit and needs no shift, while u
    // lies after it and must go back by delta.
    const qsizetype to = entries_.lowerBound(u - delta);
    std::vector<Entry> before;
    before.reserve(std::size_t(to - from));
    for (qsizetype k = from; k < to; ++k)
        before.push_back(entries_[k]);

    std::vector<Entry>& read = reader.entries();
    // The underline or delimiter row that shapes the last open paragraph may lie beyond the
    // stretch, unseen by the reader. Without this step its lines would lose their heading or
    // header role. The kept entries start at or after that paragraph's first line, so the list
    // stays sorted.
    if (forwardBudgetSpent) {
        if (const std::optional<qsizetype> first = reader.openParagraphFirst()) {
            // That paragraph goes on past the stretch: the shape a later line gave it stays.
            for (const Entry& e : before) {
                const bool shaped = e.role.kind() == LineRole::Kind::setextHeading
                                    || e.role.tablePart() == LineRole::TablePart::header;
                if (e.start >= p.end() - delta && e.start + delta >= *first && shaped)
                    read.push_back({e.start + delta, e.role});
            }
        }
    }
    // The old entries were copied to before first, as this call replaces them; those after the
    // stretch move by delta.
    entries_.replace(from, to, read, delta);

    // Which roles outside the edited paragraphs changed.
    std::vector<Entry> moved, fresh;
    for (const Entry& e : before) {
        // The edited paragraphs are left out on both sides, here by their old positions and below
        // by their new ones, so that only effects elsewhere are reported.
        if (e.start >= p.location && e.start < p.end() - delta)
            continue;
        moved.push_back({e.start >= p.location ? e.start + delta : e.start, e.role});
    }
    for (const Entry& e : read)
        if (e.start < p.location || e.start >= p.end())
            fresh.push_back(e);
    // Changing "Title", newline, "x" so that the second line is "===" makes the first line a
    // heading; the second is the edited one and is skipped, so the role change reported is
    // location 0, length 6.
    return unite(fenceChanges, roleChanges(text, moved, fresh));
}

}  // namespace pennwick
