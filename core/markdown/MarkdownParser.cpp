/*
 * Parses Markdown with cmark-gfm and answers two questions about a text: what blocks and styled
 * characters it holds, and which of its lines are code. For the first, the syntax tree is
 * flattened into a list of components, each naming its parent by index, and a list of runs holding
 * the characters of the blocks without child blocks. For the second, a plain scan for fences is
 * tried first, and the parser is asked only when the scan cannot be sure. Footnote definitions are
 * escaped before the block parse, which uses the code ranges to leave code alone.
 */
#include "core/markdown/MarkdownParser.h"

#include "core/markdown/CodeFence.h"
#include "core/text/ParagraphRange.h"
#include "core/text/Utf8.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace pennwick {

namespace {

// The parser's extension registry is global; it is filled once, before the first parse.
void registerExtensions()
{
    // The initializer of a local static runs once even when several threads arrive together; the
    // others wait until it is done.
    static const bool registered = [] {
        cmark_gfm_core_extensions_ensure_registered();
        return true;
    }();
    (void)registered;
}

struct ParserFree {
    void operator()(cmark_parser* p) const { cmark_parser_free(p); }
};
struct NodeFree {
    void operator()(cmark_node* n) const { cmark_node_free(n); }
};
struct IterFree {
    void operator()(cmark_iter* i) const { cmark_iter_free(i); }
};
using NodePtr = std::unique_ptr<cmark_node, NodeFree>;

// The mask keeps only the bits that tell blocks from inlines, so this also works for the types
// that extensions register at run time.
bool isBlock(cmark_node_type type) { return (type & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK; }

// The parser reads inlines at its finish, against tables of special characters that are
// global to the process: a finish adds its extensions' characters ("~" for strikethrough)
// and takes them away again when it is done. A finish on another thread meanwhile would
// take them away from under this one, and the rest of the note would read "~~struck~~"
// literally. So strikethrough, the only extension with such characters, is read only in
// texts that hold a tilde, one such finish at a time; a finish without it touches none of
// them and never waits, as the editor's short parses on the window's thread mostly are.
std::mutex& inlinesLock()
{
    static std::mutex lock;
    return lock;
}

// With CMARK_OPT_SOURCEPOS, inline nodes that run over lines get their true lines too.
NodePtr parseDocument(const QByteArray& bytes, int options = CMARK_OPT_DEFAULT)
{
    registerExtensions();
    // With this option a single tilde pair, as in ~a~, stays literal and only ~~a~~ is struck
    // through.
    const std::unique_ptr<cmark_parser, ParserFree> parser(
        cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE | options));
    const bool tildes = bytes.contains('~');
    for (const char* name : {"table", "strikethrough"}) {
        if (std::strcmp(name, "strikethrough") == 0 && !tildes)
            continue;
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    cmark_parser_feed(parser.get(), bytes.constData(), std::size_t(bytes.size()));
    // The lock is made unlocked and taken only for texts with a tilde. The returned tree is built
    // before the locals are destroyed, so the lock covers the whole finish.
    std::unique_lock<std::mutex> inlines(inlinesLock(), std::defer_lock);
    if (tildes)
        inlines.lock();
    return NodePtr(cmark_parser_finish(parser.get()));
}

// The node types the table and strikethrough extensions register at run time.
enum class Extended : std::uint8_t { none, table, tableRow, tableCell, strikethrough };

class ExtendedTypes {
public:
    // The extensions' type numbers are known only at run time and cannot be switch cases. A type
    // is matched by name the first time it turns up and by number afterwards; a type with no known
    // name is remembered as none. Header and body rows share one node type, so both names give
    // tableRow and the caller asks the node which it is.
    Extended of(cmark_node* node)
    {
        const cmark_node_type type = cmark_node_get_type(node);
        for (const auto& [known, kind] : known_) {
            if (known == type)
                return kind;
        }
        const char* name = cmark_node_get_type_string(node);
        Extended kind = Extended::none;
        if (std::strcmp(name, "table") == 0)
            kind = Extended::table;
        else if (std::strcmp(name, "table_row") == 0 || std::strcmp(name, "table_header") == 0)
            kind = Extended::tableRow;
        else if (std::strcmp(name, "table_cell") == 0)
            kind = Extended::tableCell;
        else if (std::strcmp(name, "strikethrough") == 0)
            kind = Extended::strikethrough;
        known_.emplace_back(type, kind);
        return kind;
    }

private:
    std::vector<std::pair<cmark_node_type, Extended>> known_;
};

class TreeWalk {
public:
    // Room for about as many blocks as the note has lines, so that nothing grows by
    // copying; memory reserved and never written costs nothing.
    explicit TreeWalk(qsizetype lines)
    {
        // The count is of newlines, so a one-line text gives 0; the extra 8 leaves room there too.
        const auto blocks = std::size_t(lines) + 8;
        parsed_.components.reserve(blocks);
        parsed_.runs.reserve(blocks);
    }

    // Walks the tree in document order. Good for one document only, as the result is moved out at
    // the end. The root is skipped and makes no component, so top-level blocks get parent -1.
    ParsedMarkdown take(cmark_node* document)
    {
        std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document));
        for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
            cmark_node* node = cmark_iter_get_node(iter.get());
            if (node == document)
                continue;
            if (event == CMARK_EVENT_ENTER)
                enter(node);
            else
                exit(node);
        }
        return std::move(parsed_);
    }

private:
    struct OpenBlock {
        std::int32_t component;
        // Set when a child block opens. A block that ends without one gets a run of its own, even
        // an empty one, as for an empty list item.
        bool hasBlocks = false;
        std::int64_t nextOrdinal = 1;  // of a list's next item
    };

    // Nodes that carry characters append them to the block's text at once. Emphasis, links, images
    // and the inlines that fall to the default push one set of attributes, which exit() pops
    // again; a push left out here would make exit() drop the attributes of an enclosing node.
    void enter(cmark_node* node)
    {
        const cmark_node_type type = cmark_node_get_type(node);
        switch (type) {
        case CMARK_NODE_TEXT:
            appendLiteral(node, current());
            return;
        case CMARK_NODE_CODE:
            appendLiteral(node, with(InlineIntent::code));
            return;
        case CMARK_NODE_HTML_INLINE:
            appendLiteral(node, with(InlineIntent::inlineHTML));
            return;
        case CMARK_NODE_SOFTBREAK:
            leaf_.append(u" ", with(InlineIntent::softBreak));
            return;
        case CMARK_NODE_LINEBREAK:
            leaf_.append(u"\n", with(InlineIntent::lineBreak));
            return;
        case CMARK_NODE_EMPH:
            inline_.push_back(with(InlineIntent::emphasized));
            return;
        case CMARK_NODE_STRONG:
            inline_.push_back(with(InlineIntent::stronglyEmphasized));
            return;
        case CMARK_NODE_LINK: {
            // Starting from a copy of the current attributes keeps the styles around the link: the
            // text of a link inside strong emphasis carries both the intent and the address.
            InlineAttributes a = current();
            a.link = fromUtf8(cmark_node_get_url(node));
            inline_.push_back(std::move(a));
            return;
        }
        case CMARK_NODE_IMAGE: {
            InlineAttributes a = current();
            a.image = fromUtf8(cmark_node_get_url(node));
            inline_.push_back(std::move(a));
            // Remembers where the alternative text begins, so that exit() can tell whether there
            // was any.
            imageStarts_.push_back(leaf_.length());
            return;
        }
        case CMARK_NODE_FOOTNOTE_REFERENCE:
        case CMARK_NODE_CUSTOM_INLINE:
            appendLiteral(node, current());
            return;
        default:
            break;
        }
        if (!isBlock(type)) {
            if (types_.of(node) == Extended::strikethrough)
                inline_.push_back(with(InlineIntent::strikethrough));
            else
                inline_.push_back(current());
            return;
        }
        enterBlock(node, type);
    }

    void exit(cmark_node* node)
    {
        const cmark_node_type type = cmark_node_get_type(node);
        if (!isBlock(type)) {
            if (type == CMARK_NODE_IMAGE && !imageStarts_.empty()) {
                // An image without alternative text, such as ![](a.png), has no character to carry
                // its address, so an object replacement character stands in. This has to come
                // before the pop below, while current() still holds the image's attributes.
                if (leaf_.length() == imageStarts_.back())
                    leaf_.append(u"\uFFFC", current());
                imageStarts_.pop_back();
            }
            if (!inline_.empty())
                inline_.pop_back();
            return;
        }
        if (open_.empty())
            return;
        const OpenBlock block = open_.back();
        open_.pop_back();
        if (!block.hasBlocks)
            finishRun(block.component);
    }

    // The characters gathered since the block began become its run, in a text of their
    // own that holds no spare room.
    void finishRun(std::int32_t component)
    {
        parsed_.runs.push_back({leaf_.compacted(), component});
        leaf_.clear();
    }

    void enterBlock(cmark_node* node, cmark_node_type type)
    {
        BlockComponent c;
        // Taken before the component is added, so identities run from 1 while indexes run from 0:
        // the first block has identity 1 and index 0. `parent` and the runs hold indexes.
        c.identity = std::int64_t(parsed_.components.size()) + 1;
        c.parent = open_.empty() ? -1 : open_.back().component;
        bool leaf = false;
        std::int64_t firstOrdinal = 0;  // of the items of a list, the cells of a row
        switch (type) {
        case CMARK_NODE_PARAGRAPH:
            c.kind = BlockComponent::Kind::paragraph;
            break;
        case CMARK_NODE_HEADING:
            c.kind = BlockComponent::Kind::header;
            c.number = cmark_node_get_heading_level(node);
            break;
        case CMARK_NODE_CODE_BLOCK: {
            c.kind = BlockComponent::Kind::codeBlock;
            if (std::optional<QString> language = languageHint(node)) {
                // What `detail` points into depends on the kind: the list of languages for a code
                // block, the list of column alignments for a table.
                c.detail = std::int32_t(parsed_.languages.size());
                parsed_.languages.push_back(std::move(*language));
            }
            leaf = true;
            break;
        }
        case CMARK_NODE_HTML_BLOCK:
            c.kind = BlockComponent::Kind::htmlBlock;
            leaf = true;
            break;
        case CMARK_NODE_THEMATIC_BREAK:
            c.kind = BlockComponent::Kind::thematicBreak;
            leaf = true;
            break;
        case CMARK_NODE_BLOCK_QUOTE:
            c.kind = BlockComponent::Kind::blockQuote;
            break;
        case CMARK_NODE_LIST:
            if (cmark_node_get_list_type(node) == CMARK_ORDERED_LIST) {
                c.kind = BlockComponent::Kind::orderedList;
                // Only the list's first number counts. Items written "3." and "7." become 3 and 4,
                // since each item takes the next number from its list's entry in `open_`.
                firstOrdinal = cmark_node_get_list_start(node);
            } else {
                c.kind = BlockComponent::Kind::unorderedList;
                firstOrdinal = 1;
            }
            break;
        case CMARK_NODE_ITEM:
            c.kind = BlockComponent::Kind::listItem;
            // The item is not on `open_` yet, so the last entry is the list around it; the
            // increment leaves the next number for the item's sibling.
            c.number = open_.empty() ? 1 : open_.back().nextOrdinal++;
            break;
        default:
            switch (types_.of(node)) {
            case Extended::table:
                c.kind = BlockComponent::Kind::table;
                c.detail = std::int32_t(parsed_.tableColumns.size());
                parsed_.tableColumns.push_back(alignments(node));
                break;
            case Extended::tableRow:
                if (cmark_gfm_extensions_get_table_row_is_header(node)) {
                    c.kind = BlockComponent::Kind::tableHeaderRow;
                } else {
                    c.kind = BlockComponent::Kind::tableRow;
                    // Body rows count from 1 within their table. One counter is enough, because
                    // table cells hold only inlines and tables cannot nest.
                    c.number = ++bodyRows_;
                }
                break;
            case Extended::tableCell:
                c.kind = BlockComponent::Kind::tableCell;
                // A row is opened with a first ordinal of 0, so a cell's number is its column
                // index from 0.
                c.number = open_.empty() ? 0 : open_.back().nextOrdinal++;
                break;
            default:
                // A block this reader does not know stands as a paragraph.
                c.kind = BlockComponent::Kind::paragraph;
                break;
            }
            break;
        }
        if (c.kind == BlockComponent::Kind::table)
            bodyRows_ = 0;

        // Must run before the new block is pushed; afterwards the last entry would be the block
        // itself, not its parent.
        if (!open_.empty())
            open_.back().hasBlocks = true;
        const auto index = std::int32_t(parsed_.components.size());
        parsed_.components.push_back(std::move(c));
        // The iterator sends no exit event for code blocks, HTML blocks and thematic breaks. Their
        // run is therefore finished here and they never go on `open_`, where nothing would remove
        // them. A thematic break gets an empty run.
        if (leaf) {
            if (type == CMARK_NODE_CODE_BLOCK)
                appendLiteral(node, {});
            else if (type == CMARK_NODE_HTML_BLOCK)
                appendLiteral(node, InlineAttributes{InlineIntent::blockHTML, {}, {}});
            finishRun(index);
            return;
        }
        open_.push_back({index, false, firstOrdinal});
    }

    std::optional<QString> languageHint(cmark_node* node)
    {
        int length = 0, offset = 0;
        char character = 0;
        // An indented code block has no fence and so no hint.
        if (!cmark_node_get_fenced(node, &length, &offset, &character))
            return std::nullopt;
        const char* info = cmark_node_get_fence_info(node);
        if (!info)
            return std::nullopt;
        std::size_t word = 0;
        // Only the first word of the info string counts: "swift numbered" gives "swift". A string
        // with no word before its first space or tab gives none.
        while (info[word] && info[word] != ' ' && info[word] != '\t')
            ++word;
        if (word == 0)
            return std::nullopt;
        scratch_.clear();
        utf8::appendReplacing(scratch_, QByteArrayView(info, qsizetype(word)));
        return QString(reinterpret_cast<const QChar*>(scratch_.data()), qsizetype(scratch_.size()));
    }

    static std::vector<BlockComponent::Alignment> alignments(cmark_node* table)
    {
        const uint16_t count = cmark_gfm_extensions_get_table_columns(table);
        const uint8_t* marks = cmark_gfm_extensions_get_table_alignments(table);
        std::vector<BlockComponent::Alignment> columns(count, BlockComponent::Alignment::none);
        // Marks other than l, c and r leave the column without an alignment, as does a table for
        // which the parser gives no marks.
        for (uint16_t i = 0; marks && i < count; ++i) {
            columns[i] = marks[i] == 'l'   ? BlockComponent::Alignment::left
                         : marks[i] == 'c' ? BlockComponent::Alignment::center
                         : marks[i] == 'r' ? BlockComponent::Alignment::right
                                           : BlockComponent::Alignment::none;
        }
        return columns;
    }

    // The reference points into `inline_` and holds only until the next push or pop; code that
    // changes the attributes works on a copy.
    const InlineAttributes& current() const
    {
        static const InlineAttributes none;
        return inline_.empty() ? none : inline_.back();
    }
    InlineAttributes with(InlineIntent intent) const
    {
        // Adds to the intents already in force instead of replacing them, so code inside emphasis
        // carries both.
        InlineAttributes a = current();
        a.intents = a.intents.with(intent);
        return a;
    }

    QString fromUtf8(const char* s)
    {
        scratch_.clear();
        if (s)
            utf8::appendReplacing(scratch_, QByteArrayView(s, qsizetype(std::strlen(s))));
        return QString(reinterpret_cast<const QChar*>(scratch_.data()), qsizetype(scratch_.size()));
    }

    // A node without a literal adds nothing. The length comes from the terminating zero, as the
    // parser hands out C strings.
    void appendLiteral(cmark_node* node, const InlineAttributes& attributes)
    {
        const char* literal = cmark_node_get_literal(node);
        if (!literal)
            return;
        scratch_.clear();
        utf8::appendReplacing(scratch_, QByteArrayView(literal, qsizetype(std::strlen(literal))));
        leaf_.append(QStringView(scratch_.data(), qsizetype(scratch_.size())), attributes);
    }

    ParsedMarkdown parsed_;
    AttributedText leaf_;  // the characters of the block being read
    std::vector<OpenBlock> open_;
    // One entry for each open inline that pushed, each holding the full combined attributes, so
    // the last entry alone describes the next character.
    std::vector<InlineAttributes> inline_;
    // A stack, because an image's alternative text may hold another image.
    std::vector<qsizetype> imageStarts_;
    std::int64_t bodyRows_ = 0;
    ExtendedTypes types_;
    std::u16string scratch_;
};

}  // namespace

std::optional<QString> ParsedMarkdown::language(const BlockComponent& codeBlock) const
{
    // The kind is checked first because a table's `detail` is an index as well, but into another
    // list. A block without a usable index gives none.
    if (codeBlock.kind != BlockComponent::Kind::codeBlock || codeBlock.detail < 0 ||
        std::size_t(codeBlock.detail) >= languages.size())
        return std::nullopt;
    return languages[std::size_t(codeBlock.detail)];
}

std::vector<BlockComponent::Alignment> ParsedMarkdown::columns(const BlockComponent& table) const
{
    if (table.kind != BlockComponent::Kind::table || table.detail < 0 ||
        std::size_t(table.detail) >= tableColumns.size())
        return {};
    return tableColumns[std::size_t(table.detail)];
}

namespace MarkdownParser {

std::optional<ParsedMarkdown> parse(QStringView text)
{
    // Escaping the footnotes needs a search for code first, so texts without "[^" skip it. The
    // size limit below applies to the encoded bytes, with the added backslashes.
    QByteArray bytes = text.contains(u"[^") ? utf8::encode(plainFootnotes(text)) : utf8::encode(text);
    if (bytes.size() > maxInputBytes)
        return std::nullopt;
    NodePtr document = parseDocument(bytes);
    if (!document)
        return std::nullopt;
    // Only an estimate for reserving memory, but it has to be taken before the bytes are dropped.
    const auto lines = qsizetype(std::count(bytes.cbegin(), bytes.cend(), '\n'));
    // The parser keeps no reference to the bytes; their large block goes before the
    // tree's many small ones.
    bytes = QByteArray();
    ParsedMarkdown parsed = TreeWalk(lines).take(document.get());
    // The tree is handed on with the result instead of being freed here; it goes when the last
    // shared owner does. The deleter restores the node type that the void pointer hides.
    parsed.tree = std::shared_ptr<void>(document.release(), [](void* node) {
        cmark_node_free(static_cast<cmark_node*>(node));
    });
    return parsed;
}

std::vector<QString> imageAddresses(QStringView text)
{
    std::vector<QString> addresses;
    // Every image, inline or by reference, is written with "![", so a text without it needs no
    // parse.
    if (!text.contains(u"!["))
        return addresses;
    const QByteArray bytes = utf8::encode(text);
    if (bytes.size() > maxInputBytes)
        return addresses;
    const NodePtr document = parseDocument(bytes);
    if (!document)
        return addresses;
    std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document.get()));
    std::u16string scratch;
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_IMAGE)
            continue;
        // An image with no address still adds an entry, an empty string, and repeated addresses
        // are kept, so the list follows the images one by one.
        scratch.clear();
        if (const char* url = cmark_node_get_url(node))
            utf8::appendReplacing(scratch, QByteArrayView(url, qsizetype(std::strlen(url))));
        addresses.emplace_back(reinterpret_cast<const QChar*>(scratch.data()), qsizetype(scratch.size()));
    }
    return addresses;
}

namespace {

// A code block needs a fence or an indent of four columns, an HTML block a "<"; a text
// without any of them has neither, whatever its containers.
bool mayHoldCode(QStringView text)
{
    return text.contains(u"```") || text.contains(u"~~~") || text.contains(u'<') || text.contains(u'\t')
        || text.contains(u"    ");
}

// Whether the backtick runs of one line pair up on it, as the parser opens and closes
// code spans: so none of them runs over the line's end.
bool codeSpansClose(QStringView line)
{
    // Finds the next run of backticks at or after `from` and sets its length; gives -1 and length
    // 0 when there is none. `from` is passed by value, so a caller may compute it from the same
    // `length` that is overwritten here.
    const auto runAt = [&](qsizetype from, qsizetype* length) {
        const qsizetype at = line.indexOf(u'`', from);
        qsizetype end = at;
        while (end >= 0 && end < line.size() && line[end] == u'`')
            ++end;
        *length = at < 0 ? 0 : end - at;
        return at;
    };
    qsizetype length = 0;
    // A run is closed only by a later run of the same length; shorter or longer ones between are
    // content. In "``a`b``" the run of 2 at 0 passes over the single one at 3 and closes at 5. In
    // "`a``" the first run finds no partner, which might follow on a later line, so the answer is
    // false.
    for (qsizetype open = runAt(0, &length); open >= 0;) {
        const qsizetype wanted = length;
        qsizetype close = runAt(open + length, &length);
        while (close >= 0 && length != wanted)
            close = runAt(close + length, &length);
        if (close < 0)
            return false;
        open = runAt(close + length, &length);
    }
    return true;
}

// The code of a text whose code can only be fenced blocks opened and closed at the start
// of a line, found without the parser; none when the text may hold more. Anything else
// needs a "<" (HTML), a tab or four spaces (indented code, code in a list item), a fence
// run after other characters (a fence in a quote or a list item), or a code span that a
// line does not close. Line separators the parser would not see also send it there.
std::optional<CodeView> fencedCodeOnly(QStringView text)
{
    // An escaped backtick opens no span, yet codeSpansClose() would count it as a run and pair it
    // wrongly, so such texts go to the parser too.
    if (text.contains(u'<') || text.contains(u'\t') || text.contains(u"    ") || text.contains(u"\\`")
        || text.contains(QChar(0x2029)))
        return std::nullopt;
    for (const QStringView fence : {QStringView(u"```"), QStringView(u"~~~")}) {
        // The search moves on by one unit, so a run of four is found twice; the second hit has a
        // fence character before it and passes as part of the same run. A fence after "- " or
        // after a single space ends the attempt.
        for (qsizetype at = text.indexOf(fence); at >= 0; at = text.indexOf(fence, at + 1)) {
            const QChar before = at > 0 ? text[at - 1] : QChar(u'\n');
            if (before != u'\n' && before != u'\r' && before != fence[0])
                return std::nullopt;
        }
    }
    const std::vector<FenceMapEntry> entries = CodeFence::lines(text, 0, text.size());
    const std::vector<std::optional<CodeFence>> open = FenceMap::openFences(entries);
    CodeView view;
    qsizetype plainFrom = 0;  // where the text outside fenced blocks resumes
    // Checks the lines outside fences from `plainFrom` up to `to`, one at a time. A single line
    // with an unpaired run is enough to give up, as its span may continue on the next line.
    const auto plainLinesClose = [&](qsizetype to) {
        for (qsizetype start = plainFrom; start < to;) {
            const qsizetype end = text::paragraphEnd(text, start);
            if (!codeSpansClose(text.sliced(start, std::min(end, to) - start)))
                return false;
            start = end;
        }
        return true;
    };
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const bool wasOpen = k > 0 && open[k - 1].has_value();
        // A fence opens on this line. Its range runs to the end of the text for now, which stays
        // true if no closing fence follows.
        if (!wasOpen && open[k]) {
            if (!plainLinesClose(entries[k].start))
                return std::nullopt;
            if (!view.lines.empty() && view.lines.back().second == entries[k].start)
                view.lines.back().second = text.size();  // one block right after another
            else
                view.lines.emplace_back(entries[k].start, text.size());
        } else if (wasOpen && !open[k]) {
            // The closing fence belongs to the block. In "a\n```\nb\n```\nc" the range first
            // becomes 2 to 13 and is cut here to 2 to 12, where plain text resumes with the c.
            plainFrom = text::paragraphEnd(text, entries[k].start);
            view.lines.back().second = plainFrom;
        }
    }
    // When a fence is still open at the end, the rest is code and there are no plain lines left to
    // check.
    if (entries.empty() || !open.back()) {
        if (!plainLinesClose(text.size()))
            return std::nullopt;
    }
    return view;
}

}  // namespace

CodeView code(QStringView text)
{
    if (std::optional<CodeView> fenced = fencedCodeOnly(text))
        return std::move(*fenced);
    return parsedCode(text);
}

CodeView parsedCode(QStringView text)
{
    CodeView view;
    // Without a sign of a code block only a span that wraps over lines could be reported, and that
    // takes a backtick and a line break.
    if (!mayHoldCode(text) && !(text.contains(u'`') && (text.contains(u'\n') || text.contains(u'\r'))))
        return view;
    const QByteArray bytes = utf8::encode(text);
    // A text over the limit, like one that fails to parse, yields an empty view: none of its lines
    // count as code.
    if (bytes.size() > maxInputBytes)
        return view;
    const NodePtr document = parseDocument(bytes, CMARK_OPT_SOURCEPOS);
    if (!document)
        return view;
    std::vector<std::pair<int, int>> blocks;  // first and last line, from 1
    std::vector<std::pair<int, int>> spans;
    std::unique_ptr<cmark_iter, IterFree> iter(cmark_iter_new(document.get()));
    for (cmark_event_type event; (event = cmark_iter_next(iter.get())) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter.get());
        if (event != CMARK_EVENT_ENTER)
            continue;
        const cmark_node_type type = cmark_node_get_type(node);
        if (type == CMARK_NODE_CODE_BLOCK || type == CMARK_NODE_HTML_BLOCK)
            blocks.emplace_back(cmark_node_get_start_line(node), cmark_node_get_end_line(node));
        else if (type == CMARK_NODE_CODE && cmark_node_get_end_line(node) > cmark_node_get_start_line(node))
            spans.emplace_back(cmark_node_get_start_line(node), cmark_node_get_end_line(node));
    }
    if (blocks.empty() && spans.empty())
        return view;
    // Line n starts at entry n - 1. The parser counts columns in UTF-8 bytes while the text is in
    // UTF-16 units, so only line numbers are carried over. A "\r\n" is one break: "a\r\nb" gives 0
    // and 3.
    std::vector<qsizetype> lineStarts{0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            lineStarts.push_back(i + 1);
    }
    const auto lineStart = [&](int line) {
        if (line < 1)
            return qsizetype(0);
        // Asking for the line after the last one gives the end of the text, which closes a range
        // on the final line.
        return std::size_t(line) > lineStarts.size() ? text.size() : lineStarts[std::size_t(line) - 1];
    };
    const auto addLines = [&](LineRanges& ranges, int first, int last) {
        const qsizetype from = lineStart(first);
        const qsizetype to = lineStart(std::max(first, last) + 1);
        if (to <= from)
            return;
        // Blocks come in document order, so a range that touches or overlaps the last one extends
        // it. This keeps the ranges sorted and apart, as holds() needs.
        if (!ranges.empty() && from <= ranges.back().second)
            ranges.back().second = std::max(ranges.back().second, to);
        else
            ranges.emplace_back(from, to);
    };
    for (const auto& [first, last] : blocks)
        addLines(view.lines, first, last);
    // Not merged like the blocks, because codeIn() recognizes a span's first and last line by the
    // range's own bounds.
    for (const auto& [first, last] : spans)
        view.wrappedSpans.emplace_back(lineStart(first), lineStart(last + 1));
    return view;
}

std::optional<std::pair<qsizetype, qsizetype>> codeIn(const CodeView& code, QStringView text, qsizetype start,
                                                      qsizetype end)
{
    if (holds(code.lines, start))
        return std::pair(qsizetype(0), end - start);
    for (const auto& [from, to] : code.wrappedSpans) {
        if (start < from || start >= to)
            continue;
        const QStringView line = text.sliced(start, end - start);
        // Its first line is code from the span's opening backticks on, its last up to the
        // closing ones, the lines between all through.
        if (start == from) {
            const qsizetype open = line.lastIndexOf(u'`');
            return std::pair(open < 0 ? qsizetype(0) : open, line.size());
        }
        if (end >= to) {
            const qsizetype close = line.indexOf(u'`');
            return std::pair(qsizetype(0), close < 0 ? line.size() : close + 1);
        }
        return std::pair(qsizetype(0), line.size());
    }
    return std::nullopt;
}

// Puts a backslash before a footnote definition at the start of a line, so "> [^1]: note" becomes
// "> \[^1]: note". Left alone, "[^1]: note" would be read as a link reference definition and
// vanish from the parsed text.
QString plainFootnotes(QStringView text)
{
    QString result;
    const LineRanges codeBlocks = codeLines(text);
    qsizetype copied = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        qsizetype mark = start;
        while (mark < end && (text[mark] == u' ' || text[mark] == u'\t' || text[mark] == u'>'))
            ++mark;
        // Lines in code blocks are left as they are, since a backslash there would show up in the
        // code.
        if (text.sliced(mark, end - mark).startsWith(u"[^") && !holds(codeBlocks, start)) {
            qsizetype close = mark + 2;
            while (close < end && text[close] != u']' && text[close] != u'[' && !text[close].isSpace())
                ++close;
            // The label must hold at least one character and be followed directly by "]:" on the
            // same line; "[^]:" and a mere reference "[^1]" stay unchanged.
            if (close > mark + 2 && close + 1 < end && text[close] == u']' && text[close + 1] == u':') {
                result += text.sliced(copied, mark - copied);
                result += u'\\';
                // Copying resumes at the bracket itself, so it follows the backslash with the next
                // slice or with the tail after the loop.
                copied = mark;
            }
        }
        // Steps over "\r\n" as one break. On the last line without a break, this lands past the
        // end and stops the loop.
        start = end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? end + 2 : end + 1;
    }
    result += text.sliced(copied);
    return result;
}

bool holds(const LineRanges& ranges, qsizetype location)
{
    // A binary search, so the ranges must be sorted and must not overlap. Only the last range
    // starting at or before the location can hold it, and its end is exclusive: 2 to 12 holds 2
    // and 11 but not 12.
    const auto after = std::partition_point(ranges.begin(), ranges.end(),
                                            [&](const auto& r) { return r.first <= location; });
    return after != ranges.begin() && location < std::prev(after)->second;
}

QUrl url(const QString& address)
{
    // Tolerant mode lets Qt repair small mistakes such as a bare space or a stray percent sign; an
    // address it still cannot read gives an invalid QUrl.
    return QUrl(address, QUrl::TolerantMode);
}

}  // namespace MarkdownParser

}  // namespace pennwick
