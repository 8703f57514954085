// Renders a note with every kind of block in the reader offscreen. With PENNWICK_SHOT_DIR
// set, the picture is saved there to be looked at.

#include "app/views/note-reader/ColumnPictures.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "kit/ui/ColorScheme.h"
#include "testing/EveryMarkdownStyle.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Two tests read this note. They give the project an image for `bed.png` only, so `shed.png`
// stands for a picture with none supplied. The long-note test appends its sections to the end,
// which keeps the `---` block of properties on the note's first line, where it has to be to count
// as properties, and relies on the text ending in a line break.
const QString fixture = QStringLiteral(
    "---\n"
    "tags: garden, spring\n"
    "status: draft\n"
    "---\n"
    "# Planting plan\n"
    "\n"
    "The beds get *compost* in March and **seedlings** in April; see [the seed list](Seeds.md).\n"
    "\n"
    "## Jobs\n"
    "\n"
    "- Turn the compost\n"
    "- Order seeds\n"
    "  1. Tomatoes\n"
    "  2. Beans\n"
    "- [x] Mend the fence\n"
    "- [ ] Sharpen the `shears`\n"
    "\n"
    "> Plant when the soil is warm enough to sit on, as my grandmother said, and not a day before.\n"
    "\n"
    "```python\n"
    "def water(bed):\n"
    "    return bed.litres * 2\n"
    "```\n"
    "\n"
    "| Bed | Crop | Rows |\n"
    "|:----|:----:|-----:|\n"
    "| North | Beans | 4 |\n"
    "| South | Tomatoes | 6 |\n"
    "\n"
    "![The south bed](Attachments/bed.png)\n"
    "\n"
    "![Sketch of the shed](Attachments/shed.png)\n"
    "\n"
    "---\n"
    "\n"
    "Last paragraph.\n");

TEST(ReaderScreenshot, EveryKindOfBlock)
{
    readertest::PictureProject pictures(QStringLiteral("Garden"));
    QImage picture(480, 240, QImage::Format_ARGB32);
    {
        // The painter has a block of its own so that it is destroyed, and painting on the image is
        // over, before the image is handed on.
        QPainter p(&picture);
        QLinearGradient sky(0, 0, 0, 240);
        sky.setColorAt(0, QColor(120, 170, 220));
        sky.setColorAt(1, QColor(90, 150, 80));
        p.fillRect(picture.rect(), sky);
    }
    pictures.cache(picture, QStringLiteral("bed.png"));

    readertest::Reader r(fixture, &pictures.project, pictures.images);
    r.reader->setEditing(NoteEditing::editable);
    r.reader->resize(680, 1500);
    ASSERT_TRUE(r.settle());
    // Settling alone is not taken to mean that the pictures are in, so the test also waits until
    // no picture mark looks pending. `mark` gives null past the last one, which ends the loop:
    // with the two pictures here, `nth` runs 0, 1 and stops at 2. Any look but pending will do, so
    // `shed.png` holds nothing up once it is known to have no image.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] {
        for (int nth = 0; const ReaderMark* m = r.mark(ReaderMark::Kind::picture, nth); ++nth)
            if (r.reader->pictures()->look(m->id) == PictureBlock::Look::pending)
                return false;
        return true;
    }));
    // Nothing here is wider than the column, the properties' box included.
    EXPECT_FALSE(r.reader->view()->horizontalScrollBar()->isVisible());
    const QImage shot = r.reader->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The grab above is made and checked on every run; only the saving hangs on the variable. The
    // directory has to exist already, since saving an image does not create one.
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("reader.png")));
}

TEST(ReaderScreenshot, EveryStyle)
{
    // Each scheme brings its own file name, so the dark picture does not overwrite the light one.
    // `std::pair` deduces its second type as `const char*`, which gives both entries the one type
    // the braced list needs although the literals differ in length.
    for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "reader-styles.png"},
                                       std::pair{ColorScheme::dark, "reader-styles-dark.png"}}) {
        SCOPED_TRACE(name);
        // A new reader for each scheme, with palette and size set before it settles, so that
        // nothing of the light pass carries over into the dark one.
        readertest::Reader r(pennwick::testing::everyMarkdownStyle());
        r.reader->setPalette(kitPalette(scheme));
        r.reader->resize(640, 1100);
        ASSERT_TRUE(r.settle());
        const QImage shot = r.reader->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QString::fromLatin1(name)));
    }
}

TEST(ReaderScreenshot, ATableWiderThanTheColumnScrollsSideways)
{
    const QString note = QStringLiteral(
        "# Basic formatting syntax\n"
        "\n"
        "| Style | Syntax | Keyboard shortcut | Example | Output |\n"
        "|---|---|---|---|---|\n"
        "| Bold | `** **` or `__ __` | Ctrl+B | `**This is bold text**` | **This is bold text** |\n"
        "| Italic | `* *` or `_ _` | Ctrl+I | `_This text is italicized_` | *This text is italicized* |\n"
        "| Strikethrough | `~~ ~~` | none | `~~This was mistaken text~~` | ~~This was mistaken text~~ |\n"
        "\n"
        "A paragraph after the table wraps to the column as every paragraph does.\n");
    readertest::Reader r(note);
    r.reader->resize(420, 360);
    ASSERT_TRUE(r.settle());
    ReaderColumn* view = r.reader->view();
    const ReaderMark* table = r.mark(ReaderMark::Kind::table);
    ASSERT_NE(table, nullptr);
    // The table's right edge in the column, from the left margin, the table's indent and its own
    // width. The assertion after it guards the rest: were the table to fit, the checks on
    // scrolling would have nothing to show.
    const double right = ReaderMetrics::margin + table->indent + table->tableWidth;
    ASSERT_GT(right, view->viewport()->width()) << "the table is wider than the column";
    // The table scrolls, not the page; every cell can be scrolled into view, and nothing lies
    // past the scrolling's end.
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    ASSERT_EQ(view->tables().wide().size(), 1u);
    // The overflow must be exactly what lies past the right limit for tables. With an edge at 700
    // and a limit of 400 it would have to be 300: less would leave the last cells out of reach,
    // more would scroll into emptiness.
    EXPECT_DOUBLE_EQ(view->tables().right() + view->tables().overflow(table->id.block), right);
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty()) {
        r.reader->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("reader-table.png")));
        // The offset asked for is the whole right edge, which by the check above is the overflow
        // plus `right()`, so it asks for at least the far end of the table.
        view->scrollTable(table->id.block, right);
        r.reader->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("reader-table-scrolled.png")));
    }
}

// A long note read in parts, looked at deep down in a later part: its sections look as the
// first one does.
TEST(ReaderScreenshot, DeepInALongNote)
{
    QString note;
    for (int i = 0; i < 400; ++i) {
        const QString n = QString::number(i);
        // Adjacent literals join before `_qs` and `+` apply. For `i` = 7 the section has its
        // number in "## Section 7", "paragraph 7" and "let n = 7", so a picture tells which
        // section it shows. The blank line at the end closes the table before the next heading.
        note += u"## Section "_qs + n + u"\n\nWords with **strong** and *emphasised* ones, `code`, a [link](Other.md) "
                "and a [[wiki link]], paragraph "_qs + n + u".\n\n- [ ] a task\n- [x] a done one\n  1. nested\n\n"
                "> A quote.\n\n```swift\nlet n = "_qs + n + u"\n```\n\n| a | b |\n| --- | --: |\n| x | 1 |\n\n"_qs;
    }
    readertest::Reader r(note);
    // Gives `[[wiki link]]` a note of that name to point to, set before the reader settles.
    r.reader->setTargets(std::make_shared<const WikiTargets>(
        std::vector<NotePath>{NotePath(FolderPath{}, QStringLiteral("wiki link.md"))}, std::unordered_set<ImageFile>{}));
    ReaderColumn* view = r.reader->view();
    ASSERT_TRUE(r.settle());
    ASSERT_GT(view->partCount(), 2u);
    // Three quarters down, multiplied before dividing: a maximum of 10000 gives 7500.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() * 3 / 4);
    const double top = view->verticalScrollBar()->value();
    const std::vector<ColumnMarks::Found> shown = ColumnMarks::between(*view, top, top + view->viewport()->height());
    ASSERT_FALSE(shown.empty());
    // Were the first mark shown in part 0, the picture would say nothing about later parts.
    EXPECT_GT(shown.front().part, 0u);
    if (const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR"); !dir.isEmpty())
        r.reader->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("reader-long.png")));
}

// A long note of every kind of block, read in parts, drawn at two widths, light and dark: at
// its top, at a wide table in a later part scrolled to its side, and in the runs of a long
// table further down.
TEST(ReaderScreenshot, EveryKindOfBlockInALongNoteAtTwoWidths)
{
    readertest::PictureProject pictures(QStringLiteral("Garden"));
    QImage picture(480, 240, QImage::Format_ARGB32);
    picture.fill(QColor(120, 170, 220));
    pictures.cache(picture, QStringLiteral("bed.png"));
    QString note = fixture;
    for (int i = 0; i < 60; ++i) {
        const QString n = QString::number(i);
        note += u"\n## Bed "_qs + n + u"\n\nThe bed gets *compost* and **seedlings**; see [the seed list](Seeds.md), "
                "number "_qs + n + u".\n\n- [ ] Water bed "_qs + n + u"\n- [x] Weed it\n\n> Warm soil first.\n\n"
                "```python\nwater("_qs + n + u")\n```\n\n"
                "| Bed | Crop | Rows | Watered on the morning of | Fed with | Notes about the crop |\n"
                "|---|---|---|---|---|---|\n| North "_qs + n + u" | Beans | 4 | the first of May | compost | "
                "none at all this year |\n\n![The south bed](Attachments/bed.png)\n"_qs;
    }
    // The line break in front leaves a blank line after the last picture, so the table starts a
    // block of its own. The one before "Last words." likewise ends the table, which would
    // otherwise take that line as another row.
    note += u"\n| Row | Crop |\n|---|---|\n"_qs;
    for (int row = 0; row < 450; ++row)
        note += u"| "_qs + QString::number(row) + u" | beans |\n"_qs;
    note += u"\nLast words.\n"_qs;
    const QByteArray dir = qgetenv("PENNWICK_SHOT_DIR");
    // The widths are chosen for the bed tables: they overflow at 520 and fit at 760, as asserted
    // below. With two schemes that makes four readers and twelve pictures.
    for (const int width : {520, 760}) {
        for (const auto& [scheme, name] : {std::pair{ColorScheme::light, "light"}, std::pair{ColorScheme::dark, "dark"}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(width).arg(QLatin1String(name)).toStdString());
            readertest::Reader r(note, &pictures.project, pictures.images);
            r.reader->setPalette(kitPalette(scheme));
            r.reader->setEditing(NoteEditing::editable);
            r.reader->resize(width, 700);
            ASSERT_TRUE(r.settle());
            ReaderColumn* view = r.reader->view();
            ASSERT_GT(view->partCount(), 2u);
            // The fixture's table comes first and sixty bed tables follow, so 40 falls among the
            // wide ones, well before the long table.
            const ColumnMarks::Found wide = r.partMark(ReaderMark::Kind::table, 40);
            ASSERT_NE(wide.mark, nullptr);
            ASSERT_GT(wide.part, 0u);
            // Grabs even when no directory is set, so each place is drawn on every run. A name
            // comes out as `reader-parts-520-light-top.png`.
            const auto save = [&](const QString& place) {
                const QImage shot = r.reader->grab().toImage();
                EXPECT_FALSE(shot.isNull());
                if (!dir.isEmpty())
                    shot.save(QDir(QString::fromLocal8Bit(dir))
                                  .filePath(QStringLiteral("reader-parts-%1-%2-%3.png").arg(width).arg(QLatin1String(name), place)));
            };
            save(QStringLiteral("top"));
            const QRectF rows = view->partMarks(wide.part).markRect(*wide.mark);
            // Leaves 100 pixels of what precedes the table in view above it.
            view->verticalScrollBar()->setValue(int(rows.top()) - 100);
            ASSERT_EQ(view->tables().overflow(wide.mark->id.block) > 0, width == 520);
            view->scrollTable(wide.mark->id.block, 120);
            save(QStringLiteral("wide-table"));
            // Stops 300 pixels short of the end, where the 450 short rows still fill the space
            // above the last words.
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 300);
            save(QStringLiteral("long-table"));
        }
    }
}

}  // namespace
