/*
 * Turns parsed Markdown runs into the flat list of blocks a reading view shows. For each run,
 * Builder collects the chain of enclosing components, innermost first, and derives from it the
 * kind of block, its quote level and its place in a list. Paragraphs and headings are split around
 * pictures and trimmed by grapheme cluster, while table cells gather in a pending table until a
 * run from elsewhere, another table or the end closes it. Runs must come in document order, since
 * list markers, task numbers, spacing and loose ids all depend on what was added before.
 */
#include "core/markdown/BlockBuilder.h"

#include "core/markdown/ImageReference.h"
#include "core/text/Text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <utility>

namespace pennwick::BlockBuilding {

namespace {

using Component = BlockComponent::Kind;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool isAsciiWhiteSpace(char16_t u) { return u == u' ' || (u >= u'\t' && u <= u'\r'); }

// Grapheme clusters of one stretch of text. Plain ASCII is decided on the spot; the
// break iterator is opened only for the first stretch that needs it.
class Clusters {
public:
    Clusters() = default;
    // Not copyable: the destructor closes the iterator, and a copy would close it a second time.
    Clusters(const Clusters&) = delete;
    Clusters& operator=(const Clusters&) = delete;
    ~Clusters()
    {
        if (iterator_)
            ubrk_close(iterator_);
    }

    // Keeps a view only, so the characters must stay in place while clusters are asked for. The
    // break iterator gets the new text when it is next needed.
    void set(QStringView text)
    {
        text_ = text;
        iteratorHasText_ = false;
    }
    qsizetype size() const { return text_.size(); }

    // The end of the cluster that starts at `pos`.
    qsizetype next(qsizetype pos)
    {
        const qsizetype n = text_.size();
        if (pos >= n)
            return n;
        const char16_t u = text_[pos].unicode();
        if (u == u'\r')
            return pos + 1 < n && text_[pos + 1] == u'\n' ? pos + 2 : pos + 1;
        // An ASCII character stands alone if it is a control, the last one, or followed by more
        // ASCII. Otherwise a mark may join it, as U+0301 joins an "e", and the iterator decides.
        if (u < 0x80 && (u < 0x20 || u == 0x7F || pos + 1 == n || text_[pos + 1].unicode() < 0x80))
            return pos + 1;
        UBreakIterator* it = iterator();
        const int32_t end = it ? ubrk_following(it, int32_t(pos)) : UBRK_DONE;
        // Without an iterator or a further boundary, the rest of the text counts as one cluster,
        // so a loop over clusters still moves on and ends.
        return end == UBRK_DONE ? n : end;
    }

    // The start of the cluster that ends at `pos` (a cluster boundary above 0).
    qsizetype previous(qsizetype pos)
    {
        if (pos <= 0)
            return 0;
        const char16_t u = text_[pos - 1].unicode();
        if (u == u'\n')
            return pos >= 2 && text_[pos - 2] == u'\r' ? pos - 2 : pos - 1;
        // The mirror of the test in next(): the character before must be ASCII too, as some
        // non-ASCII characters join what follows them.
        if (u < 0x80 && (u < 0x20 || u == 0x7F || pos == 1 || text_[pos - 2].unicode() < 0x80))
            return pos - 1;
        UBreakIterator* it = iterator();
        const int32_t start = it ? ubrk_preceding(it, int32_t(pos)) : UBRK_DONE;
        return start == UBRK_DONE ? 0 : start;
    }

    // Whether the cluster starting at `pos` counts as white space: its first scalar does.
    bool isWhiteSpaceAt(qsizetype pos) const
    {
        const char16_t u = text_[pos].unicode();
        return u < 0x80 ? isAsciiWhiteSpace(u) : text::isWhiteSpace(text::scalarAt(text_, pos));
    }

    // Whether the cluster that ends at `pos` can start with white space: only when the
    // scalar before `pos` is white space or continues a cluster.
    bool mayEndWhiteSpaceCluster(qsizetype pos) const
    {
        // A cheap test ahead of previous(), which may need the iterator. A space followed by a
        // combining mark is one cluster that starts with white space yet ends in the mark, so
        // continuing characters must pass as well. `pos` must be above 0.
        const char32_t c = text::scalarBefore(text_, pos);
        if (c < 0x80)
            return isAsciiWhiteSpace(char16_t(c));
        if (text::isWhiteSpace(c))
            return true;
        const auto kind = UGraphemeClusterBreak(u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK));
        return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
    }

    QStringView cluster(qsizetype from, qsizetype to) const { return text_.sliced(from, to - from); }

private:
    UBreakIterator* iterator()
    {
        // Opens the iterator once and hands it each text at most once. After a failure it returns
        // null, and the next call tries again.
        UErrorCode status = U_ZERO_ERROR;
        if (!iterator_) {
            iterator_ = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
            if (U_FAILURE(status)) {
                iterator_ = nullptr;
                return nullptr;
            }
        }
        if (!iteratorHasText_) {
            status = U_ZERO_ERROR;
            ubrk_setText(iterator_, text_.utf16(), int32_t(text_.size()), &status);
            if (U_FAILURE(status))
                return nullptr;
            iteratorHasText_ = true;
        }
        return iterator_;
    }

    QStringView text_;
    UBreakIterator* iterator_ = nullptr;
    bool iteratorHasText_ = false;
};

// Where a block stands: how deep in quotes, its place in a list if it is within an item, and the
// identity of the outermost list around it, which spacing() compares from block to block.
struct Place {
    std::int64_t quoteLevel = 0;
    std::optional<ListPlace> list;
    std::optional<std::int64_t> outermostList;
};

// A table whose cells are still arriving, one run at a time. Its place is taken at the first cell.
struct PendingTable {
    std::int64_t id = 0;
    Place place;
    MarkdownTable table;
};

struct TaskBox {
    bool isDone = false;
    qsizetype textStart = 0;  // where the item's text goes on after the box
};

// A stretch of text or one picture; a picture's piece has empty text, as its alt text is in the
// kind.
struct Piece {
    MarkdownBlock::Kind kind;
    AttributedText text;
};

class Builder {
public:
    // `parsed` may be null as long as addRun() is not called. The folder is held by reference and
    // must outlive the builder.
    Builder(ParsedMarkdown* parsed, const FolderPath& folder)
        : parsed_(parsed), folder_(folder), marked_(parsed ? parsed->components.size() : 0, false)
    {
    }

    std::vector<MarkdownBlock> blocks;

    // The properties take id 0; loose blocks count down from -1 and so never meet it.
    void addProperties(std::vector<NoteProperty> properties)
    {
        MarkdownBlock block;
        block.id = 0;
        block.kind = MarkdownBlock::Kind::properties(std::move(properties));
        append(std::move(block), std::nullopt);
    }

    // The run's text may be moved into the blocks.
    void addRun(ParsedMarkdown::Run& run)
    {
        // Follows the parents outward from the run's own component; a negative or out-of-range
        // index ends the chain.
        chain_.clear();
        for (std::int32_t c = run.block; c >= 0 && std::size_t(c) < parsed_->components.size();
             c = parsed_->components[std::size_t(c)].parent)
            chain_.push_back(c);
        if (chain_.empty()) {
            finishTable();
            addLoose(cleaned(run.text, 0, run.text.length()));
            return;
        }
        // A table anywhere in the chain claims the run, so whatever is nested in a cell becomes
        // that cell's text.
        for (std::size_t k = 0; k < chain_.size(); ++k) {
            if (component(k).kind == Component::table) {
                addTableCell(run, k);
                return;
            }
        }
        // The pending table must be appended before this run's block, or it would land after text
        // that follows it.
        finishTable();
        const BlockComponent& innermost = component(0);
        switch (innermost.kind) {
        case Component::header:
            addText(run.text, innermost.identity,
                    MarkdownBlock::Kind::heading(HeadingLevels::clamped(innermost.number)), place(0));
            return;
        case Component::codeBlock: {
            const Place p = place(0);
            MarkdownBlock block;
            block.id = innermost.identity;
            block.kind = MarkdownBlock::Kind::code(parsed_->language(innermost));
            // Not passed through cleaned() or trimmed(), so the code keeps its indentation and
            // inner blank lines.
            block.text = codeText(run.text);
            block.quoteLevel = p.quoteLevel;
            block.list = p.list;
            append(std::move(block), p.outermostList);
            return;
        }
        case Component::thematicBreak: {
            const Place p = place(0);
            MarkdownBlock block;
            block.id = innermost.identity;
            block.kind = MarkdownBlock::Kind::rule();
            block.quoteLevel = p.quoteLevel;
            block.list = p.list;
            append(std::move(block), p.outermostList);
            return;
        }
        default:
            addText(run.text, innermost.identity, MarkdownBlock::Kind::paragraph(), place(0));
            return;
        }
    }

    void finishTable()
    {
        if (!table_)
            return;
        // Moved out and reset first, so that no table is pending once the block is appended.
        PendingTable pending = std::move(*table_);
        table_.reset();
        MarkdownBlock block;
        block.id = pending.id;
        block.kind = MarkdownBlock::Kind::table(std::move(pending.table));
        block.quoteLevel = pending.place.quoteLevel;
        block.list = std::move(pending.place.list);
        append(std::move(block), pending.place.outermostList);
    }

    void addLoose(AttributedText text)
    {
        MarkdownBlock block;
        block.id = --looseID_;
        block.text = std::move(text);
        append(std::move(block), std::nullopt);
    }

private:
    const BlockComponent& component(std::size_t k) const { return parsed_->components[std::size_t(chain_[k])]; }

    // The place of a block whose components are the chain from `from` outward.
    Place place(std::size_t from)
    {
        // For a paragraph in a bullet list inside a numbered one, the chain is paragraph, item,
        // bullet list, item, numbered list. That gives depth 2, a bullet from the inner item, and
        // the numbered list as the outermost. Call it once for each block, since it uses up the
        // item's marker.
        Place p;
        std::int64_t lists = 0;
        std::optional<std::size_t> item;
        for (std::size_t k = from; k < chain_.size(); ++k) {
            const BlockComponent& c = component(k);
            if (c.kind == Component::blockQuote) {
                ++p.quoteLevel;
            } else if (c.kind == Component::orderedList || c.kind == Component::unorderedList) {
                ++lists;
                // Overwritten on the way out, so the last list met, the outermost, remains.
                p.outermostList = c.identity;
            } else if (c.kind == Component::listItem && !item) {
                item = k;
            }
        }
        // Deeper nesting is shown as level 8; list depth has the same limit below.
        p.quoteLevel = std::min<std::int64_t>(p.quoteLevel, 8);
        if (!item)
            return p;
        ListPlace list;
        list.depth = std::min<std::int64_t>(lists, 8);
        const BlockComponent& itemComponent = component(*item);
        // Only the first block of an item gets the marker; later blocks keep the depth but carry
        // none.
        if (!marked_[std::size_t(chain_[*item])]) {
            marked_[std::size_t(chain_[*item])] = true;
            // The component right outside the item tells whether it is numbered.
            const bool ordered = *item + 1 < chain_.size() && component(*item + 1).kind == Component::orderedList;
            list.marker = ordered ? ListMarker::number(itemComponent.number) : ListMarker::bullet();
        }
        p.list = list;
        return p;
    }

    BlockSpacing spacing(const MarkdownBlock& block, const std::optional<std::int64_t>& outermostList) const
    {
        if (blocks.empty())
            return BlockSpacing::none;
        if (block.kind.blockCase() == MarkdownBlock::Kind::Case::heading)
            return BlockSpacing::section;
        // Tight spacing needs a block in a list whose outermost list is also that of the block
        // before. Without the first test, two blocks outside lists would match, both having none.
        if (block.list && outermostList == lastList_)
            return BlockSpacing::item;
        return BlockSpacing::paragraph;
    }

    void append(MarkdownBlock block, std::optional<std::int64_t> outermostList)
    {
        // Must come before the push and the update of lastList_, as it looks at the blocks and the
        // list that came before.
        block.spacing = spacing(block, outermostList);
        blocks.push_back(std::move(block));
        lastList_ = outermostList;
    }

    void addText(AttributedText& text, std::int64_t identity, const MarkdownBlock::Kind& kind, Place place)
    {
        std::optional<ReadingTask> task;
        qsizetype from = 0;
        // A box counts only in the paragraph that carries the item's marker, so "[ ]" in an item's
        // second paragraph stays text. Tasks are numbered from 0 in document order.
        if (kind.blockCase() == MarkdownBlock::Kind::Case::paragraph && place.list && place.list->marker) {
            if (const std::optional<TaskBox> box = taskBox(text)) {
                task = ReadingTask{box->isDone, taskCount_++};
                from = box->textStart;
            }
        }

        std::vector<Piece>& pieces = pieces_;
        split(text, from, kind, pieces);
        const bool startsWithText =
            !pieces.empty() && pieces.front().kind.blockCase() != MarkdownBlock::Kind::Case::image;
        // An item such as "[ ] ![](a.png)" has no text ahead of its picture, and one with a box
        // alone has no pieces at all. An empty text piece then carries the marker and the task.
        if (task && !startsWithText)
            pieces.insert(pieces.begin(), Piece{kind, {}});

        // Nothing but white space and no task: a block is still added, so the component's identity
        // and an item's marker are kept. The text is intact here, because split() takes it over
        // only when it makes a piece of it.
        if (pieces.empty()) {
            MarkdownBlock block;
            block.id = identity;
            block.kind = kind;
            block.text = cleaned(text, 0, text.length());
            block.quoteLevel = place.quoteLevel;
            block.list = place.list;
            append(std::move(block), place.outermostList);
            return;
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            MarkdownBlock block;
            block.kind = std::move(pieces[i].kind);
            block.text = std::move(pieces[i].text);
            block.quoteLevel = place.quoteLevel;
            // The first block keeps the identity, the marker and the task. The others get loose
            // ids, so that ids do not repeat, and stand at the same depth without a marker.
            if (i == 0) {
                block.id = identity;
                block.list = place.list;
                if (block.list)
                    block.list->task = task;
            } else {
                block.id = --looseID_;
                if (place.list)
                    block.list = ListPlace{place.list->depth, std::nullopt, std::nullopt};
            }
            append(std::move(block), place.outermostList);
        }
    }

    // Text pieces and the pictures between them, in order, from `from` on. A piece that
    // is the whole text takes it over.
    void split(AttributedText& text, qsizetype from, const MarkdownBlock::Kind& kind, std::vector<Piece>& pieces)
    {
        pieces.clear();
        const qsizetype end = text.length();
        if (from >= end)
            return;
        const auto& runs = text.runs();
        qsizetype textStart = from;
        qsizetype pos = from;
        std::size_t i = text.runIndexAt(from);
        // White space alone, as between two pictures, makes no piece.
        const auto flushText = [&](qsizetype to) {
            if (std::optional<AttributedText> t = trimmed(text, textStart, to))
                pieces.push_back({kind, std::move(*t)});
        };
        while (pos < end && i < runs.size()) {
            const std::optional<QString>& address = runs[i].attributes.image;
            if (!address) {
                pos = runs[i].end;
                ++i;
                continue;
            }
            // Neighbouring runs with one address are one picture, for example where part of its
            // alt text is emphasized. Two pictures in a row with the same address are therefore
            // joined as well.
            std::size_t j = i + 1;
            while (j < runs.size() && runs[j].attributes.image && text::equal(*runs[j].attributes.image, *address))
                ++j;
            const qsizetype pictureEnd = runs[j - 1].end;
            // `address` refers into the text's runs, so the text must not be taken over here. It
            // is not, because this stretch ends before the picture and so is never the whole text.
            flushText(pos);
            pieces.push_back({MarkdownBlock::Kind::image(image(text, pos, pictureEnd, *address)), {}});
            textStart = pos = pictureEnd;
            i = j;
        }
        // With no picture met, this may move the text away; nothing in this method reads it
        // afterwards.
        flushText(end);
    }

    MarkdownImage image(const AttributedText& text, qsizetype start, qsizetype end, const QString& address) const
    {
        QString alt = text.string().sliced(start, end - start);
        // U+FFFC stands in for an object within text and is no part of a description.
        alt.remove(QChar(0xFFFC));
        return MarkdownImage{text::trimmedWhitespaceAndNewlines(alt),
                             ImageAddress::imageFile(MarkdownParser::url(address), folder_)};
    }

    // A box "[ ]", "[x]" or "[X]" of plain characters at the start, followed by nothing,
    // a space, a tab or a line feed.
    std::optional<TaskBox> taskBox(const AttributedText& text)
    {
        clusters_.set(text.string());
        qsizetype bounds[5] = {0, 0, 0, 0, 0};
        int count = 0;
        // Finds up to four clusters: the three of the box and the one after it. A count of 3 means
        // that the text ends with the box.
        while (count < 4 && bounds[count] < clusters_.size()) {
            bounds[count + 1] = clusters_.next(bounds[count]);
            ++count;
        }
        if (count < 3)
            return std::nullopt;
        const auto is = [&](int k, std::u16string_view options) {
            const QStringView c = clusters_.cluster(bounds[k], bounds[k + 1]);
            // The cluster must be a single unit, so a bracket with a combining mark on it does not
            // count.
            return c.size() == 1 && options.find(c.front().unicode()) != std::u16string_view::npos;
        };
        if (!is(0, u"[") || !is(1, u" xX") || !is(2, u"]") || (count == 4 && !is(3, u" \t\n")))
            return std::nullopt;
        for (const AttributedText::Run& r : text.runs()) {
            // Runs that start after the box may carry attributes, so "[x] **Buy**" is a task while
            // a box in code style is not.
            if (r.start >= bounds[3])
                break;
            if (!r.attributes.isPlain())
                return std::nullopt;
        }
        const bool done = clusters_.cluster(bounds[1], bounds[2]) != u" ";
        // The separator after the box is skipped too: the text of "[x] Buy" starts at 4, and that
        // of "[x]" at 3, its end.
        return TaskBox{done, bounds[count]};
    }

    // [start, end) of the text with soft breaks made plain line feeds. The whole text
    // without soft breaks is taken over rather than copied.
    AttributedText cleaned(AttributedText& text, qsizetype start, qsizetype end) const
    {
        if (start >= end)
            return {};
        const auto& runs = text.runs();
        // Looks through the runs of the stretch first, because only a soft break makes a rebuilt
        // copy necessary.
        const std::size_t first = text.runIndexAt(start);
        std::size_t last = first;
        bool softBreaks = runs[first].attributes.intents.contains(InlineIntent::softBreak);
        while (last + 1 < runs.size() && runs[last + 1].start < end) {
            ++last;
            softBreaks = softBreaks || runs[last].attributes.intents.contains(InlineIntent::softBreak);
        }
        // After a takeover the caller's text is spent and must not be read again.
        if (!softBreaks)
            return start == 0 && end == text.length() ? std::move(text) : text.sliced(start, end);
        AttributedText out;
        out.reserve(end - start, last - first + 1);
        for (std::size_t i = first; i <= last; ++i) {
            const AttributedText::Run& r = runs[i];
            if (r.attributes.intents.contains(InlineIntent::softBreak)) {
                // Appended without attributes, so it merges with plain neighbours: "one", a soft
                // break and "two" become the single run "one\ntwo".
                out.append(u"\n", {});
                continue;
            }
            const qsizetype lo = std::max(start, r.start);
            out.append(QStringView(text.string()).sliced(lo, std::min(end, r.end) - lo), r.attributes);
        }
        return out;
    }

    // Cleaned, without white-space clusters at either end; none when nothing is left. A
    // soft break and the line feed it becomes are both white space, so the bounds can be
    // found before cleaning.
    std::optional<AttributedText> trimmed(AttributedText& text, qsizetype start, qsizetype end)
    {
        if (start >= end)
            return std::nullopt;
        // Bounds found here are relative to `start`. For "  a b " starting at 4, lo is 2 and hi is
        // 5, so [6, 9) is cleaned.
        clusters_.set(QStringView(text.string()).sliced(start, end - start));
        qsizetype lo = 0;
        while (lo < clusters_.size() && clusters_.isWhiteSpaceAt(lo))
            lo = clusters_.next(lo);
        qsizetype hi = clusters_.size();
        while (hi > lo) {
            if (!clusters_.mayEndWhiteSpaceCluster(hi))
                break;
            const qsizetype last = clusters_.previous(hi);
            // The cluster's first scalar decides, as at the front: a mark on a letter passes the
            // quick test above but ends the trimming here.
            if (!clusters_.isWhiteSpaceAt(last))
                break;
            hi = last;
        }
        if (hi <= lo)
            return std::nullopt;
        return cleaned(text, start + lo, start + hi);
    }

    // The code without the line feeds that end it.
    static AttributedText codeText(AttributedText& text)
    {
        const QString& s = text.string();
        qsizetype end = s.size();
        // "a\n\n" becomes "a", but a line feed after a carriage return stops the loop, so "a\r\n"
        // stays whole.
        while (end > 0 && s[end - 1] == u'\n' && !(end >= 2 && s[end - 2] == u'\r'))
            --end;
        return end == s.size() ? std::move(text) : text.sliced(0, end);
    }

    void addTableCell(ParsedMarkdown::Run& run, std::size_t tableAt)
    {
        const BlockComponent& tableComponent = component(tableAt);
        // A cell of another table closes the one before it, which keeps two adjoining tables apart
        // and in order.
        if (!table_ || table_->id != tableComponent.identity) {
            finishTable();
            PendingTable pending;
            pending.id = tableComponent.identity;
            // Columns that are neither centred nor right-aligned become leading.
            for (const BlockComponent::Alignment a : parsed_->columns(tableComponent)) {
                pending.table.columns.push_back(a == BlockComponent::Alignment::center  ? MarkdownTable::Alignment::center
                                                : a == BlockComponent::Alignment::right ? MarkdownTable::Alignment::trailing
                                                                                        : MarkdownTable::Alignment::leading);
            }
            // Taken once for the table, from the table outward, so its cells do not ask for the
            // item's marker again.
            pending.place = place(tableAt);
            table_ = std::move(pending);
        }
        std::optional<std::int64_t> row;
        std::int64_t column = 0;
        // Only components inside the table are searched. A cell without a row component belongs to
        // the header.
        for (std::size_t k = 0; k < tableAt; ++k) {
            const BlockComponent& c = component(k);
            if (c.kind == Component::tableRow)
                row = c.number;
            else if (c.kind == Component::tableCell)
                column = c.number;
        }
        AttributedText text = cleaned(run.text, 0, run.text.length());
        MarkdownTable& table = table_->table;
        if (!row) {
            putCell(std::move(text), column, table.header);
            return;
        }
        // Rows count from 1, and a lower number is taken as 1. If row 3 arrives when only row 1
        // exists, two rows are added and the cell goes to index 2.
        const std::int64_t r = std::max<std::int64_t>(*row, 1);
        while (std::int64_t(table.rows.size()) < r)
            table.rows.emplace_back();
        putCell(std::move(text), column, table.rows[std::size_t(r - 1)]);
    }

    // Lands at `column` when the cells arrive in order, after the last cell when a column
    // comes twice.
    static void putCell(AttributedText text, std::int64_t column, std::vector<AttributedText>& cells)
    {
        // Skipped columns are filled with empty cells: column 2 after a single cell adds one and
        // lands at index 2.
        while (std::int64_t(cells.size()) < column)
            cells.emplace_back();
        cells.push_back(std::move(text));
    }

    ParsedMarkdown* parsed_;
    const FolderPath& folder_;
    std::vector<std::int32_t> chain_;  // the current run's components, innermost first
    std::vector<bool> marked_;         // by component: the list items whose marker is given
    std::vector<Piece> pieces_;        // of the text being split, kept for its room
    // The outermost list of the block appended last; none when that block was outside lists.
    std::optional<std::int64_t> lastList_;
    std::optional<PendingTable> table_;
    std::int64_t looseID_ = 0;
    std::int64_t taskCount_ = 0;
    Clusters clusters_;
};

}  // namespace

// Without a parse, the body becomes one loose block as it stands; with one, `body` is not read.
// The runs' texts may be moved into the blocks, so `parsed` should not be used for its text
// afterwards.
std::vector<MarkdownBlock> build(std::vector<NoteProperty> properties, QStringView body, ParsedMarkdown* parsed,
                                 const FolderPath& folder)
{
    Builder builder(parsed, folder);
    if (!properties.empty())
        builder.addProperties(std::move(properties));
    if (!parsed) {
        if (!body.isEmpty())
            builder.addLoose(AttributedText(body.toString()));
        builder.finishTable();
        return std::move(builder.blocks);
    }
    // A guess that spares most growth, with one more for the properties; pictures within a run can
    // still exceed it.
    builder.blocks.reserve(parsed->runs.size() + 1);
    for (ParsedMarkdown::Run& run : parsed->runs)
        builder.addRun(run);
    // A table at the very end has no later run to close it.
    builder.finishTable();
    // A member is not moved on return by itself; without std::move the blocks would be copied.
    return std::move(builder.blocks);
}

}  // namespace pennwick::BlockBuilding
