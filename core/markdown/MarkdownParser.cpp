#include "core/markdown/MarkdownParser.h"

#include "core/text/Utf8.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace pennwick {

namespace {

// The parser's extension registry is global; it is filled once, before the first parse.
void registerExtensions()
{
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

bool isBlock(cmark_node_type type) { return (type & CMARK_NODE_TYPE_MASK) == CMARK_NODE_TYPE_BLOCK; }

std::unique_ptr<cmark_parser, ParserFree> newParser()
{
    registerExtensions();
    std::unique_ptr<cmark_parser, ParserFree> parser(cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE));
    for (const char* name : {"table", "strikethrough"}) {
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    }
    return parser;
}

NodePtr parseDocument(const QByteArray& bytes)
{
    auto parser = newParser();
    cmark_parser_feed(parser.get(), bytes.constData(), std::size_t(bytes.size()));
    return NodePtr(cmark_parser_finish(parser.get()));
}

// The node types the table and strikethrough extensions register at run time.
enum class Extended : std::uint8_t { none, table, tableRow, tableCell, strikethrough };

class ExtendedTypes {
public:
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
        const auto blocks = std::size_t(lines) + 8;
        parsed_.components.reserve(blocks);
        parsed_.runs.reserve(blocks);
    }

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
        bool hasBlocks = false;
        std::int64_t nextOrdinal = 1;  // of a list's next item
    };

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
            InlineAttributes a = current();
            a.link = fromUtf8(cmark_node_get_url(node));
            inline_.push_back(std::move(a));
            return;
        }
        case CMARK_NODE_IMAGE: {
            InlineAttributes a = current();
            a.image = fromUtf8(cmark_node_get_url(node));
            inline_.push_back(std::move(a));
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
                firstOrdinal = cmark_node_get_list_start(node);
            } else {
                c.kind = BlockComponent::Kind::unorderedList;
                firstOrdinal = 1;
            }
            break;
        case CMARK_NODE_ITEM:
            c.kind = BlockComponent::Kind::listItem;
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
                    c.number = ++bodyRows_;
                }
                break;
            case Extended::tableCell:
                c.kind = BlockComponent::Kind::tableCell;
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

        if (!open_.empty())
            open_.back().hasBlocks = true;
        const auto index = std::int32_t(parsed_.components.size());
        parsed_.components.push_back(std::move(c));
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
        if (!cmark_node_get_fenced(node, &length, &offset, &character))
            return std::nullopt;
        const char* info = cmark_node_get_fence_info(node);
        if (!info)
            return std::nullopt;
        std::size_t word = 0;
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
        for (uint16_t i = 0; marks && i < count; ++i) {
            columns[i] = marks[i] == 'l'   ? BlockComponent::Alignment::left
                         : marks[i] == 'c' ? BlockComponent::Alignment::center
                         : marks[i] == 'r' ? BlockComponent::Alignment::right
                                           : BlockComponent::Alignment::none;
        }
        return columns;
    }

    const InlineAttributes& current() const
    {
        static const InlineAttributes none;
        return inline_.empty() ? none : inline_.back();
    }
    InlineAttributes with(InlineIntent intent) const
    {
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
    std::vector<InlineAttributes> inline_;
    std::vector<qsizetype> imageStarts_;
    std::int64_t bodyRows_ = 0;
    ExtendedTypes types_;
    std::u16string scratch_;
};

}  // namespace

std::optional<QString> ParsedMarkdown::language(const BlockComponent& codeBlock) const
{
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
    QByteArray bytes = utf8::encode(text);
    if (bytes.size() > maxInputBytes)
        return std::nullopt;
    NodePtr document = parseDocument(bytes);
    if (!document)
        return std::nullopt;
    const auto lines = qsizetype(std::count(bytes.cbegin(), bytes.cend(), '\n'));
    // The parser keeps no reference to the bytes; their large block goes before the
    // tree's many small ones.
    bytes = QByteArray();
    ParsedMarkdown parsed = TreeWalk(lines).take(document.get());
    parsed.tree = std::shared_ptr<void>(document.release(), [](void* node) {
        cmark_node_free(static_cast<cmark_node*>(node));
    });
    return parsed;
}

std::vector<QString> imageAddresses(QStringView text)
{
    std::vector<QString> addresses;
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
        scratch.clear();
        if (const char* url = cmark_node_get_url(node))
            utf8::appendReplacing(scratch, QByteArrayView(url, qsizetype(std::strlen(url))));
        addresses.emplace_back(reinterpret_cast<const QChar*>(scratch.data()), qsizetype(scratch.size()));
    }
    return addresses;
}

QUrl url(const QString& address)
{
    return QUrl(address, QUrl::TolerantMode);
}

}  // namespace MarkdownParser

}  // namespace pennwick
