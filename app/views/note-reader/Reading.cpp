/*
 * Turns a note's markdown into a Reading: the text is parsed into blocks, long tables are measured
 * column by column in the fonts their cells are drawn in, task boxes are counted, and the blocks
 * become pieces. A long note can also be read in parts: partStarts picks the offsets to cut at,
 * make reads each slice as if it were a note, and fitPart then shifts that slice's ids and first
 * spacing so the parts can stand together. Equality of ReadingVersion, which decides whether two
 * readings would come out alike, is defined here too.
 */
#include "app/views/note-reader/Reading.h"
#include "app/views/note-reader/ReadingVersion.h"

#include "app/models/browsing/FontRoles.h"
#include "app/models/browsing/StyleFonts.h"
#include "core/markdown/CodeFence.h"
#include "core/markdown/FrontMatter.h"
#include "core/markdown/StyleLooks.h"
#include "core/markdown/WikiTargets.h"
#include "core/project-model/Paths.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace pennwick {

// The code font is picked for NoteFont::system whatever `font` is, so a change of note font alters
// the header and body fonts alone.
Reading::TableFonts Reading::TableFonts::of(TextSize size, NoteFont font)
{
    return {RoleFonts::font(RoleFonts::forRole(size, font, FontRole::headline)),
            RoleFonts::font(RoleFonts::forRole(size, font, FontRole::body)),
            RoleFonts::font(RoleFonts::forRole(size, NoteFont::system, FontRole::code))};
}

QFont Reading::runFont(const QFont& text, const QFont& code, InlineIntents intents)
{
    return StyleFonts::of(text, code, StyleLooks::of(intents));
}

// Each replacement swaps one character for one, so the length stays the same: "a", tab, "b" is
// measured as "a b".
QString Reading::cellText(QStringView characters)
{
    QString text = characters.toString();
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    text.replace(QChar::LineSeparator, u' ');
    return text;
}

// What is remembered for one pair of header flag and intents. The advances belong to these
// metrics, so the two must stay in one entry.
struct Reading::TableMeasure::Known {
    bool header;
    InlineIntents intents;
    QFontMetricsF metrics;
    // Cells often repeat down a column (yes and no, a status, a number), and shaping a
    // text again costs what shaping it cost the first time.
    QHash<QString, double> advances;
};

Reading::TableMeasure::TableMeasure(TableFonts fonts) : fonts_(std::move(fonts)) {}

// Defined here because destroying the vector needs Known complete, and the header only declares
// it.
Reading::TableMeasure::~TableMeasure() = default;

double Reading::TableMeasure::advance(bool header, InlineIntents intents, const QString& characters)
{
    auto known = std::find_if(known_.begin(), known_.end(), [&](const Known& k) {
        return k.header == header && k.intents == intents;
    });
    if (known == known_.end()) {
        const QFont font = runFont(header ? fonts_.header : fonts_.body, fonts_.code, intents);
        // The insertion may move the vector's storage, so the iterator it returns replaces the old
        // one.
        known = known_.insert(known_.end(), Known{header, intents, QFontMetricsF(font), {}});
    }
    if (const auto measured = known->advances.constFind(characters); measured != known->advances.cend())
        return *measured;
    const double advance = known->metrics.horizontalAdvance(characters);
    known->advances.insert(characters, advance);
    return advance;
}

// Rounds once, after the sum: runs of 10.2 and 5.3 make 15.5 and so 16, where rounding each run
// would give 17. A cell without runs is 0 wide.
double Reading::TableMeasure::cellWidth(const AttributedText& cell, bool header)
{
    double width = 0;
    for (const AttributedText::Run& run : cell.runs())
        width += advance(header, run.attributes.intents,
                         cellText(QStringView(cell.string()).sliced(run.start, run.length())));
    return std::ceil(width);
}

// The count of widths follows table.columns. A header or row that is too short adds nothing to the
// columns it lacks, and cells beyond the last column are not measured.
std::vector<double> Reading::TableMeasure::columnWidths(const MarkdownTable& table)
{
    std::vector<double> widths;
    widths.reserve(table.columns.size());
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        double w = c < table.header.size() ? cellWidth(table.header[c], true) : 0;
        for (const std::vector<AttributedText>& row : table.rows)
            if (c < row.size())
                w = std::max(w, cellWidth(row[c], false));
        widths.push_back(w);
    }
    return widths;
}

Reading Reading::make(QStringView text, const FolderPath& folder, const WikiTargets* targets, TextSize size,
                      NoteFont font)
{
    std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(text, folder, targets);

    Reading reading;
    const auto longTables = ReadingPiece::longTables(blocks);
    if (!longTables.empty()) {
        // One measure serves all the long tables, so they share metrics and advances; a note
        // without such tables makes no fonts at all.
        TableMeasure measure(TableFonts::of(size, font));
        for (const auto& [id, table] : longTables)
            reading.widths.emplace(id, measure.columnWidths(*table));
    }
    // Tables and tasks are read while `blocks` still holds them; the call that makes the pieces
    // moves the blocks away, so it has to come last.
    reading.tasks = std::count_if(blocks.begin(), blocks.end(),
                                  [](const MarkdownBlock& b) { return b.list && b.list->task; });
    reading.pieces = ReadingPiece::pieces(std::move(blocks));
    return reading;
}

namespace {

// Far apart enough that no part's own block ids reach the next part's.
constexpr std::int64_t partIdBase = std::int64_t(1) << 40;

// Whether the note may hold what reaches past a blank line outside any list, quote or
// fence: a link reference definition, which any part may use, or raw HTML of the kinds
// that end only at their closing tag. Looked for loosely: a false alarm only leaves the
// note whole.
bool mayReachAcrossParts(QStringView text)
{
    if (text.contains(u"]:"))
        return true;
    // Every '<' looked at once: a search for each tag without case would read the whole note
    // as many times, slowly.
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i + 1)) {
        const QStringView after = text.sliced(i + 1);
        if (after.startsWith(u'!') || after.startsWith(u'?'))
            return true;
        // Only the start of the name is compared, so "<preface>" counts as "<pre" and leaves the
        // note whole. A closing tag has a slash first and does not match.
        for (const QStringView tag : {u"script", u"pre", u"style", u"textarea"})
            if (after.startsWith(tag, Qt::CaseInsensitive))
                return true;
    }
    return false;
}

}  // namespace

std::vector<qsizetype> Reading::partStarts(QStringView text, const std::vector<qsizetype>& targets)
{
    std::vector<qsizetype> starts{0};
    if (targets.empty() || mayReachAcrossParts(text))
        return starts;
    const std::optional<text::TextRange> frontMatter = FrontMatter::range(text);
    const qsizetype body = frontMatter ? std::min(frontMatter->end(), text.size()) : 0;
    const FenceMap fences = FenceMap::from(text, body);
    for (const qsizetype wanted : targets) {
        // The blank line may begin just before where a part may start.
        const qsizetype from = std::max<qsizetype>(0, std::max({wanted, body, starts.back() + 1}) - 2);
        // A match at i puts the start at i + 2: for a target of 100 the search begins at 98, so a
        // break there gives exactly 100. Stepping by one lets a run of three breaks be tried at
        // its second pair.
        for (qsizetype i = text.indexOf(u"\n\n", from); i >= 0; i = text.indexOf(u"\n\n", i + 1)) {
            const qsizetype at = i + 2;
            // A break that ends the text would open an empty part. This check also has to precede
            // the reading of text[at] below.
            if (at >= text.size())
                break;
            if (at < body || at <= starts.back() || fences.fence(at) || !(text[at] == u'#' || text[at].isLetter()))
                continue;
            starts.push_back(at);
            break;
        }
    }
    return starts;
}

// To be called once for each part, since every call with an index above 0 shifts the ids again.
void Reading::fitPart(Reading& part, std::size_t index)
{
    const std::int64_t base = std::int64_t(index) * partIdBase;
    if (index > 0 && !part.pieces.empty() && part.pieces.front().spacing == BlockSpacing::none) {
        ReadingPiece& first = part.pieces.front();
        const bool heading = first.block.kind.blockCase() == MarkdownBlock::Kind::Case::heading;
        // The spacing is held by the piece and by its block, and both are set so that they agree.
        first.spacing = first.block.spacing = heading ? BlockSpacing::section : BlockSpacing::paragraph;
    }
    // The properties block, 0, comes only in the first part.
    const auto moved = [base](std::int64_t id) { return id > 0 ? id + base : id < 0 ? id - base : id; };
    // Ids move away from zero and keep their sign: in part 1, 5 becomes 1099511627781 and -5
    // becomes -1099511627781.
    for (ReadingPiece& piece : part.pieces) {
        piece.id.block = moved(piece.id.block);
        piece.block.id = moved(piece.block.id);
    }
    // The widths are looked up by table block id, so their keys must move exactly as the pieces'
    // ids did.
    std::unordered_map<std::int64_t, std::vector<double>> widths;
    for (auto& [id, columns] : part.widths)
        widths.emplace(moved(id), std::move(columns));
    part.widths = std::move(widths);
}

std::shared_ptr<const FolderPath> ReadingVersion::projectFolder()
{
    static const auto root = std::make_shared<const FolderPath>();
    return root;
}

bool operator==(const ReadingVersion& a, const ReadingVersion& b)
{
    // Targets are compared by content when the pointers differ, and no targets count the same as
    // empty ones.
    const bool sameTargets = a.targets == b.targets
        || (a.targets && b.targets && *a.targets == *b.targets)
        || (!a.targets && b.targets && *b.targets == WikiTargets::empty())
        || (a.targets && !b.targets && *a.targets == WikiTargets::empty());
    return a.reloads == b.reloads && *a.folder == *b.folder && sameTargets && a.size == b.size && a.font == b.font;
}

}  // namespace pennwick
