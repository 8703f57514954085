// The reading view on screen: its placeholder, links, task boxes, copying code and pictures.

#include "app/views/note-reader/ReadingDisposal.h"
#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ColumnCodeButtons.h"
#include "app/views/note-reader/ColumnPictures.h"
#include "app/views/note-reader/CopyFeedback.h"
#include "app/views/note-reader/ReadingParts.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "platform/execution/WorkerPool.h"
#include "testing/QtApplication.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <set>

#include <gtest/gtest.h>

using namespace pennwick;
using readertest::Reader;

namespace {

TEST(NoteReader, AnEmptyNoteShowsItsPlaceholderOnlyOnceRead)
{
    // Blank lines and spaces alone count as an empty note. Until it has been read there is neither
    // a reading nor a placeholder, so a note still on its way is not taken for an empty one.
    Reader r(u"\n\n  \n");
    EXPECT_FALSE(r.reader->hasReading());
    EXPECT_FALSE(r.reader->showsEmptyPlaceholder());
    ASSERT_TRUE(r.settle());
    EXPECT_TRUE(r.reader->showsEmptyPlaceholder());

    // The same reader goes on to a note with text, so the placeholder has to go again with the
    // next reading.
    r.document->setText(u"Now there is text.");
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.reader->showsEmptyPlaceholder());
}

TEST(NoteReader, LinksOpenByWhatFollowingThemGives)
{
    int outside = 0;
    int beeps = 0;
    QUrl followed;
    // The follow handler answers with whatever this holds at the time of the call. Each row of the
    // table below changes it, so one reader serves for every outcome.
    LinkOpening opening = LinkOpening::ignored();
    NoteReader::Handlers handlers;
    handlers.follow = [&](const QUrl& url) {
        followed = url;
        return opening;
    };
    handlers.openOutside = [&](const QUrl&) { ++outside; };
    handlers.beep = [&] { ++beeps; };
    Reader r(u"A [link](https://example.org).", nullptr, nullptr, std::move(handlers));
    ASSERT_TRUE(r.settle());
    const struct {
        LinkOpening opening;
        int outside;
        int beeps;
    } table[] = {{LinkOpening::outside(), 1, 0},
                 {LinkOpening::unavailable(), 0, 1},
                 {LinkOpening::ignored(), 0, 0},
                 {LinkOpening::note(NotePath{FolderPath{}, QStringLiteral("A.md")}), 0, 0}};
    for (const auto& row : table) {
        // The counters start again for each row, so the numbers in the table are for one click and
        // not a running sum.
        outside = beeps = 0;
        followed = QUrl();
        opening = row.opening;
        // The column's signal is emitted directly, which spares the test from finding the link on
        // screen. The checks follow at once, so the reader has to handle it before emit returns.
        emit r.reader->view()->linkClicked(QUrl(QStringLiteral("https://example.org")));
        EXPECT_EQ(followed, QUrl(QStringLiteral("https://example.org")));
        EXPECT_EQ(outside, row.outside);
        EXPECT_EQ(beeps, row.beeps);
    }
}

TEST(NoteReader, AClickOnATaskBoxAsksForItsToggleAndTheViewRebuilds)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> toggled;
    // The handlers go into the reader's constructor, before there is a document to point to. This
    // is filled in below, and has to be before the click that makes the handler use it.
    NoteDocument* document = nullptr;
    NoteReader::Handlers handlers;
    handlers.toggleTask = [&](std::int64_t number, std::int64_t tasks, std::optional<qsizetype>) {
        toggled.emplace_back(number, tasks);
        // The new text ticks the first box, though the second is the one clicked. The first box
        // being done at the end can therefore come only from reading this text.
        document->setText(u"- [x] first\n- [x] second\n");
    };
    Reader r(u"- [ ] first\n- [x] second\n", nullptr, nullptr, std::move(handlers));
    document = r.document.get();
    r.reader->setEditing(NoteEditing::editable);
    ASSERT_TRUE(r.settle());
    ASSERT_TRUE(r.mark(ReaderMark::Kind::text, 1));
    QTest::mouseClick(r.reader->view()->viewport(), Qt::LeftButton, {}, r.taskBox(ReaderMark::Kind::text, 1));
    ASSERT_EQ(toggled.size(), 1u);
    // Boxes are counted from zero: the second of two gives number 1 and a count of 2.
    EXPECT_EQ(toggled[0], std::make_pair(std::int64_t(1), std::int64_t(2)));
    ASSERT_TRUE(r.settle());
    EXPECT_TRUE(r.mark(ReaderMark::Kind::text, 0)->list->task->isDone);
}

TEST(NoteReader, TaskBoxesOfANoteThatCannotChangeAreDrawnButDead)
{
    int toggles = 0;
    NoteReader::Handlers handlers;
    handlers.toggleTask = [&](std::int64_t, std::int64_t, std::optional<qsizetype>) { ++toggles; };
    Reader r(u"- [ ] first\n", nullptr, nullptr, std::move(handlers));
    r.reader->setEditing(NoteEditing::inTrash);
    ASSERT_TRUE(r.settle());
    // The click lands on the box just as in a note that can be edited, so only the editing state
    // set above keeps the handler from being called.
    QTest::mouseClick(r.reader->view()->viewport(), Qt::LeftButton, {}, r.taskBox(ReaderMark::Kind::text));
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(r.reader->view()->tasksEnabled());
}

TEST(NoteReader, AReaderScrolledSidewaysAndDownClosesCleanly)
{
    // Two cells of sixty letters without a space to wrap at cannot fit in a reader 320 wide, which
    // makes this a table that scrolls sideways.
    QString text = QStringLiteral("| A | B |\n|---|---|\n| %1 | %1 |\n\n").arg(QString(60, u'w'));
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("```\ncode %1\n```\n\n").arg(i);
    // Held by pointer, so that the reader can be taken down at a chosen moment, with both scroll
    // positions away from zero.
    auto r = std::make_unique<Reader>(text);
    r->reader->resize(320, 300);
    ASSERT_TRUE(r->settle());
    ReaderColumn* view = r->reader->view();
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !view->tables().wide().empty(); }));
    // The table is known by its number from here on, since both scrolling it and asking for its
    // offset go by that number.
    const std::int64_t table = view->tables().wide().front().table;
    ASSERT_TRUE(view->scrollTable(table, 10'000));
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(view->tables().offset(table), 0);
    // The check is that this returns: the reader goes with a table moved sideways and the column
    // halfway down.
    r.reset();
}

TEST(NoteReader, CopyPutsTheCodeOnTheClipboardAndSaysCopiedForAWhile)
{
    Reader r(u"```swift\nlet a = 1\n\nlet b = 2\n```\n");
    ASSERT_TRUE(r.settle());
    const ReaderMark* code = r.mark(ReaderMark::Kind::code);
    ASSERT_TRUE(code);
    // The id is copied out of the mark, because it is used again after the text has been set anew,
    // when the mark of the earlier reading can no longer be relied on.
    const ReadingPiece::ID id = code->id;
    QToolButton* button = r.reader->codeButtons()->button(id);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Copy"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copy the code"));
    button->click();
    // The clipboard gets the code alone: no fences, no language name and no line break at the end,
    // but the blank line inside it is kept.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("let a = 1\n\nlet b = 2"));
    EXPECT_EQ(button->text(), QStringLiteral("Copied"));
    // The accessible name changes along with the title, so a screen reader is told of the copy
    // too.
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copied"));

    // The same block in a new reading keeps its confirmation.
    r.document->setText(u"```swift\nlet a = 1\n\nlet b = 2\n```\n");
    ASSERT_TRUE(r.settle());
    // The button is asked for again by id, not through the earlier pointer, which belonged to the
    // reading before. The title checked next also needs the new reading to settle within the time
    // the confirmation lasts.
    ASSERT_TRUE(r.reader->codeButtons()->button(id));
    EXPECT_EQ(r.reader->codeButtons()->button(id)->text(), QStringLiteral("Copied"));
}

TEST(CopyFeedback, StaysUntilTheTimeAfterTheLatestCopy)
{
    pennwick::testing::application<QApplication>();
    // With 150 ms to show, the first copy alone would end at 150. The second comes at about 100
    // and carries it to about 250, so the check at about 200 passes only if the time was started
    // again.
    CopyFeedback feedback(150);
    EXPECT_FALSE(feedback.showsCopied());
    feedback.copied();
    EXPECT_TRUE(feedback.showsCopied());
    QTest::qWait(100);
    feedback.copied();  // starts the time again
    QTest::qWait(100);
    EXPECT_TRUE(feedback.showsCopied());
    // The end is waited for and not checked at a fixed moment, since a timer may fire late on a
    // busy machine.
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return !feedback.showsCopied(); }));
    // The count is of copies made, and stays when the confirmation has gone.
    EXPECT_EQ(feedback.copies(), 2);
    EXPECT_EQ(CopyFeedback::title(false), QStringLiteral("Copy"));
    EXPECT_EQ(CopyFeedback::symbol(true), QStringLiteral("checkmark"));
}

TEST(PictureBlock, ShowsOnePointPerPixelNeverWiderThanTheColumn)
{
    EXPECT_EQ(PictureBlock::shownSize(600, QSize(300, 200)), QSizeF(300, 200));
    // The width is cut from 1536 to 600, a factor of 0.390625, and the height follows by the same
    // factor: 1024 becomes 400.
    EXPECT_EQ(PictureBlock::shownSize(600, QSize(1536, 1024)), QSizeF(600, 400));
    // Without a column width or without pixels there is no size to show, and the result is empty;
    // nothing is divided by zero.
    EXPECT_TRUE(PictureBlock::shownSize(0, QSize(10, 10)).isEmpty());
    EXPECT_TRUE(PictureBlock::shownSize(600, QSize(0, 10)).isEmpty());

    MarkdownImage image{QString(), ImageFile{FolderPath{}, QStringLiteral("a.png")}};
    // A picture without a description is labelled with a general word.
    EXPECT_EQ(PictureBlock::label(image), QStringLiteral("Image"));
    const auto narrow = PictureBlock::request(image, 600, 1);
    // 600 and 700 both lie between 512 and 1024 and so give equal requests; 1100 lies past 1024
    // and gives another.
    const auto wider = PictureBlock::request(image, 700, 1);
    const auto wide = PictureBlock::request(image, 1100, 1);
    ASSERT_TRUE(narrow && wider && wide);
    EXPECT_EQ(*narrow, *wider);  // the same 512-pixel bucket decodes once
    EXPECT_NE(*narrow, *wide);
    // No request is made for a column without width, nor below for a picture that has no file in
    // the project.
    EXPECT_FALSE(PictureBlock::request(image, 0, 1));
    image.file.reset();
    EXPECT_FALSE(PictureBlock::request(image, 600, 1));
}

TEST(NoteReader, PicturesComeFromTheCacheOrStandAsPlaceholders)
{
    readertest::PictureProject pictures;
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    pictures.cache(picture, QStringLiteral("cached.png"));

    // One picture for each case: in the cache, in the project's folder by name but not there, and
    // at a web address, which has no file in the project.
    Reader r(u"![](Attachments/cached.png)\n\n![Broken](Attachments/missing.png)\n\n![Elsewhere](https://example.org/a.png)\n",
             &pictures.project, pictures.images);
    ASSERT_TRUE(r.settle());
    const ReaderMark* shown = r.mark(ReaderMark::Kind::picture, 0);
    const ReaderMark* broken = r.mark(ReaderMark::Kind::picture, 1);
    const ReaderMark* elsewhere = r.mark(ReaderMark::Kind::picture, 2);
    ASSERT_TRUE(shown && broken && elsewhere);
    ColumnPictures* view = r.reader->pictures();
    QTextDocument* document = r.reader->view()->part(0).document.get();
    // The missing picture is the one waited for, because that it cannot be had is known only after
    // trying. The other two are expected to have their final look by then.
    EXPECT_TRUE(pennwick::testing::waitUntil([&] {
        return view->look(broken->id) == PictureBlock::Look::placeholder;
    }));
    EXPECT_EQ(view->look(shown->id), PictureBlock::Look::picture);
    EXPECT_EQ(view->look(elsewhere->id), PictureBlock::Look::placeholder);
    // A picture's own line is the block after the first block of its mark, and a placeholder
    // carries the description as its text there.
    EXPECT_EQ(document->findBlockByNumber(broken->firstBlock + 1).text(), QStringLiteral("Broken"));

    const QTextBlock block = document->findBlockByNumber(shown->firstBlock + 1);
    const QTextImageFormat format = block.begin().fragment().charFormat().toImageFormat();
    // The picture is narrower than the column, so the format holds its own size in pixels, not a
    // scaled one.
    EXPECT_EQ(format.width(), 300);
    EXPECT_EQ(format.height(), 200);
}

// Leaving the reading view (Ctrl+E, closing the note, quitting) takes the reader down while it
// is on screen with its pictures; nothing of it may run while it goes.
TEST(NoteReader, GoesAwayWhileShowingPictures)
{
    readertest::PictureProject pictures;
    QImage picture(800, 600, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    pictures.cache(picture, QStringLiteral("cached.png"));
    QString text = QStringLiteral("# Trip\n\n![](Attachments/cached.png)\n\n![Lost](Attachments/missing.png)\n\n");
    text += QStringLiteral("```sh\nls\n```\n\n");
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("A line of words to scroll by.\n\n");
    // The same cached picture stands at the top and at the end, with enough lines between them to
    // scroll.
    text += QStringLiteral("![](Attachments/cached.png)\n");
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "at the top");
        Reader r(text, &pictures.project, pictures.images);
        ASSERT_TRUE(r.settle());
        ReaderColumn* view = r.reader->view();
        // The reader must be taken down with a picture really shown, so the cached one is waited
        // for first.
        ASSERT_TRUE(pennwick::testing::waitUntil([&] {
            const ReaderMark* first = r.mark(ReaderMark::Kind::picture, 0);
            return first && r.reader->pictures()->look(first->id) == PictureBlock::Look::picture;
        }));
        if (scrolled)
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        // Lets the events that scrolling has set off run, so that the reader goes in the middle of
        // its ordinary work.
        QCoreApplication::processEvents();
        r.reader.reset();
        // Delivers what was still posted when the reader went; none of it may reach the reader
        // that is gone.
        QCoreApplication::processEvents();
    }
}

TEST(NoteReader, AReadingsDocumentsNeverLoadWhatTheReaderDidNotAddToThem)
{
    const QString file = QDir::temp().filePath(QStringLiteral("pennwick-reader-resource.png"));
    // The picture is really written to disk, so a document that loaded files by itself would find
    // it, and an invalid resource means that it did not try or was kept from it.
    QImage(4, 4, QImage::Format_ARGB32).save(file);
    Reader r(u"Some text.");
    ASSERT_TRUE(r.settle());
    QTextDocument* document = r.reader->view()->part(0).document.get();
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(file)).isValid());
    // Asked for by the bare path as well, since a note may name a file without a scheme.
    EXPECT_FALSE(document->resource(QTextDocument::ImageResource, QUrl(file)).isValid());
    QFile::remove(file);
}

// A picture that makes the note just taller than the reader: the bar it brings narrows the
// column and shrinks the picture; the reader must come to rest all the same.
TEST(NoteReader, APictureJustTallerThanTheReaderComesToRest)
{
    readertest::PictureProject pictures;
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    pictures.cache(picture, QStringLiteral("square.png"));
    const QString text = QStringLiteral("# Trip\n\n![](Attachments/square.png)\n\nThe end.\n");
    // Gives a reader of fixed width and the given height, with the picture shown and the events
    // that follow from its arrival handled, so that whatever still moves afterwards is the reader
    // not coming to rest.
    const auto shown = [&](int height) {
        auto r = std::make_unique<Reader>(text, &pictures.project, pictures.images);
        r->reader->resize(640, height);
        EXPECT_TRUE(r->settle());
        EXPECT_TRUE(pennwick::testing::waitUntil([&] {
            const ReaderMark* m = r->mark(ReaderMark::Kind::picture, 0);
            return m && r->reader->pictures()->look(m->id) == PictureBlock::Look::picture;
        }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return r;
    };
    const auto columnHeight = [](const Reader& r) {
        // The top of the part after the last one placed is the bottom of the column, and so the
        // height of everything in it.
        return r.reader->view()->partTop(r.reader->view()->placedParts());
    };
    // At 4000 high there is no need for a scroll bar: the square picture is at most as high as the
    // column is wide, 640, with a heading and one line besides.
    const int natural = int(columnHeight(*shown(4000)));
    // Just too low for the natural height. With a bar 14 pixels wide, say, the column and the
    // square picture lose 14 pixels each way, so a note 10 too tall fits again; without the bar it
    // is too tall once more. That is the circle the reader must not go round in.
    for (const int height : {natural - 4, natural - 10, natural - 20}) {
        SCOPED_TRACE(height);
        auto r = shown(height);
        QScrollBar* bar = r->reader->view()->verticalScrollBar();
        int flips = 0;
        // Connected only after the reader has settled, so each change of the range counted here is
        // one too many.
        QObject::connect(bar, &QScrollBar::rangeChanged, [&](int, int) { ++flips; });
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            // Painted at once in every round, so that a layout set off by painting would show up
            // in the count as well.
            r->reader->view()->viewport()->repaint();
        }
        EXPECT_EQ(flips, 0);
        const double docHeight = columnHeight(*r);
        // Coming to rest is not enough: the bar must be there exactly when the column is taller
        // than what can be seen of it.
        EXPECT_EQ(bar->isVisible(), docHeight > r->reader->view()->viewport()->height())
            << docHeight << " in " << r->reader->view()->viewport()->height();
    }
}

QString longNote(int paragraphs)
{
    QString text;
    // The numbers keep the paragraphs apart, and each is a block of its own, so the index of a
    // text mark is the number of its paragraph.
    for (int i = 0; i < paragraphs; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
    return text;
}

// A long note is read in parts, the first screens one of their own, and the note is shown
// whole once every part is placed, the boxes of a task at its end counted with all before it.
TEST(NoteReader, ALongNoteIsShownWholeOnceEveryPartIsPlaced)
{
    const QString text = longNote(3000) + u"- [ ] the last task\n"_qs;
    std::vector<std::pair<std::int64_t, std::int64_t>> toggled;
    NoteReader::Handlers handlers;
    // Starts as a number, so that finding it empty at the end shows that the handler was given no
    // number and not that it was never called.
    std::optional<qsizetype> reach = 0;
    handlers.toggleTask = [&](std::int64_t number, std::int64_t tasks, std::optional<qsizetype> units) {
        toggled.emplace_back(number, tasks);
        reach = units;
    };
    Reader r(text, nullptr, nullptr, std::move(handlers));
    r.reader->setEditing(NoteEditing::editable);
    std::vector<std::size_t> placed;
    QObject::connect(r.reader->view(), &ReaderColumn::partsPlaced,
                     [&] { placed.push_back(r.reader->view()->placedParts()); });
    int shown = 0;
    QObject::connect(r.reader.get(), &NoteReader::readingShown, [&] { ++shown; });
    ASSERT_TRUE(r.settle());
    ReaderColumn* column = r.reader->view();
    EXPECT_TRUE(column->isWhole());
    EXPECT_GT(column->partCount(), 1u);
    ASSERT_FALSE(placed.empty());
    // However many times parts were placed, the reading is announced as shown once.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(placed.back(), column->partCount());
    EXPECT_LE(column->part(0).document->characterCount(), ReadingParts::firstScreensUnits);
    EXPECT_EQ(column->placedTasks(), 1);

    // The box has to be on screen to be clicked, and it is the last line of the note.
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
    // The 3000 paragraphs are text marks 0 to 2999, so the task after them is mark 3000, while
    // among the tasks it is number 0 of 1.
    QTest::mouseClick(column->viewport(), Qt::LeftButton, {}, r.taskBox(ReaderMark::Kind::text, 3000));
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0], std::make_pair(std::int64_t(0), std::int64_t(1)));
    EXPECT_EQ(reach, std::nullopt);
}

// A part placed below the screen asks for no paint; the screen is painted again only for
// what arrives on it.
TEST(NoteReader, TheRestOfALongNoteArrivingOffScreenPaintsNothing)
{
    QString quotes;
    QString code;
    for (int i = 0; i < 3000; ++i) {
        quotes += u"> Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\nAnd after it.\n\n"_qs;
        code += u"```\nlet value = "_qs + QString::number(i) + u"\n```\n\nAnd after it.\n\n"_qs;
    }
    // A blinking caret paints on a timer however long the reading takes; a slow machine
    // would count its blinks.
    pennwick::testing::application<QApplication>();
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
    // The flash time belongs to the whole application. The guard puts it back however the test
    // ends, also when a failed ASSERT returns early, so later tests have their caret as before.
    const auto restore = qScopeGuard([&] { hints->setCursorFlashTime(flash); });
    for (const QString& text : {quotes, code}) {
        SCOPED_TRACE(text.left(12).toStdString());
        Reader r(text);
        ReaderColumn* column = r.reader->view();
        int paints = 0;
        struct PaintCount : QObject {
            int* paints;
            explicit PaintCount(int* p) : paints(p) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                // Only counts: the event is passed on by returning false, so painting goes on as
                // it would without the filter.
                if (event->type() == QEvent::Paint)
                    ++*paints;
                return false;
            }
        } counter(&paints);
        bool counting = false;
        QObject::connect(column, &ReaderColumn::partsPlaced, [&] {
            // Counting starts with the first placing that leaves a part in the column, and only
            // once; installing the filter at each placing is what the flag prevents.
            if (!counting && column->placedParts() >= 1) {
                // Painted once for the first screens.
                column->viewport()->repaint();
                // Installed after the repaint above, which is done by the time it returns and so
                // is not counted.
                column->viewport()->installEventFilter(&counter);
                counting = true;
            }
        });
        ASSERT_TRUE(r.settle());
        // Paints still waiting after the reader has settled are let through while the filter is
        // there, so that they count.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        column->viewport()->removeEventFilter(&counter);
        // With four threads or more there are at least five parts, so one paint for each would go
        // past the three allowed below.
        EXPECT_GT(column->partCount(), std::min(4, QThread::idealThreadCount()));
        // The column coming on screen and the scroll bar that the first part brings paint it
        // once more each, and on a busy or slow machine (the sanitizers) one more paint may
        // still be on its way; never one for each part.
        EXPECT_LE(paints, 3);
    }
}

// Read again (another size, the note reloaded, another width), a long note keeps the text
// that was at the top of the reader there.
TEST(NoteReader, ALongNoteReadAgainKeepsItsPlace)
{
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with words enough to wrap in a narrower reader, and no further.\n\n"_qs;
    Reader r(text);
    ASSERT_TRUE(r.settle());
    ReaderColumn* column = r.reader->view();
    QScrollBar* bar = column->verticalScrollBar();
    const int deep = bar->maximum() * 3 / 4;
    bar->setValue(deep);
    // A point just inside the top left of what is seen, taken after scrolling. The place found
    // stays usable after reading again because the text is the same.
    const ReaderColumn::Place top = *column->placeAt(QPointF(30, 1));
    // The caret's rectangle is measured from the top of the column, so taking off the scroll
    // position gives the line's distance from the top of the screen, which can be compared between
    // two widths.
    const auto topLine = [&] { return ColumnCaret::rect(*column, top).top() - bar->value(); };
    const double before = topLine();

    // The same text at the same width: to the pixel.
    r.reader->setFolder(FolderPath{{QStringLiteral("Elsewhere")}});
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(bar->value(), deep);
    // Narrower: the same line at the top.
    r.reader->resize(500, 900);
    ASSERT_TRUE(r.settle());
    EXPECT_LT(std::abs(topLine() - before), 1.0) << topLine() << " against " << before;
    // Narrower paragraphs take more lines, so everything above the place is taller and the bar has
    // to stand further down to show the same line.
    EXPECT_GT(bar->value(), deep);
}

// While a new reading is on its way, the old one stays on screen; it goes only once the
// new one can show the same place.
TEST(NoteReader, TheOldReadingStaysUntilTheNewOneCanTakeItsPlace)
{
    Reader r(longNote(3000));
    ASSERT_TRUE(r.settle());
    ReaderColumn* column = r.reader->view();
    column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum() / 2);
    const ReaderColumn::Place top = *column->placeAt(QPointF(30, 1));
    // In the first part the place could be shown as soon as any part had come, and the test would
    // prove nothing.
    ASSERT_GT(top.part, 0u);
    std::vector<std::size_t> placedWhenTaken;
    // Connected after the first reading has settled, so the first number noted is from the moment
    // the new reading takes over.
    QObject::connect(column, &ReaderColumn::partsPlaced, [&] { placedWhenTaken.push_back(column->placedParts()); });
    // The text grows only at its end, so the place noted above is the same in the new reading.
    r.document->setText(longNote(3000) + u"More.\n"_qs);
    ASSERT_TRUE(r.settle());
    ASSERT_FALSE(placedWhenTaken.empty());
    // Parts are counted from zero: for a place in part 2, parts 0, 1 and 2 must be there, so at
    // least 3 are placed.
    EXPECT_GT(placedWhenTaken.front(), top.part);
}

namespace {

// Holds every thread of the pool until let go, so that what is handed to it meanwhile
// waits; let go when it goes.
class HeldPool {
public:
    // One task for each thread the pool may have. Two of these must not be alive at once: the
    // second would wait here for threads that the first does not let go.
    HeldPool()
    {
        for (int i = 0; i < pool_->maxThreadCount(); ++i)
            pool_->start([this, released = released_] {
                holding_.release();
                released.wait();
            });
        // Returns only when every task has said that it runs. Before that a thread might still be
        // free to take up the work that is meant to wait.
        holding_.acquire(pool_->maxThreadCount());
    }
    ~HeldPool() { release(); }

    void release()
    {
        // May be called by hand and then again by the destructor; a promise set twice would throw.
        if (!held_)
            return;
        held_ = false;
        release_.set_value();
        // Waits for the holding tasks, which use this object's semaphore, and also for everything
        // queued behind them, so the pool is idle afterwards.
        pool_->waitForDone();
    }

private:
    QThreadPool* pool_ = &workerPool();
    std::promise<void> release_;
    // Made from the promise above, so it has to be declared after it: members are initialised in
    // the order they are declared.
    std::shared_future<void> released_ = release_.get_future().share();
    QSemaphore holding_;
    bool held_ = true;
};

}  // namespace

// The parts of a reading that a new one replaces are destroyed away from the window's
// thread, as every reading it lets go of is.
TEST(NoteReader, ALongNotesPartsReplacedGoAwayFromTheWindowsThread)
{
    Reader r(longNote(12'000));
    ASSERT_TRUE(r.settle());
    ReaderColumn* column = r.reader->view();
    ASSERT_GT(column->partCount(), 1u);
    // One slot for each part, shared with the handler that fills it, and atomic because it is
    // written on one thread and read on another.
    std::vector<std::shared_ptr<std::atomic<QThread*>>> where;
    for (std::size_t i = 0; i < column->partCount(); ++i) {
        auto thread = std::make_shared<std::atomic<QThread*>>(nullptr);
        where.push_back(thread);
        // A plain pointer, so that the test does not itself keep the document alive and the last
        // owner decides where it goes.
        QTextDocument* document = column->part(i).document.get();
        QObject::connect(
            document, &QObject::destroyed, document, [thread] { *thread = QThread::currentThread(); },
            Qt::DirectConnection);
    }
    r.reader->setFolder(FolderPath{{QStringLiteral("Elsewhere")}});
    ASSERT_TRUE(r.settle());
    // Both are waited for: nothing left to dispose of, and every document of the old reading
    // having noted the thread on which it was destroyed.
    ASSERT_TRUE(pennwick::testing::waitUntil([&] {
        return ReadingDisposal::pending() == 0
               && std::all_of(where.begin(), where.end(), [](const auto& w) { return w->load() != nullptr; });
    }));
    for (const auto& w : where)
        EXPECT_NE(w->load(), QThread::currentThread());
}

// A reader that goes before its threads have read its long note leaves nothing read for it,
// which would hold cores for nobody.
TEST(NoteReader, ALongNoteIsNotReadForAReaderThatHasGone)
{
    // Not settled on purpose: the reading must not have been done when the reader goes.
    Reader r(longNote(12'000));
    {
        // What the reader hands to the pool waits there until the reader has gone.
        HeldPool held;
        // Delivers only the calls queued for the reader, so that it can hand its work to the pool,
        // where every thread is held.
        QCoreApplication::sendPostedEvents(r.reader.get(), QEvent::MetaCall);
        // The reader goes while its work is still queued. The end of this block then lets the pool
        // go and waits until that work has run or been dropped.
        r.reader.reset();
    }
    // Held again before the calls posted to the application are delivered, so that anything they
    // hand to the pool stays waiting and cannot be finished before pending() is looked at.
    HeldPool held;
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    EXPECT_EQ(ReadingDisposal::pending(), 0);
}

}  // namespace
