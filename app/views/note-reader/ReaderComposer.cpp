#include "app/views/note-reader/ReaderComposer.h"

#include "app/views/note-reader/Reading.h"
#include "core/markdown/ImageReference.h"

#include "core/markdown/MarkdownParser.h"
#include "core/markdown/ReadingSpacing.h"
#include "core/markdown/StyleLooks.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <deque>

namespace pennwick {

ComposedReading::ComposedReading() = default;
ComposedReading::ComposedReading(ComposedReading&&) noexcept = default;
ComposedReading& ComposedReading::operator=(ComposedReading&&) noexcept = default;
ComposedReading::~ComposedReading() = default;

namespace ReaderComposer {

QFont font(const ReaderStyle& style, FontRole role)
{
    return RoleFonts::font(RoleFonts::forRole(style.size, style.face, role));
}

QFont headingFont(const ReaderStyle& style, int level)
{
    return RoleFonts::font(RoleFonts::heading(level, style.size, style.face));
}

double codeHeaderHeight(const ReaderStyle& style)
{
    // The copy button: its label's line and a little room around it.
    return std::ceil(QFontMetricsF(font(style, FontRole::subheadline)).height()) + 8;
}

QString markerText(const ListPlace& place)
{
    if (!place.marker)
        return {};
    if (const auto n = place.marker->ordinal())
        return QString::number(*n) + u'.';
    return QStringLiteral("\u2022");
}

namespace {

using namespace ReaderMetrics;

// Line breaks inside a block stay inside it: a new paragraph of the document would be a
// new block with margins of its own.
QString oneBlock(QString text)
{
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

class Composer {
public:
    // Composes at the start of an empty document.
    Composer(QTextDocument& document, const ReaderStyle& style)
        : document_(document), cursor_(&document), style_(style)
    {
        body_ = font(style, FontRole::body);
        code_ = RoleFonts::font(RoleFonts::forRole(style.size, NoteFont::system, FontRole::code));
        headline_ = font(style, FontRole::headline);
        for (const bool quoted : {false, true}) {
            QTextCharFormat& f = textFormats_[quoted ? 1 : 0];
            f.setFont(body_);
            f.setForeground(style.colours.styles.ink(quoted ? StyleLooks::quote.ink : InkRole::text));
        }
    }

    std::vector<ReaderMark> marks;

    void add(const ReadingPiece& piece, const Reading& reading)
    {
        const MarkdownBlock& block = piece.block;
        ReaderMark mark;
        mark.id = piece.id;
        mark.spaceAbove = ReadingSpacing::above(piece.spacing);
        mark.quoteLevel = block.quoteLevel;
        mark.list = block.list;
        mark.indent = ReadingSpacing::quoteIndent(block.quoteLevel);
        if (block.list)
            mark.indent += ReadingSpacing::listTextIndent(block.list->depth);

        switch (block.kind.blockCase()) {
        case MarkdownBlock::Kind::Case::heading: {
            QTextBlockFormat format = blockFormat(mark.spaceAbove, mark.indent);
            format.setHeadingLevel(int(*block.kind.headingLevel()));
            const QTextCharFormat& base = headingFormat(block.quoteLevel, int(*block.kind.headingLevel()));
            next(format, base);
            insertInline(cursor_, block.text, base);
            mark.kind = ReaderMark::Kind::text;
            break;
        }
        case MarkdownBlock::Kind::Case::paragraph: {
            QTextCharFormat base = textFormat(block.quoteLevel);
            next(blockFormat(mark.spaceAbove, mark.indent), base);
            insertInline(cursor_, block.text, base);
            mark.kind = ReaderMark::Kind::text;
            if (block.list && block.list->task)
                mark.plain = block.text.string();
            break;
        }
        case MarkdownBlock::Kind::Case::code: {
            QTextBlockFormat header = blockFormat(mark.spaceAbove + boxPadding, mark.indent + boxPadding);
            header.setLineHeight(codeHeaderHeight(), QTextBlockFormat::FixedHeight);
            header.setRightMargin(boxPadding);
            next(header, textFormat(block.quoteLevel));
            mark.firstBlock = cursor_.block().blockNumber();
            QTextBlockFormat code = blockFormat(codeGap, mark.indent + boxPadding);
            code.setRightMargin(boxPadding);
            QTextCharFormat codeText = textFormat(block.quoteLevel);
            codeText.setFont(code_);
            cursor_.insertBlock(code, codeText);
            cursor_.insertText(oneBlock(block.text.string()), codeText);
            cursor_.insertBlock(spacer(boxPadding), textFormat(0));
            mark.kind = ReaderMark::Kind::code;
            mark.language = block.kind.language();
            mark.plain = block.text.string();
            mark.lastBlock = cursor_.block().blockNumber();
            marks.push_back(std::move(mark));
            return;
        }
        case MarkdownBlock::Kind::Case::table: {
            const MarkdownTable& table = *block.kind.table();
            const auto measured = reading.widths.find(block.id);
            if (!tables_)
                tables_.emplace(Reading::TableFonts{headline_, body_, code_});
            std::vector<double> widths =
                measured != reading.widths.end() ? measured->second : tables_->columnWidths(table);
            if (const TableRun* run = piece.part.run())
                insertTable(table, run->rows.lower, run->rows.upper, run->showsHeader, widths, mark);
            else
                insertTable(table, 0, std::int64_t(table.rows.size()), true, widths, mark);
            mark.kind = ReaderMark::Kind::table;
            marks.push_back(std::move(mark));
            return;
        }
        case MarkdownBlock::Kind::Case::image: {
            next(spacer(0, mark.spaceAbove), textFormat(0));
            mark.firstBlock = cursor_.block().blockNumber();
            QTextBlockFormat format = blockFormat(0, mark.indent);
            format.setLineHeight(pendingPictureHeight, QTextBlockFormat::FixedHeight);
            cursor_.insertBlock(format, textFormat(block.quoteLevel));
            cursor_.insertBlock(spacer(0), textFormat(0));
            mark.lastBlock = cursor_.block().blockNumber();
            mark.kind = ReaderMark::Kind::picture;
            mark.image = block.kind.sharedImage();
            marks.push_back(std::move(mark));
            return;
        }
        case MarkdownBlock::Kind::Case::properties:
            mark.propertiesTable = insertProperties(*block.kind.properties(), mark);
            mark.kind = ReaderMark::Kind::properties;
            marks.push_back(std::move(mark));
            return;
        case MarkdownBlock::Kind::Case::rule: {
            QTextBlockFormat format = blockFormat(mark.spaceAbove, mark.indent);
            format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                               QTextLength(QTextLength::PercentageLength, 100));
            next(format, textFormat(0));
            mark.kind = ReaderMark::Kind::rule;
            break;
        }
        }
        mark.firstBlock = mark.lastBlock = cursor_.block().blockNumber();
        marks.push_back(std::move(mark));
    }

private:
    // Made once for each spacing and indent and then shared: the document finds a format
    // it holds already at once, where an equal one made anew is hashed and compared.
    QTextBlockFormat blockFormat(double top, double left)
    {
        for (const BlockFormat& known : blockFormats_)
            if (known.top == top && known.left == left)
                return known.format;
        QTextBlockFormat f;
        f.setTopMargin(top);
        f.setBottomMargin(0);
        f.setLeftMargin(left);
        blockFormats_.push_back({top, left, f});
        return f;
    }

    // A heading's characters' format, made once for each level inside and outside quotes.
    const QTextCharFormat& headingFormat(std::int64_t quoteLevel, int level)
    {
        const std::size_t at = std::size_t(std::clamp(level, 1, 6) - 1) * 2 + (quoteLevel > 0 ? 1 : 0);
        std::optional<QTextCharFormat>& known = headingFormats_[at];
        if (!known) {
            QTextCharFormat base = textFormat(quoteLevel);
            const StyleLook heading = StyleLooks::of(MarkdownStyle::Case::heading);
            if (heading.headingSize)
                base.setFont(headingFont(style_, level));
            if (heading.bold)
                base.setFontWeight(QFont::Bold);
            if (heading.italic)
                base.setFontItalic(true);
            style_.colours.styles.apply(base, heading);
            known = std::move(base);
        }
        return *known;
    }

    // A table header's characters' format, inside quotes and outside.
    const QTextCharFormat& headerFormat(std::int64_t quoteLevel)
    {
        std::optional<QTextCharFormat>& known = headerFormats_[quoteLevel > 0 ? 1 : 0];
        if (!known) {
            known = textFormat(quoteLevel);
            known->setFont(headline_);
        }
        return *known;
    }

    double codeHeaderHeight()
    {
        if (!codeHeader_)
            codeHeader_ = ReaderComposer::codeHeaderHeight(style_);
        return *codeHeader_;
    }

    // Copies of one format share it, and the document's format table finds it at once.
    const QTextCharFormat& textFormat(std::int64_t quoteLevel) const { return textFormats_[quoteLevel > 0 ? 1 : 0]; }

    // The format of a run on `base`, without its link: made once for each base, intents and
    // look of a link, then shared, so that neither its font is built again for every run
    // nor an equal format hashed anew by the document.
    const QTextCharFormat& runFormat(const QTextCharFormat& base, const InlineAttributes& attributes)
    {
        const InlineIntents intents = attributes.intents;
        const bool link = attributes.link.has_value();
        for (const RunFormat& known : runFormats_)
            if (known.intents == intents && known.link == link && known.base == base)
                return known.format;
        QTextCharFormat f = base;
        // A table's columns are measured in these same fonts.
        f.setFont(Reading::runFont(base.font(), code_, attributes.intents));
        style_.colours.styles.apply(f, StyleLooks::of(attributes));
        runFormats_.push_back({base, intents, link, std::move(f)});
        return runFormats_.back().format;
    }

    // Starts the piece's block: the document's first block or a new one.
    void next(const QTextBlockFormat& format, const QTextCharFormat& chars)
    {
        if (unused_) {
            cursor_.setBlockFormat(format);
            cursor_.setBlockCharFormat(chars);
            cursor_.setCharFormat(chars);
            unused_ = false;
        } else {
            cursor_.insertBlock(format, chars);
        }
    }

    void insertInline(QTextCursor& cursor, const AttributedText& text, const QTextCharFormat& base, bool cell = false)
    {
        for (const AttributedText::Run& run : text.runs()) {
            QTextCharFormat f = runFormat(base, run.attributes);
            if (run.attributes.link) {
                f.setAnchor(true);
                f.setAnchorHref(MarkdownParser::url(*run.attributes.link).toString(QUrl::FullyEncoded));
            }
            // The run's characters as they stand in the text: the document copies them, and
            // only a run with a line break is copied before.
            const QString characters = QString::fromRawData(text.string().constData() + run.start, run.length());
            cursor.insertText(cell ? Reading::cellText(characters) : oneBlock(characters), f);
        }
    }

    // The layout does not keep a table's top margin, so the space above it is a block.
    QTextTable* startTable(int rows, int columns, QTextTableFormat format, double above)
    {
        format.setBorder(0);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
        format.setCellSpacing(0);
        format.setCellPadding(0);
        format.setAlignment(Qt::AlignLeft);
        if (unused_)
            cursor_.setBlockFormat(spacer(above));
        else
            cursor_.insertBlock(spacer(above));
        // A table goes in before the empty block it is inserted at, which it leaves behind it.
        cursor_.insertBlock(emptyBlock());
        QTextTable* table = cursor_.insertTable(rows, columns, format);
        // The block a table leaves behind it takes no room; the next piece starts its own.
        cursor_.movePosition(QTextCursor::End);
        cursor_.setBlockFormat(emptyBlock());
        unused_ = false;
        return table;
    }

    QTextBlockFormat spacer(double height, double above = 0) const
    {
        QTextBlockFormat f;
        f.setTopMargin(above);
        f.setLineHeight(height, QTextBlockFormat::FixedHeight);
        return f;
    }

    static QTextBlockFormat emptyBlock()
    {
        QTextBlockFormat none;
        none.setLineHeight(0, QTextBlockFormat::FixedHeight);
        return none;
    }

    // A table is one block per row whose cells stand at tab stops: thousands of tables
    // cost what their rows cost, where the document's own tables slow down with every one.
    void insertTable(const MarkdownTable& table, std::int64_t lower, std::int64_t upper, bool header,
                     const std::vector<double>& widths, ReaderMark& mark)
    {
        const int columns = int(table.columns.size());
        QList<QTextOption::Tab> tabs;
        double start = 0;
        std::vector<bool> tabbed(std::size_t(columns), false);
        for (int c = 0; c < columns; ++c) {
            const double width = c < int(widths.size()) ? widths[std::size_t(c)] : 0;
            switch (table.columns[std::size_t(c)]) {
            case MarkdownTable::Alignment::leading:
                if (c > 0)
                    tabs.append(QTextOption::Tab(start, QTextOption::LeftTab));
                tabbed[std::size_t(c)] = c > 0;
                break;
            case MarkdownTable::Alignment::center:
                tabs.append(QTextOption::Tab(start + width / 2, QTextOption::CenterTab));
                tabbed[std::size_t(c)] = true;
                break;
            case MarkdownTable::Alignment::trailing:
                tabs.append(QTextOption::Tab(start + width, QTextOption::RightTab));
                tabbed[std::size_t(c)] = true;
                break;
            }
            start += width + columnGap;
        }
        mark.tableWidth = std::max(0.0, start - columnGap);
        mark.tableHeader = header;

        // Every row but the first has the same format, and so has every header.
        const auto rowFormat = [&](double above) {
            QTextBlockFormat format = blockFormat(above, mark.indent);
            format.setTabPositions(tabs);
            format.setNonBreakableLines(true);
            return format;
        };
        const QTextBlockFormat later = rowFormat(rowGap);
        const QTextCharFormat& body = textFormat(mark.quoteLevel);
        bool first = true;
        auto row = [&](const std::vector<AttributedText>& cells, bool isHeader) {
            const QTextCharFormat& base = isHeader ? headerFormat(mark.quoteLevel) : body;
            next(first ? rowFormat(mark.spaceAbove) : later, base);
            if (first)
                mark.firstBlock = cursor_.block().blockNumber();
            first = false;
            for (int c = 0; c < columns; ++c) {
                if (tabbed[std::size_t(c)])
                    cursor_.insertText(QStringLiteral("\t"), base);
                if (c < int(cells.size()))
                    insertInline(cursor_, cells[std::size_t(c)], base, true);
            }
        };
        if (header)
            row(table.header, true);
        for (std::int64_t r = lower; r < upper; ++r)
            row(table.rows[std::size_t(r)], false);
        mark.lastBlock = cursor_.block().blockNumber();
    }

    QTextTable* insertProperties(const std::vector<NoteProperty>& properties, const ReaderMark& mark)
    {
        const QFont subheadline = font(style_, FontRole::subheadline);
        const QFontMetricsF metrics(subheadline);
        double names = 0;
        for (const NoteProperty& p : properties)
            names = std::max(names, std::ceil(metrics.horizontalAdvance(p.name)));
        QTextTableFormat format;
        format.setLeftMargin(mark.indent);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        // The box's padding goes into the outer cells: a table's own padding would make the
        // layout report it wider than the column, and the reading would scroll sideways.
        // The value column takes what the names leave.
        format.setColumnWidthConstraints(
            {QTextLength(QTextLength::FixedLength, boxPadding + names + columnGap), QTextLength()});
        const int rows = std::max<int>(1, int(properties.size()));
        QTextTable* table = startTable(rows, 2, format, mark.spaceAbove);
        for (int r = 0; r < int(properties.size()); ++r) {
            for (int c = 0; c < 2; ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextTableCellFormat cellFormat;
                cellFormat.setLeftPadding(c == 0 ? boxPadding : 0);
                cellFormat.setRightPadding(c == 0 ? columnGap : boxPadding);
                cellFormat.setTopPadding(r == 0 ? boxPadding : 0);
                cellFormat.setBottomPadding(r + 1 < rows ? rowGap : boxPadding);
                cell.setFormat(cellFormat);
                QTextCharFormat chars = textFormat(mark.quoteLevel);
                chars.setFont(subheadline);
                if (c == 0)
                    chars.setForeground(style_.colours.secondary);
                const NoteProperty& p = properties[std::size_t(r)];
                cell.firstCursorPosition().insertText(oneBlock(c == 0 ? p.name : p.value), chars);
            }
        }
        return table;
    }

    struct RunFormat {
        QTextCharFormat base;
        InlineIntents intents;
        bool link = false;
        QTextCharFormat format;
    };

    QTextDocument& document_;
    QTextCursor cursor_;
    const ReaderStyle& style_;
    QFont body_;
    QFont code_;
    QFont headline_;
    std::optional<QTextCharFormat> headingFormats_[12];  // by level, outside quotes and inside
    std::optional<QTextCharFormat> headerFormats_[2];    // outside quotes, inside them
    struct BlockFormat {
        double top;
        double left;
        QTextBlockFormat format;
    };
    std::vector<BlockFormat> blockFormats_;
    std::optional<double> codeHeader_;
    QTextCharFormat textFormats_[2];  // outside quotes, inside them
    std::deque<RunFormat> runFormats_;
    // Made at the first table that was not measured with the reading.
    std::optional<Reading::TableMeasure> tables_;
    bool unused_ = true;
};

// A picture stands in the middle of its three blocks; the outer two pad a placeholder row.
QTextCursor pictureContent(QTextDocument& document, const ReaderMark& mark)
{
    QTextCursor cursor(document.findBlockByNumber(mark.firstBlock + 1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    return cursor;
}

void setPictureSpacers(QTextDocument& document, const ReaderMark& mark, double height)
{
    for (int n : {mark.firstBlock, mark.lastBlock}) {
        QTextCursor cursor(document.findBlockByNumber(n));
        QTextBlockFormat format = cursor.blockFormat();
        format.setLineHeight(height, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(format);
    }
}

}  // namespace

namespace {

// A reading's document shows only what the reader put into it: a document of its own would
// read a file or a data address that an image's name points to.
class ReadingDocument final : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

ComposedReading composePieces(const Reading& reading, const ReaderStyle& style, std::size_t from, std::size_t to)
{
    ComposedReading out;
    out.document = std::make_unique<ReadingDocument>();
    QTextDocument& document = *out.document;
    document.setUndoRedoEnabled(false);
    document.setDocumentMargin(margin);
    document.setDefaultFont(font(style, FontRole::body));
    Composer composer(document, style);
    to = std::min(to, reading.pieces.size());
    from = std::min(from, to);
    composer.marks.reserve(to - from);
    // One edit: the cursors neither place themselves on lines nor make every block's
    // layout after each insertion.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    for (std::size_t i = from; i < to; ++i)
        composer.add(reading.pieces[i], reading);
    edit.endEditBlock();
    out.marks = std::move(composer.marks);
    // The layout drops the top margin of the first block; the column's margin carries it. A
    // properties table keeps its own. A run further down the column has no margin above
    // its first piece's space. The column's top is the title divider's, which the pane
    // keeps clear, so it has less room than the sides.
    if (!out.marks.empty()) {
        const double above = out.marks.front().propertiesTable ? 0 : out.marks.front().spaceAbove;
        QTextFrameFormat root = document.rootFrame()->frameFormat();
        root.setTopMargin((from == 0 ? topMargin : 0) + above);
        document.rootFrame()->setFrameFormat(root);
    }
    out.tasks = reading.tasks;
    out.isEmpty = reading.pieces.empty();
    return out;
}

}  // namespace

ComposedReading compose(const Reading& reading, const ReaderStyle& style, std::size_t pieces)
{
    return composePieces(reading, style, 0, pieces);
}

ComposedReading composeRun(const Reading& reading, const ReaderStyle& style, std::size_t from, std::size_t to)
{
    return composePieces(reading, style, from, to);
}

void showPicture(QTextDocument& document, const ReaderMark& mark, const QString& name, QSizeF size)
{
    setPictureSpacers(document, mark, 0);
    QTextCursor cursor = pictureContent(document, mark);
    QTextBlockFormat format = cursor.blockFormat();
    format.setLineHeight(0, QTextBlockFormat::SingleHeight);
    format.setLeftMargin(mark.indent);
    cursor.setBlockFormat(format);
    QTextImageFormat image;
    image.setName(name);
    image.setWidth(size.width());
    image.setHeight(size.height());
    cursor.insertImage(image);
}

void showPicturePlaceholder(QTextDocument& document, const ReaderMark& mark, const ReaderStyle& style,
                            const QString& label)
{
    setPictureSpacers(document, mark, boxPadding);
    QTextCursor cursor = pictureContent(document, mark);
    const QFont body = font(style, FontRole::body);
    const double symbol = std::ceil(QFontMetricsF(body).height());
    QTextBlockFormat format = cursor.blockFormat();
    format.setLeftMargin(mark.indent + boxPadding + symbol + symbolGap);
    format.setRightMargin(boxPadding);
    format.setLineHeight(std::max(placeholderHeight - 2 * boxPadding, symbol), QTextBlockFormat::MinimumHeight);
    cursor.setBlockFormat(format);
    QTextCharFormat chars;
    chars.setFont(body);
    chars.setForeground(style.colours.secondary);
    cursor.insertText(oneBlock(label), chars);
}

}  // namespace ReaderComposer

}  // namespace pennwick
