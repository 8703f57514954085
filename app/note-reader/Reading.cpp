/*
 * Turns a note's text into what a reader shows: pieces, column widths of long tables and the
 * number of tasks. The text is parsed into blocks once, and all three are taken from that list. A
 * separate comparison tells whether two reading versions are the same.
 */
#include "app/note-reader/Reading.h"

#include "app/browsing/FontRoles.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace pennwick {

namespace {

// Rounding up keeps a column from being a fraction too narrow for its text: 41.2 becomes 42.
double measured(const QFontMetricsF& metrics, const QString& text)
{
    return text.isEmpty() ? 0 : std::ceil(metrics.horizontalAdvance(text));
}

}  // namespace

// The widest text decides, with the header measured in its own font: a header of 50 over cells of
// 30 and 72 gives 72.
std::vector<double> Reading::columnWidths(const MarkdownTable& table, const QFontMetricsF& header,
                                          const QFontMetricsF& body)
{
    std::vector<double> widths;
    widths.reserve(table.columns.size());
    for (qsizetype c = 0; c < qsizetype(table.columns.size()); ++c) {
        double w = measured(header, table.headerText(c).value_or(QString()));
        for (const QString& cell : table.columnTexts(c))
            w = std::max(w, measured(body, cell));
        widths.push_back(w);
    }
    return widths;
}

Reading Reading::make(QStringView text, const FolderPath& folder, const WikiTargets* targets, TextSize size,
                      NoteFont font)
{
    const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(text, folder, targets);

    Reading reading;
    const auto longTables = ReadingPiece::longTables(blocks);
    // Fonts are looked up only when there is a table to measure.
    if (!longTables.empty()) {
        const QFontMetricsF header(RoleFonts::font(RoleFonts::forRole(size, font, FontRole::headline)));
        const QFontMetricsF body(RoleFonts::font(RoleFonts::forRole(size, font, FontRole::body)));
        for (const auto& [id, table] : longTables)
            reading.widths.emplace(id, columnWidths(*table, header, body));
    }
    reading.pieces = ReadingPiece::pieces(blocks);
    reading.tasks = std::count_if(blocks.begin(), blocks.end(),
                                  [](const MarkdownBlock& b) { return b.list && b.list->task; });
    return reading;
}

bool operator==(const ReadingVersion& a, const ReadingVersion& b)
{
    // No targets and an empty set of targets count as the same. Equal pointers settle it before
    // any contents are compared.
    const bool sameTargets = a.targets == b.targets
        || (a.targets && b.targets && *a.targets == *b.targets)
        || (!a.targets && b.targets && *b.targets == WikiTargets::empty())
        || (a.targets && !b.targets && *a.targets == WikiTargets::empty());
    return a.reloads == b.reloads && a.folder == b.folder && sameTargets && a.size == b.size && a.font == b.font;
}

}  // namespace pennwick
