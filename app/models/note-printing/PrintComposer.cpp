/*
 * Builds the text document for a printed note through one cursor that moves from top to bottom.
 * compose() sets up the page and writes the title, then each block in turn: appendBlock() first
 * opens or closes quote boxes to match the block's level, then hands the block on by its kind.
 * Boxes are tables, and the cursor has to leave one through continueAfter() before anything can
 * follow it. `first_` tells whether the cursor already stands in an empty block, `above_` which
 * table lies right above that block.
 */
#include "app/models/note-printing/PrintComposer.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/StyleFonts.h"
#include "app/models/note-printing/PrintedNote.h"
#include "core/markdown/ImageReference.h"
#include "core/markdown/ReadingSpacing.h"
#include "core/markdown/StyleLooks.h"
#include "core/note-session/NoteMeasures.h"

#include <QCoreApplication>
#include <QTextBlock>
#include <QTextTable>
#include <QUrl>

namespace pennwick {

namespace {

constexpr TextSize printedSize = TextSize::medium;

QFont roleFont(NoteFont face, FontRole role) { return RoleFonts::font(RoleFonts::forRole(printedSize, face, role)); }

// A table that lays out as a plain box: no spacing, no border of its own, full width.
QTextTableFormat boxFormat(double topMargin, double bottomMargin = 0)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    // Sets all four sides, so it has to come before the top and bottom margins.
    format.setMargin(0);
    format.setTopMargin(topMargin);
    format.setBottomMargin(bottomMargin);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

// insertText() starts a new block at each line feed, and each block would take the paragraph's
// margins again. A line separator breaks the line within the same block.
QString printedCharacters(const QString& characters)
{
    QString out = characters;
    out.replace(u'\n', QChar::LineSeparator);
    return out;
}

// A task's box wins over the item's own marker. `marker` has to be set, which appendMarker()
// checks, and any kind but a bullet needs an ordinal: 3 prints as "3.".
QString markerText(const ListPlace& place)
{
    if (place.task)
        return place.task->isDone ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    if (place.marker->kind() == ListMarker::Kind::bullet)
        return QStringLiteral("\u2022");
    return QString::number(*place.marker->ordinal()) + u'.';
}

// The text after the table, cell or frame `cursor` stands in: the block that follows it.
QTextCursor after(QTextTable* table)
{
    // The last position lies in the last cell, and Qt keeps a block after each table, so one step
    // leaves the table.
    QTextCursor cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    return cursor;
}

}  // namespace

QColor PrintComposer::Colors::text() { return StyleColours::paper().ink(InkRole::text); }
QColor PrintComposer::Colors::secondary() { return StyleColours::paper().ink(InkRole::secondary); }
QColor PrintComposer::Colors::rule() { return QColor::fromRgbF(0.7f, 0.7f, 0.7f); }
QColor PrintComposer::Colors::fill() { return QColor::fromRgbF(0.94f, 0.94f, 0.94f); }

// The composer lives only for this call; the document holds its own text, formats and pictures, so
// the note need not outlive it.
std::unique_ptr<QTextDocument> PrintComposer::compose(const PrintedNote& note, double pageWidth, double pageHeight)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    // Words wrap where they can; a code line without spaces still breaks at the page edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setPageSize(QSizeF(pageWidth, pageHeight));
    PrintComposer composer(note, pageWidth, pageHeight, *document);
    composer.appendTitle();
    for (const MarkdownBlock& block : note.blocks)
        composer.appendBlock(block);
    return document;
}

PrintComposer::PrintComposer(const PrintedNote& note, double pageWidth, double pageHeight, QTextDocument& document)
    : note_(note), pageWidth_(pageWidth), pageHeight_(pageHeight), document_(document), cursor_(&document)
{
    body_ = roleFont(note.face, FontRole::body);
    code_ = roleFont(NoteFont::system, FontRole::code);
    document.setDefaultFont(body_);
}

// Puts `format` on the block the next text goes into. An empty block that is already waiting,
// under a box or in a new cell, is reused; inserting another would leave an empty line.
void PrintComposer::startParagraph(const QTextBlockFormat& format)
{
    if (first_ && above_) {
        // Qt lays out the first block after a table without its top margin, which would
        // set the line on the box's edge: the space goes under the box instead.
        QTextTableFormat box = above_->format();
        // The larger of the two, not the sum: under the title's 24 a paragraph asking for 12
        // leaves 24, while a code box with 0 gets 12.
        box.setBottomMargin(std::max(box.bottomMargin(), format.topMargin()));
        above_->setFormat(box);
        QTextBlockFormat own = format;
        own.setTopMargin(0);
        cursor_.setBlockFormat(own);
    } else if (first_) {
        cursor_.setBlockFormat(format);
    } else {
        cursor_.insertBlock(format, QTextCharFormat());
    }
    first_ = false;
    above_ = nullptr;
}

// Has to follow each finished box, or the next block would be written into its cell. The block
// below a table is already there, hence `first_`.
void PrintComposer::continueAfter(QTextTable* box)
{
    cursor_ = after(box);
    first_ = true;
    above_ = box;
}

// A table of one cell that carries fill, padding and borders. An invalid `fill` means no
// background, a border width of 0 no border. The cursor returned stands in the cell; callers reach
// the table through its currentTable().
QTextCursor PrintComposer::boxAt(QTextCursor& at, const QTextFrameFormat&, double spacingBefore, const QColor& fill,
                                 double padding, double leftBorder, double bottomBorder)
{
    QTextTable* table = at.insertTable(1, 1, boxFormat(spacingBefore));
    QTextTableCellFormat cell;
    if (fill.isValid())
        cell.setBackground(fill);
    // Covers all four sides, so a quote's wider left padding has to come after it.
    cell.setPadding(padding);
    if (leftBorder > 0) {
        cell.setLeftBorder(leftBorder);
        cell.setLeftBorderBrush(Colors::rule());
        cell.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        cell.setLeftPadding(padding + ReadingSpacing::quoteBarGap);
    }
    if (bottomBorder > 0) {
        cell.setBottomBorder(bottomBorder);
        cell.setBottomBorderBrush(Colors::rule());
        cell.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    }
    table->cellAt(0, 0).setFormat(cell);
    return table->cellAt(0, 0).firstCursorPosition();
}

// Has to run before any block, as it writes at the document's start without asking `first_`.
void PrintComposer::appendTitle()
{
    QTextTable* table = cursor_.insertTable(1, 1, boxFormat(0, 24));
    QTextTableCellFormat cell;
    cell.setPadding(0);
    cell.setBottomPadding(12);
    cell.setBottomBorder(0.5);
    cell.setBottomBorderBrush(Colors::rule());
    cell.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table->cellAt(0, 0).setFormat(cell);
    QTextCursor inside = table->cellAt(0, 0).firstCursorPosition();
    QTextCharFormat format;
    format.setFont(roleFont(NoteFont::system, FontRole::title));
    format.setForeground(Colors::text());
    inside.insertText(note_.title, format);
    continueAfter(table);
}

// Closes from the innermost box outwards, so the cursor ends below the outermost. With no quote
// open, `first_` and `above_` stay as they are.
void PrintComposer::closeQuotes()
{
    while (!quotes_.empty()) {
        QTextTable* table = quotes_.back().currentTable();
        quotes_.pop_back();
        continueAfter(table);
    }
}

// Boxes that stay open are left alone, which keeps their bar unbroken: going from level 2 to 1
// closes the inner box and writes on in the outer one; going from 0 to 2 nests two boxes.
void PrintComposer::syncQuotes(std::int64_t level)
{
    while (std::int64_t(quotes_.size()) > level) {
        QTextTable* table = quotes_.back().currentTable();
        quotes_.pop_back();
        continueAfter(table);
    }
    while (std::int64_t(quotes_.size()) < level) {
        // A quote box: a bar at the left, the paragraphs of its level inside.
        if (!first_)
            cursor_.insertBlock();
        cursor_ = boxAt(cursor_, {}, 0, QColor(), 0, ReadingSpacing::quoteBarWidth, 0);
        quotes_.push_back(cursor_);
        // A new cell already holds an empty block with no table above it in the cell, so
        // startParagraph() must not change a box outside.
        first_ = true;
        above_ = nullptr;
    }
}

// The space above is also handed back on its own, because boxes take it as their table's margin.
QTextBlockFormat PrintComposer::paragraphStyle(const MarkdownBlock& block, double* spacingBefore)
{
    QTextBlockFormat format;
    *spacingBefore = ReadingSpacing::above(block.spacing);
    format.setTopMargin(*spacingBefore);
    if (block.list) {
        // The marker hangs in the indent: right-aligned at its end, the text at its tab.
        format.setLeftMargin(ReadingSpacing::listTextIndent(block.list->depth));
        // Only a line with a marker starts back from the text column; the item's further
        // paragraphs start at it. A top-level marker ends 16 points in with its text at 24, one
        // level down at 40 and 48.
        format.setTextIndent(block.list->marker ? -ReadingSpacing::textStart : 0);
        format.setTabPositions({QTextOption::Tab(ReadingSpacing::markerEnd, QTextOption::RightTab),
                                QTextOption::Tab(ReadingSpacing::textStart, QTextOption::LeftTab)});
    }
    return format;
}

// Writes run by run at the cursor, into a block that is already formatted. apply() comes last, so
// what it sets wins over the plain font and colour.
void PrintComposer::appendInline(const AttributedText& text, const QFont& font, const QColor& color,
                                 const StyleLook& block)
{
    for (const AttributedText::Run& run : text.runs()) {
        const StyleLook look = StyleLooks::of(run.attributes);
        QTextCharFormat format;
        format.setFont(StyleFonts::of(font, code_, look));
        format.setForeground(color);
        colours_.apply(format, block.with(look));
        cursor_.insertText(printedCharacters(text.string().mid(run.start, run.length())), format);
    }
}

// Relies on the tab stops from paragraphStyle(): the first tab sets the marker against the
// right-aligned stop, the second moves on to the text. Even before a heading the marker keeps the
// body font.
void PrintComposer::appendMarker(const MarkdownBlock& block)
{
    if (!block.list || !block.list->marker)
        return;
    QTextCharFormat format;
    format.setFont(body_);
    format.setForeground(Colors::secondary());
    cursor_.insertText(u'\t' + markerText(*block.list) + u'\t', format);
}

// Quotes come first, since opening or closing a box moves the cursor and changes what
// startParagraph() does. Box kinds then take only the space above, the others the whole paragraph
// style.
void PrintComposer::appendBlock(const MarkdownBlock& block)
{
    const MarkdownBlock::Kind::Case kind = block.kind.blockCase();
    if (kind == MarkdownBlock::Kind::Case::table || kind == MarkdownBlock::Kind::Case::properties) {
        // Quote boxes never enclose tables; a quote after one starts a new box.
        closeQuotes();
    } else {
        syncQuotes(block.quoteLevel);
    }
    const QColor color = colours_.ink(block.quoteLevel > 0 ? StyleLooks::quote.ink : InkRole::text);
    double spacing = 0;
    const QTextBlockFormat style = paragraphStyle(block, &spacing);
    switch (kind) {
    case MarkdownBlock::Kind::Case::heading: {
        startParagraph(style);
        appendMarker(block);
        const StyleLook look = StyleLooks::of(MarkdownStyle::Case::heading);
        const QFont text = look.headingSize ? RoleFonts::font(RoleFonts::heading(int(*block.kind.headingLevel()),
                                                                                 printedSize, note_.face))
                                            : body_;
        appendInline(block.text, StyleFonts::of(text, code_, look), color, look);
        return;
    }
    case MarkdownBlock::Kind::Case::paragraph:
        startParagraph(style);
        appendMarker(block);
        appendInline(block.text, body_, color);
        return;
    case MarkdownBlock::Kind::Case::code:
        return appendCode(block, spacing);
    case MarkdownBlock::Kind::Case::table:
        return appendTable(*block.kind.table(), spacing);
    case MarkdownBlock::Kind::Case::image:
        startParagraph(style);
        return appendPicture(block, *block.kind.image());
    case MarkdownBlock::Kind::Case::properties:
        return appendProperties(*block.kind.properties(), spacing);
    case MarkdownBlock::Kind::Case::rule:
        return appendRule(spacing);
    }
}

// Drops empty lines at both ends and keeps those in between. Code of nothing but line breaks still
// gets its box.
void PrintComposer::appendCode(const MarkdownBlock& block, double spacingBefore)
{
    QString characters = block.text.string();
    while (characters.startsWith(u'\n'))
        characters.remove(0, 1);
    while (characters.endsWith(u'\n'))
        characters.chop(1);
    // Under a box the cursor's empty block can be used; after a paragraph the table needs a block
    // of its own.
    if (!first_)
        cursor_.insertBlock();
    QTextCursor inside = boxAt(cursor_, {}, spacingBefore, Colors::fill(), ReadingSpacing::boxPadding, 0, 0);
    QTextCharFormat format;
    format.setFont(code_);
    format.setForeground(Colors::text());
    inside.insertText(printedCharacters(characters), format);
    continueAfter(inside.currentTable());
}

// The rule is the bottom border of a box. A cell is at least one line tall, so a space at 4 pixels
// keeps that line low.
void PrintComposer::appendRule(double spacingBefore)
{
    if (!first_)
        cursor_.insertBlock();
    QTextCursor inside = boxAt(cursor_, {}, spacingBefore, QColor(), 0, 0, 0.5);
    QFont tiny = body_;
    tiny.setPixelSize(4);
    QTextCharFormat format;
    format.setFont(tiny);
    format.setForeground(Colors::text());
    inside.insertText(QStringLiteral(" "), format);
    continueAfter(inside.currentTable());
}

// Grid row 0 is the header and row r shows rows[r - 1], so two rows make a grid of three.
// `columns` sets the width: a shorter row leaves empty cells, and cells beyond it are not printed.
// Without columns nothing is written.
void PrintComposer::appendTable(const MarkdownTable& table, double spacingBefore)
{
    const int columns = int(table.columns.size());
    if (columns == 0)
        return;
    if (!first_)
        cursor_.insertBlock();
    const int rows = int(table.rows.size()) + 1;
    QTextTable* grid = cursor_.insertTable(rows, columns, boxFormat(spacingBefore));
    const QFont headline = roleFont(note_.face, FontRole::headline);
    for (int r = 0; r < rows; ++r) {
        const std::vector<AttributedText>& cells = r == 0 ? table.header : table.rows[std::size_t(r - 1)];
        for (int c = 0; c < columns; ++c) {
            QTextTableCell cell = grid->cellAt(r, c);
            QTextTableCellFormat cellFormat;
            cellFormat.setPadding(4);
            if (r == 0) {
                cellFormat.setBottomBorder(0.5);
                cellFormat.setBottomBorderBrush(Colors::rule());
                cellFormat.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            }
            cell.setFormat(cellFormat);
            QTextBlockFormat paragraph;
            switch (table.columns[std::size_t(c)]) {
            case MarkdownTable::Alignment::leading:
                paragraph.setAlignment(Qt::AlignLeft);
                break;
            case MarkdownTable::Alignment::center:
                paragraph.setAlignment(Qt::AlignHCenter);
                break;
            case MarkdownTable::Alignment::trailing:
                paragraph.setAlignment(Qt::AlignRight);
                break;
            }
            // appendInline() writes at `cursor_`, so the cursor itself goes from cell to cell.
            cursor_ = cell.firstCursorPosition();
            cursor_.setBlockFormat(paragraph);
            if (std::size_t(c) < cells.size())
                appendInline(cells[std::size_t(c)], r == 0 ? headline : body_, Colors::text());
        }
    }
    continueAfter(grid);
}

void PrintComposer::appendProperties(const std::vector<NoteProperty>& properties, double spacingBefore)
{
    if (properties.empty())
        return;
    if (!first_)
        cursor_.insertBlock();
    QTextCursor box = boxAt(cursor_, {}, spacingBefore, Colors::fill(), ReadingSpacing::boxPadding, 0, 0);
    // Kept before the grid goes in: insertTable() moves `box` into the grid's first cell, where
    // currentTable() would give the grid and not the filled box.
    QTextTable* outer = box.currentTable();
    QTextTable* grid = box.insertTable(int(properties.size()), 2, boxFormat(0));
    const QFont font = roleFont(note_.face, FontRole::subheadline);
    for (int r = 0; r < int(properties.size()); ++r) {
        for (int c = 0; c < 2; ++c) {
            QTextTableCell cell = grid->cellAt(r, c);
            QTextTableCellFormat cellFormat;
            cellFormat.setPadding(0);
            if (c == 0)
                cellFormat.setRightPadding(16);
            if (r > 0)
                cellFormat.setTopPadding(8);
            cell.setFormat(cellFormat);
            QTextCharFormat format;
            format.setFont(font);
            format.setForeground(c == 0 ? Colors::secondary() : Colors::text());
            const NoteProperty& property = properties[std::size_t(r)];
            cell.firstCursorPosition().insertText(c == 0 ? property.name : property.value, format);
        }
    }
    continueAfter(outer);
}

// Expects startParagraph() to have run. The picture is fitted to the width right of the list
// indent and to the page height less a gap above and below: on a page 730 high with gaps of 24
// together, 200 x 3000 becomes about 47 x 706.
void PrintComposer::appendPicture(const MarkdownBlock& block, const MarkdownImage& image)
{
    const double indent = block.list ? ReadingSpacing::listTextIndent(block.list->depth) : 0;
    if (image.file) {
        if (const QImage picture = note_.images.picture(*image.file); !picture.isNull()) {
            const auto shown = ImageDecoding::shownSize(picture.width(), picture.height(), pageWidth_ - indent,
                                                        pageHeight_ - 2 * NoteMeasures::pictureGap);
            // The format holds only this name and the size; the pixels are the document's resource
            // under it. The running number keeps names apart.
            const QUrl name(QStringLiteral("pennwick-print:picture/%1").arg(pictures_++));
            document_.addResource(QTextDocument::ImageResource, name, picture);
            QTextImageFormat format;
            format.setName(name.toString());
            format.setWidth(shown.width);
            format.setHeight(shown.height);
            cursor_.insertImage(format);
            return;
        }
    }
    // Reached without a file or without a decoded picture: the alt text stands in, or "Image" if
    // that is empty.
    QTextCharFormat format;
    format.setFont(body_);
    format.setForeground(Colors::secondary());
    cursor_.insertText(image.alt.isEmpty() ? QCoreApplication::translate("PrintComposer", "Image") : image.alt, format);
}

}  // namespace pennwick
