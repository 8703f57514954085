#pragma once

#include "core/markdown/ReadingPiece.h"
#include "core/preferences/PreferenceValues.h"

#include <QFont>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace pennwick {

struct FolderPath;
struct WikiTargets;

// What the reading view shows of a note: its pieces, the measured column widths of every
// table long enough to be cut into runs, and how many task boxes it holds. Made off the GUI
// thread from a copy of the text.
struct Reading {
    std::vector<ReadingPiece> pieces;
    // By table block id: one width in points per column, shared by all runs of the table.
    std::unordered_map<std::int64_t, std::vector<double>> widths;
    std::int64_t tasks = 0;

    static Reading make(QStringView text, const FolderPath& folder, const WikiTargets* targets, TextSize size,
                        NoteFont font);

    // Where a note's text can be cut into parts that each read as in the whole, to be read
    // at once on several threads: 0, then near each of `targets` (ascending), the start of
    // a line after a blank one, outside fenced code, that starts a heading or a paragraph
    // with a letter. Nothing open before such a line goes on after it: no list item, quote
    // or indented code continues at its first column. A note that may define link
    // references, which reach the whole of it, or hold raw HTML that may run across blank
    // lines is not cut at all.
    static std::vector<qsizetype> partStarts(QStringView text, const std::vector<qsizetype>& targets);
    // Part `index` of a note cut at its part starts, read on its own, made to read as the
    // whole reads it there: its first block follows another, and its block ids stand
    // apart from the other parts'. Its task boxes count from its own first.
    static void fitPart(Reading& part, std::size_t index);

    // The fonts a table's cells are drawn in: the header's, the rows', and code's.
    struct TableFonts {
        QFont header;
        QFont body;
        QFont code;
        static TableFonts of(TextSize size, NoteFont font);
    };
    // Measures tables in their fonts, each font's metrics made once and each text of a
    // font shaped once for all the tables it measures.
    class TableMeasure {
    public:
        explicit TableMeasure(TableFonts fonts);
        TableMeasure(const TableMeasure&) = delete;
        TableMeasure& operator=(const TableMeasure&) = delete;
        ~TableMeasure();

        // Each column as wide as its widest cell on one line, every run of a cell measured
        // in the font it is drawn in, rounded up to whole points.
        std::vector<double> columnWidths(const MarkdownTable& table);

    private:
        double cellWidth(const AttributedText& cell, bool header);
        // A run's characters' advance in the font of its intents, in a header cell or not.
        double advance(bool header, InlineIntents intents, const QString& characters);

        struct Known;
        TableFonts fonts_;
        std::vector<Known> known_;
    };
    // The font a run is drawn in: code in the code font at the text's weight, strong runs
    // bold, emphasised ones italic.
    static QFont runFont(const QFont& text, const QFont& code, InlineIntents intents);
    // A cell's characters as drawn on its one line.
    static QString cellText(QStringView characters);
};

}  // namespace pennwick
