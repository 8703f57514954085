// Finding in a reading column: matches in every part, stepped through in order down the
// column and highlighted where each part draws.

#include "app/views/note-reader/ColumnFind.h"
#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "testing/QtApplication.h"
#include "testing/QtEvents.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace pennwick;

// Named: the tests of this module compile together.
namespace columnfindtest {

ReaderStyle style()
{
    ReaderStyle style;
    style.colours = EditorColours::from(QPalette());
    return style;
}

// A note of `chapters` chapters, each a heading, a paragraph that wraps and a list.
QString note(int chapters)
{
    QString text;
    for (int i = 0; i < chapters; ++i)
        text += QStringLiteral("# Chapter %1\n\nA paragraph long enough to wrap in a narrow column, with **strong** "
                               "words and *emphasis* in it, number %1.\n\n- one\n- two\n\n")
                    .arg(i);
    return text;
}

// A column showing a note of 12 chapters in 3 parts.
struct Column {
    bool started = (pennwick::testing::application<QApplication>(), true);
    ReaderColumn view;

    Column()
    {
        view.resize(400, 300);
        view.show();
        pennwick::testing::settle();
        const Reading reading = Reading::make(note(12), FolderPath{}, nullptr, style().size, style().face);
        constexpr std::size_t count = 3;
        const std::uint64_t started = view.start(count);
        for (std::size_t k = 0; k < count; ++k) {
            ComposedReading run = ReaderComposer::composeRun(reading, style(), reading.pieces.size() * k / count,
                                                             reading.pieces.size() * (k + 1) / count);
            LaidOutAway::layOut(*run.document, view.documentWidth());
            view.addPart(started, k, std::move(run));
        }
    }

    // Where `area` down the column is in the viewport now.
    QRectF shown(QRectF area) const
    {
        return area.translated(-view.horizontalScrollBar()->value(), -view.verticalScrollBar()->value());
    }
};

enum class Step { next, previous };

struct StepCase {
    const char* name;
    const char* query;
    // The match selected before the step; none, the column's start.
    std::optional<std::size_t> selected;
    Step step;
    // The match gone to and the part it stands in; none when nothing is found.
    std::optional<std::size_t> reached;
    std::size_t part;
};

// The column's parts hold four chapters each: "Chapter" is found four times in each.
const StepCase stepCases[] = {
    {"a match in the first part", "Chapter 0", std::nullopt, Step::next, 0, 0},
    {"a match in a later part only, from the top", "chapter 11", std::nullopt, Step::next, 0, 2},
    {"a match in a later part only, backwards from the top", "CHAPTER 11", std::nullopt, Step::previous, 0, 2},
    {"across a seam going down", "Chapter", 3, Step::next, 4, 1},
    {"across a seam going up", "Chapter", 4, Step::previous, 3, 0},
    {"across the second seam", "Chapter", 7, Step::next, 8, 2},
    {"on within a part", "Chapter", 8, Step::next, 9, 2},
    {"wrapping from the last to the first", "Chapter", 11, Step::next, 0, 0},
    {"wrapping from the first to the last", "Chapter", 0, Step::previous, 11, 2},
    {"no match", "a word not there", std::nullopt, Step::next, std::nullopt, 0},
};

TEST(ColumnFind, StepsThroughTheMatchesOfEveryPartInOrderAndShowsTheOneItGoesTo)
{
    Column column;
    for (const StepCase& c : stepCases) {
        SCOPED_TRACE(c.name);
        column.view.verticalScrollBar()->setValue(0);
        const std::vector<ReaderColumn::Span> found = ColumnFind::matches(column.view, QString::fromUtf8(c.query));
        column.view.setFound(found);
        if (c.selected)
            column.view.select(found.at(*c.selected).from, found.at(*c.selected).to);
        else
            column.view.select({}, {});
        const auto to = c.step == Step::next ? ColumnFind::next(found, column.view.selection())
                                             : ColumnFind::previous(found, column.view.selection());
        ASSERT_EQ(to, c.reached);
        if (!to) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        const ReaderColumn::Span match = found[*to];
        EXPECT_EQ(match.from.part, c.part);
        ColumnFind::goTo(column.view, match);
        EXPECT_EQ(column.view.selection(), match);
        EXPECT_EQ(column.view.selectedText().toLower(), QString::fromUtf8(c.query).toLower());
        // The count tells which match is selected.
        EXPECT_EQ(ColumnFind::indexOf(found, column.view.selection()), to);
        const QRectF area = column.shown(ColumnFind::area(column.view, match));
        EXPECT_TRUE(QRectF(column.view.viewport()->rect()).contains(area)) << area.top() << " " << area.bottom();
    }
}

TEST(ColumnFind, FindsEachChapterInThePartThatHoldsIt)
{
    Column column;
    const std::vector<ReaderColumn::Span> found = ColumnFind::matches(column.view, u"Chapter");
    ASSERT_EQ(found.size(), 12u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const ReaderColumn::Span m = found[i];
        EXPECT_EQ(m.from.part, i / 4) << i;
        EXPECT_EQ(m.to.part, m.from.part);
        // Down the column in the order of the note.
        if (i > 0) {
            EXPECT_GT(ColumnFind::area(column.view, m).top(), ColumnFind::area(column.view, found[i - 1]).top()) << i;
        }
    }
    // Nothing is found before a part is placed, nor for an empty query.
    EXPECT_TRUE(ColumnFind::matches(column.view, u"").empty());
    column.view.start(2);
    EXPECT_TRUE(ColumnFind::matches(column.view, u"Chapter").empty());
    EXPECT_TRUE(column.view.found().empty());
}

TEST(ColumnFind, AMatchInALaterPartIsHighlightedWhereThatPartIsDrawn)
{
    Column column;
    const std::vector<ReaderColumn::Span> found = ColumnFind::matches(column.view, u"number 10");
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].from.part, 2u);
    column.view.reveal(ColumnFind::area(column.view, found[0]));
    // The highlight's yellow in a match's lines.
    const auto yellowIn = [&](ReaderColumn::Span match) {
        const QImage image = column.view.viewport()->grab().toImage();
        const QRect area = column.shown(ColumnFind::area(column.view, match)).toAlignedRect() & image.rect();
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() > 200 && c.blue() < 190;
            }
        return count;
    };
    const auto yellow = [&] { return yellowIn(found[0]); };
    EXPECT_EQ(yellow(), 0);
    column.view.setFound(found);
    EXPECT_GT(yellow(), 50);
    column.view.setFound({});
    EXPECT_EQ(yellow(), 0);
    // Every match is highlighted wherever it comes into view, at the top or the bottom.
    const std::vector<ReaderColumn::Span> chapters = ColumnFind::matches(column.view, u"Chapter");
    column.view.setFound(chapters);
    for (const int top : {0, 1}) {
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            const QRectF area = ColumnFind::area(column.view, chapters[i]);
            const int height = column.view.viewport()->height();
            column.view.verticalScrollBar()->setValue(top ? int(area.top()) : int(std::ceil(area.bottom())) - height);
            EXPECT_GT(yellowIn(chapters[i]), 50) << i << (top ? " at the top" : " at the bottom");
        }
    }
    // To be looked at: every chapter's heading found, the first of the second part gone to.
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty()) {
        ColumnFind::goTo(column.view, chapters.at(4));
        column.view.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("column-find.png")));
    }
}

}  // namespace columnfindtest
