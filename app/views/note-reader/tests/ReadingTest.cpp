// What a reading holds: its pieces, the measures of long tables, its task count.

#include "app/models/browsing/FontRoles.h"
#include "app/views/note-reader/Reading.h"
#include "app/views/note-reader/ReadingVersion.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "testing/QtApplication.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

using namespace pennwick;

namespace {

QString table(int rows, const QString& header = QStringLiteral("| Name | Amount |"))
{
    QString text = header + QStringLiteral("\n|---|--:|\n");
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("| row %1 | %2 |\n").arg(i).arg(i == 7 ? QStringLiteral("a much longer cell") : QString::number(i));
    return text;
}

Reading read(const QString& text, TextSize size = TextSize::medium, NoteFont font = NoteFont::system)
{
    pennwick::testing::application<QApplication>();
    return Reading::make(text, FolderPath{}, nullptr, size, font);
}

TEST(Reading, ATableOf200RowsIsOnePieceAndOf201IsRunsSharingMeasuredWidths)
{
    const Reading whole = read(table(200));
    ASSERT_EQ(whole.pieces.size(), 1u);
    EXPECT_TRUE(whole.widths.empty());

    const Reading cut = read(table(201));
    ASSERT_EQ(cut.pieces.size(), 2u);
    ASSERT_EQ(cut.widths.size(), 1u);
    const std::vector<double>& widths = cut.widths.begin()->second;
    ASSERT_EQ(widths.size(), 2u);

    const QFontMetricsF header(RoleFonts::font(RoleFonts::forRole(TextSize::medium, NoteFont::system, FontRole::headline)));
    const QFontMetricsF body(RoleFonts::font(RoleFonts::forRole(TextSize::medium, NoteFont::system, FontRole::body)));
    EXPECT_EQ(widths[0], std::max(std::ceil(header.horizontalAdvance(QStringLiteral("Name"))),
                                  std::ceil(body.horizontalAdvance(QStringLiteral("row 200")))));
    EXPECT_EQ(widths[1], std::ceil(body.horizontalAdvance(QStringLiteral("a much longer cell"))));
    EXPECT_EQ(cut.pieces[1].spacing, BlockSpacing::row);
}

TEST(Reading, ALargerSizeMeasuresWider)
{
    const double medium = read(table(201)).widths.begin()->second.at(1);
    const double large = read(table(201), TextSize::extraLarge).widths.begin()->second.at(1);
    EXPECT_GT(large, medium);
}

// One measure serves every table of a reading, or of a slice of it: the same words come
// back in other tables, in other fonts, and each is as wide as its own font draws it.
TEST(Reading, ATableMeasureMeasuresTheSameWordsInEachFontTheyAreDrawnIn)
{
    pennwick::testing::application<QApplication>();
    const auto tableOf = [](const QString& text) {
        const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(text, FolderPath{});
        return *blocks.at(0).kind.sharedTable();
    };
    const MarkdownTable plain = tableOf(QStringLiteral("| a | b |\n|---|---|\n| Same words | x |\n"));
    const MarkdownTable marked = tableOf(
        QStringLiteral("| Same words | b |\n|---|---|\n| x | **Same words** |\n| x | `Same words` |\n"));
    const Reading::TableFonts fonts = Reading::TableFonts::of(TextSize::medium, NoteFont::system);
    const auto width = [&](const QFont& font, InlineIntents intents, const QString& text = QStringLiteral("Same words")) {
        return std::ceil(QFontMetricsF(Reading::runFont(font, fonts.code, intents)).horizontalAdvance(text));
    };

    Reading::TableMeasure measure(fonts);
    const std::vector<double> first = measure.columnWidths(plain);
    const std::vector<double> second = measure.columnWidths(marked);
    const std::vector<double> again = measure.columnWidths(plain);
    EXPECT_EQ(first.at(0), width(fonts.body, {}));
    EXPECT_EQ(second.at(0), std::max(width(fonts.header, {}), width(fonts.body, {}, QStringLiteral("x"))));
    EXPECT_EQ(second.at(1), std::max(width(fonts.body, InlineIntent::stronglyEmphasized), width(fonts.body, InlineIntent::code)));
    EXPECT_GT(second.at(1), first.at(0));
    EXPECT_EQ(again, first);
}

TEST(Reading, CountsTaskBoxes)
{
    EXPECT_EQ(read(QStringLiteral("- [ ] one\n- [x] two\n- three\n\n1. [ ] four\n")).tasks, 3);
    EXPECT_EQ(read(QStringLiteral("No tasks here.")).tasks, 0);
}

TEST(Reading, BlankLinesReadAsNothing)
{
    EXPECT_TRUE(read(QStringLiteral("")).pieces.empty());
    EXPECT_TRUE(read(QStringLiteral("\n\n   \n")).pieces.empty());
}

TEST(ReadingVersion, TargetsCompareByTheirNotesAndPictures)
{
    auto a = std::make_shared<WikiTargets>(std::vector<NotePath>{NotePath{FolderPath{}, QStringLiteral("A.md")}},
                                           std::unordered_set<ImageFile>{});
    auto b = std::make_shared<WikiTargets>(*a);
    ReadingVersion one{1, ReadingVersion::projectFolder(), a, TextSize::medium, NoteFont::system};
    ReadingVersion two{1, ReadingVersion::projectFolder(), b, TextSize::medium, NoteFont::system};
    EXPECT_EQ(one, two);
    two.targets = nullptr;
    EXPECT_NE(one, two);
    two = one;
    two.reloads = 2;
    EXPECT_NE(one, two);
}

TEST(ReadingVersion, FoldersCompareByTheirComponents)
{
    const FolderPath trips(QStringList{QStringLiteral("Trips")});
    ReadingVersion one;
    ReadingVersion two;
    one.folder = std::make_shared<const FolderPath>(trips);
    two.folder = std::make_shared<const FolderPath>(trips);
    EXPECT_EQ(one, two) << "the same folder made twice is no new reading";
    two.folder = std::make_shared<const FolderPath>(trips.appending(QStringLiteral("Rome")));
    EXPECT_NE(one, two);
    two.folder = std::make_shared<const FolderPath>();
    EXPECT_EQ(ReadingVersion(), two) << "a new version reads at the project folder";
}

}  // namespace

namespace {

// Where a note is cut to be read in parts: only before a heading or a paragraph that nothing
// before it reaches past, and nowhere in a note whose parts could reach one another.
TEST(Reading, ANoteIsCutIntoPartsOnlyWhereItsBlocksAreClosed)
{
    const QString head = QStringLiteral("# One\n\nText.\n\n");  // 14 units
    const struct {
        QString rest;
        std::vector<qsizetype> starts;  // given a part wanted from unit 16 on
    } cases[] = {
        {QStringLiteral("Two\n\n# Three\n"), {0, 19}},
        {QStringLiteral("- an item\n\nnot indented: a paragraph of its own\n"), {0, 25}},
        // Not inside fenced code, not before an indented line, a list item or a quote.
        {QStringLiteral("```\ncode\n\nmore code\n```\n\nAfter.\n"), {0, 39}},
        {QStringLiteral("- item\n\n  still the item\n\n> quoted\n\n1. one\n\n    code\n"), {0}},
        // What may reach across the whole note leaves it whole.
        {QStringLiteral("Two [a][ref].\n\nThree.\n\n[ref]: https://example.com\n"), {0}},
        {QStringLiteral("<!-- a comment\n\nover blank lines -->\n\nText.\n"), {0}},
        {QStringLiteral("<PRE>\n\nText.\n\n</pre>\n"), {0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reading::partStarts(head + c.rest, {16}), c.starts) << c.rest.toStdString();
    // Front matter stays in the first part, whatever the part wanted.
    const QString front = QStringLiteral("---\ntitle: A\n\nx: y\n---\n\nText.\n");
    EXPECT_EQ(Reading::partStarts(front, {1}), (std::vector<qsizetype>{0, 24}));
    EXPECT_EQ(Reading::partStarts(head, {}), std::vector<qsizetype>{0});
}

// The parts of a note, each read on its own and fitted, as one reading: task boxes count on
// from part to part.
Reading joinedParts(std::vector<Reading> parts)
{
    Reading whole;
    for (Reading& part : parts) {
        for (ReadingPiece& piece : part.pieces) {
            if (piece.block.list && piece.block.list->task)
                piece.block.list->task->number += whole.tasks;
            whole.pieces.push_back(std::move(piece));
        }
        whole.widths.merge(part.widths);
        whole.tasks += part.tasks;
    }
    return whole;
}

// A note read in parts, each on its own, joined reads as the note read whole: the same
// pieces, spacing and task numbers, with ids of their own that never repeat.
TEST(Reading, PartsReadApartJoinAsTheWholeReads)
{
    pennwick::testing::application<QApplication>();
    QString text = QStringLiteral("---\ntags: [a]\n---\n\n");
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("# Chapter %1\n\nA paragraph with **strong** words and a [[wiki]] link.\n\n"
                               "- [ ] open\n- [x] done\n  - nested\n\n> quote\n\n```\ncode\n\nmore\n```\n\n"
                               "| a | b |\n|---|---|\n| 1 | 2 |\n\nSection\n-------\n\n1. first\n2. second\n\n")
                    .arg(i);
    const Reading whole = read(text);
    for (const std::size_t count : {std::size_t(2), std::size_t(5)}) {
        std::vector<qsizetype> targets;
        for (std::size_t k = 1; k < count; ++k)
            targets.push_back(text.size() * qsizetype(k) / qsizetype(count));
        const std::vector<qsizetype> starts = Reading::partStarts(text, targets);
        ASSERT_EQ(starts.size(), count);
        std::vector<Reading> parts;
        for (std::size_t k = 0; k < count; ++k) {
            const qsizetype end = k + 1 < count ? starts[k + 1] : text.size();
            parts.push_back(read(text.sliced(starts[k], end - starts[k])));
            Reading::fitPart(parts.back(), k);
        }
        const Reading joined = joinedParts(std::move(parts));
        ASSERT_EQ(joined.pieces.size(), whole.pieces.size()) << count;
        EXPECT_EQ(joined.tasks, whole.tasks);
        std::set<std::pair<std::int64_t, std::int64_t>> ids;
        for (std::size_t i = 0; i < whole.pieces.size(); ++i) {
            ReadingPiece piece = joined.pieces[i];
            EXPECT_TRUE(ids.insert({piece.id.block, piece.id.part}).second) << i;
            piece.id = whole.pieces[i].id;
            piece.block.id = whole.pieces[i].block.id;
            EXPECT_EQ(piece, whole.pieces[i]) << count << " piece " << i;
        }
    }
}

}  // namespace
