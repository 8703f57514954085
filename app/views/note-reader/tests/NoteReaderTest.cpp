// The reading view on screen: its placeholder, links, task boxes, copying code and pictures.

#include "app/views/note-reader/ReadingDisposal.h"
#include "app/views/note-reader/tests/ReaderTesting.h"
#include "platform/execution/WorkerPool.h"
#include "testing/QtApplication.h"

#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <future>
#include <optional>
#include <set>

#include <gtest/gtest.h>

using namespace pennwick;
using readertest::Reader;

namespace {

TEST(NoteReader, AnEmptyNoteShowsItsPlaceholderOnlyOnceRead)
{
    Reader r(u"\n\n  \n");
    EXPECT_FALSE(r.reader->hasReading());
    EXPECT_FALSE(r.reader->showsEmptyPlaceholder());
    ASSERT_TRUE(r.settle());
    EXPECT_TRUE(r.reader->showsEmptyPlaceholder());

    r.document->setText(u"Now there is text.");
    ASSERT_TRUE(r.settle());
    EXPECT_FALSE(r.reader->showsEmptyPlaceholder());
}

TEST(NoteReader, LinksOpenByWhatFollowingThemGives)
{
    int outside = 0;
    int beeps = 0;
    QUrl followed;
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
        outside = beeps = 0;
        followed = QUrl();
        opening = row.opening;
        emit r.reader->view()->anchorClicked(QUrl(QStringLiteral("https://example.org")));
        EXPECT_EQ(followed, QUrl(QStringLiteral("https://example.org")));
        EXPECT_EQ(outside, row.outside);
        EXPECT_EQ(beeps, row.beeps);
    }
}

TEST(NoteReader, AClickOnATaskBoxAsksForItsToggleAndTheViewRebuilds)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> toggled;
    NoteDocument* document = nullptr;
    NoteReader::Handlers handlers;
    handlers.toggleTask = [&](std::int64_t number, std::int64_t tasks, std::optional<qsizetype>) {
        toggled.emplace_back(number, tasks);
        document->setText(u"- [x] first\n- [x] second\n");
    };
    Reader r(u"- [ ] first\n- [x] second\n", nullptr, nullptr, std::move(handlers));
    document = r.document.get();
    r.reader->setEditing(NoteEditing::editable);
    ASSERT_TRUE(r.settle());
    const ReaderMark* second = r.mark(ReaderMark::Kind::text, 1);
    ASSERT_TRUE(second);
    const QPointF box = r.reader->view()->taskBoxRect(*second).center();
    QTest::mouseClick(r.reader->view()->viewport(), Qt::LeftButton, {}, box.toPoint());
    ASSERT_EQ(toggled.size(), 1u);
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
    const QPointF box = r.reader->view()->taskBoxRect(*r.mark(ReaderMark::Kind::text)).center();
    QTest::mouseClick(r.reader->view()->viewport(), Qt::LeftButton, {}, box.toPoint());
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(r.reader->view()->tasksEnabled());
}

TEST(NoteReader, AReaderScrolledSidewaysAndDownClosesCleanly)
{
    QString text = QStringLiteral("| A | B |\n|---|---|\n| %1 | %1 |\n\n").arg(QString(60, u'w'));
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("```\ncode %1\n```\n\n").arg(i);
    auto r = std::make_unique<Reader>(text);
    r->reader->resize(320, 300);
    ASSERT_TRUE(r->settle());
    ReaderView* view = r->reader->view();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
    ASSERT_GT(view->horizontalScrollBar()->value(), 0);
    // Closing resets the scrolling; no copy button may be made while the widgets go.
    r.reset();
}

TEST(NoteReader, CopyPutsTheCodeOnTheClipboardAndSaysCopiedForAWhile)
{
    Reader r(u"```swift\nlet a = 1\n\nlet b = 2\n```\n");
    ASSERT_TRUE(r.settle());
    const ReaderMark* code = r.mark(ReaderMark::Kind::code);
    ASSERT_TRUE(code);
    const ReadingPiece::ID id = code->id;
    QToolButton* button = r.reader->view()->copyButton(id);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("Copy"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copy the code"));
    button->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("let a = 1\n\nlet b = 2"));
    EXPECT_EQ(button->text(), QStringLiteral("Copied"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Copied"));

    // The same block in a new reading keeps its confirmation.
    r.document->setText(u"```swift\nlet a = 1\n\nlet b = 2\n```\n");
    ASSERT_TRUE(r.settle());
    ASSERT_TRUE(r.reader->view()->copyButton(id));
    EXPECT_EQ(r.reader->view()->copyButton(id)->text(), QStringLiteral("Copied"));
}

TEST(CopyFeedback, StaysUntilTheTimeAfterTheLatestCopy)
{
    pennwick::testing::application<QApplication>();
    CopyFeedback feedback(150);
    EXPECT_FALSE(feedback.showsCopied());
    feedback.copied();
    EXPECT_TRUE(feedback.showsCopied());
    QTest::qWait(100);
    feedback.copied();  // starts the time again
    QTest::qWait(100);
    EXPECT_TRUE(feedback.showsCopied());
    EXPECT_TRUE(pennwick::testing::waitUntil([&] { return !feedback.showsCopied(); }));
    EXPECT_EQ(feedback.copies(), 2);
    EXPECT_EQ(CopyFeedback::title(false), QStringLiteral("Copy"));
    EXPECT_EQ(CopyFeedback::symbol(true), QStringLiteral("checkmark"));
}

TEST(PictureBlock, ShowsOnePointPerPixelNeverWiderThanTheColumn)
{
    EXPECT_EQ(PictureBlock::shownSize(600, QSize(300, 200)), QSizeF(300, 200));
    EXPECT_EQ(PictureBlock::shownSize(600, QSize(1536, 1024)), QSizeF(600, 400));
    EXPECT_TRUE(PictureBlock::shownSize(0, QSize(10, 10)).isEmpty());
    EXPECT_TRUE(PictureBlock::shownSize(600, QSize(0, 10)).isEmpty());

    MarkdownImage image{QString(), ImageFile{FolderPath{}, QStringLiteral("a.png")}};
    EXPECT_EQ(PictureBlock::label(image), QStringLiteral("Image"));
    const auto narrow = PictureBlock::request(image, 600, 1);
    const auto wider = PictureBlock::request(image, 700, 1);
    const auto wide = PictureBlock::request(image, 1100, 1);
    ASSERT_TRUE(narrow && wider && wide);
    EXPECT_EQ(*narrow, *wider);  // the same 512-pixel bucket decodes once
    EXPECT_NE(*narrow, *wide);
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

    Reader r(u"![](Attachments/cached.png)\n\n![Broken](Attachments/missing.png)\n\n![Elsewhere](https://example.org/a.png)\n",
             &pictures.project, pictures.images);
    ASSERT_TRUE(r.settle());
    const ReaderMark* shown = r.mark(ReaderMark::Kind::picture, 0);
    const ReaderMark* broken = r.mark(ReaderMark::Kind::picture, 1);
    const ReaderMark* elsewhere = r.mark(ReaderMark::Kind::picture, 2);
    ASSERT_TRUE(shown && broken && elsewhere);
    ReaderView* view = r.reader->view();
    EXPECT_TRUE(pennwick::testing::waitUntil([&] {
        return view->pictureLook(broken->id) == PictureBlock::Look::placeholder;
    }));
    EXPECT_EQ(view->pictureLook(shown->id), PictureBlock::Look::picture);
    EXPECT_EQ(view->pictureLook(elsewhere->id), PictureBlock::Look::placeholder);
    EXPECT_EQ(view->document()->findBlockByNumber(broken->firstBlock + 1).text(), QStringLiteral("Broken"));

    const QTextBlock block = view->document()->findBlockByNumber(shown->firstBlock + 1);
    const QTextImageFormat format = block.begin().fragment().charFormat().toImageFormat();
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
    text += QStringLiteral("![](Attachments/cached.png)\n");
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "at the top");
        Reader r(text, &pictures.project, pictures.images);
        ASSERT_TRUE(r.settle());
        ReaderView* view = r.reader->view();
        ASSERT_TRUE(pennwick::testing::waitUntil([&] {
            const ReaderMark* first = r.mark(ReaderMark::Kind::picture, 0);
            return first && view->pictureLook(first->id) == PictureBlock::Look::picture;
        }));
        if (scrolled)
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        r.reader.reset();
        QCoreApplication::processEvents();
    }
}

TEST(NoteReader, NeverLoadsAResourceItDidNotAddItself)
{
    pennwick::testing::application<QApplication>();
    ReaderView view;
    EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(QDir::rootPath())).isValid());
}

}  // namespace

namespace {

// A picture that makes the note just taller than the reader: the bar it brings narrows the
// column and shrinks the picture; the reader must come to rest all the same.
TEST(NoteReader, APictureJustTallerThanTheReaderComesToRest)
{
    readertest::PictureProject pictures;
    QImage picture(1000, 1000, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    pictures.cache(picture, QStringLiteral("square.png"));
    const QString text = QStringLiteral("# Trip\n\n![](Attachments/square.png)\n\nThe end.\n");
    const auto shown = [&](int height) {
        auto r = std::make_unique<Reader>(text, &pictures.project, pictures.images);
        r->reader->resize(640, height);
        EXPECT_TRUE(r->settle());
        EXPECT_TRUE(pennwick::testing::waitUntil([&] {
            const ReaderMark* m = r->mark(ReaderMark::Kind::picture, 0);
            return m && r->reader->view()->pictureLook(m->id) == PictureBlock::Look::picture;
        }));
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return r;
    };
    const int natural = int(shown(4000)->reader->view()->document()->size().height());
    for (const int height : {natural - 4, natural - 10, natural - 20}) {
        SCOPED_TRACE(height);
        auto r = shown(height);
        QScrollBar* bar = r->reader->view()->verticalScrollBar();
        int flips = 0;
        QObject::connect(bar, &QScrollBar::rangeChanged, [&](int, int) { ++flips; });
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            r->reader->view()->viewport()->repaint();
        }
        EXPECT_EQ(flips, 0);
        const double docHeight = r->reader->view()->document()->size().height();
        EXPECT_EQ(bar->isVisible(), docHeight > r->reader->view()->viewport()->height())
            << docHeight << " in " << r->reader->view()->viewport()->height();
    }
}

}  // namespace

namespace {

TEST(NoteReader, ALongNoteShowsItsFirstScreensFirstAndTheRestInSlices)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
    text += u"- [ ] the last task\n"_qs;
    Reader r(text);
    std::vector<std::size_t> shown;
    bool middleLaidOut = true;
    QObject::connect(r.reader.get(), &NoteReader::readingShown, [&] {
        const ComposedReading& reading = r.reader->view()->reading();
        if (shown.empty()) {
            const ReaderMark& middle = reading.marks[reading.marks.size() / 2];
            middleLaidOut = r.reader->view()->document()->findBlockByNumber(middle.firstBlock).layout()->lineCount() > 0;
        }
        shown.push_back(reading.marks.size());
    });
    // What the reader holds each time the event loop comes round.
    std::set<std::size_t> between;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { between.insert(r.reader->view()->reading().marks.size()); });
    beat.start(0);
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return !shown.empty() && shown.back() == 3001; }));
    // The first screens came on their own, read as the whole note reads them, and putting
    // them on screen laid out what is on screen, not the middle of them.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_LT(shown.front(), 1000u);
    EXPECT_FALSE(middleLaidOut);
    // The rest came in several slices, the event loop running between them.
    EXPECT_GE(std::count_if(between.begin(), between.end(),
                            [&](std::size_t n) { return n > shown.front() && n < 3001; }),
              2);
    EXPECT_EQ(r.reader->view()->reading().tasks, 1);
    // Laid out to its last line, with nothing left for later.
    EXPECT_GT(r.reader->view()->document()->lastBlock().layout()->lineCount(), 0);
}

// The rest of a long note arrives below the screen: the screen is not painted again for it,
// nor the copy buttons of the code on it, which are placed again as the layout goes.
TEST(NoteReader, TheRestOfALongNoteArrivingOffScreenPaintsNothing)
{
    QString quotes;
    QString code;
    for (int i = 0; i < 8000; ++i) {
        if (i < 3000)
            quotes += u"> Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
        code += u"```\nlet value = "_qs + QString::number(i) + u"\n```\n\n"_qs;
    }
    for (const QString& text : {quotes, code}) {
        SCOPED_TRACE(text.left(12).toStdString());
        Reader r(text);
        QWidget* viewport = r.reader->view()->viewport();
        int paints = 0;
        struct PaintCount : QObject {
            int* paints;
            explicit PaintCount(int* p) : paints(p) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*paints;
                return false;
            }
        } counter(&paints);
        // Watched from before the first screens come, at every turn of the event loop: the
        // rest may begin to arrive in the same turn as they do.
        std::optional<std::size_t> firstScreens;
        QObject::connect(r.reader.get(), &NoteReader::readingShown, [&] {
            if (!firstScreens && r.reader->view()->reading().firstScreens)
                firstScreens = r.reader->view()->reading().marks.size();
        });
        std::set<std::size_t> between;
        bool counting = false;
        QTimer beat;
        QObject::connect(&beat, &QTimer::timeout, [&] {
            const ComposedReading& reading = r.reader->view()->reading();
            if (!firstScreens || !reading.firstScreens || reading.marks.size() == *firstScreens)
                return;
            between.insert(reading.marks.size());
            // What was asked to be painted until the rest began to arrive, and in the turn
            // after, was the first screens' own.
            if (!counting && between.size() == 2) {
                viewport->installEventFilter(&counter);
                counting = true;
            }
        });
        beat.start(0);
        ASSERT_TRUE(pennwick::testing::waitUntil(
            [&] { return firstScreens && !r.reader->view()->reading().firstScreens; }));
        viewport->removeEventFilter(&counter);
        // The first slice adds 64 pieces and each next one at most twice as many as the one
        // before: of the thousands of pieces of the rest, at least four slices come after
        // the counting began.
        EXPECT_GE(between.size(), 5u);
        // One paint when the rest has all arrived, and on a busy or slow machine (the
        // sanitizers) up to two more the first screens or the layout still had coming; never
        // one per slice.
        EXPECT_LE(paints, 3) << between.size() << " slices";
    }
}

// Notes whose first screens end where reading them alone reads them differently: inside a
// loose list, inside a long table, before the link definitions they use.
TEST(NoteReader, ALongNoteComposedInSlicesIsTheNoteComposedAtOnce)
{
    const auto paragraphs = [](int count) {
        QString s = u"---\ntitle: Long\n---\n\n"_qs;
        for (int i = 0; i < count; ++i)
            s += u"Paragraph "_qs + QString::number(i) + u" with *a few* words and a [link][far].\n\n"_qs;
        return s;
    };
    QString list = paragraphs(300);
    for (int i = 0; i < 400; ++i)
        list += u"- item "_qs + QString::number(i) + u"\n\n"_qs;
    QString table = paragraphs(300) + u"| a | b |\n| :-- | --: |\n"_qs;
    for (int i = 0; i < 900; ++i)
        table += u"| cell "_qs + QString::number(i) + u" | "_qs + QString::number(i * 7) + u" |\n"_qs;
    table += u"\nAfter the table.\n"_qs;
    const QString links = paragraphs(900) + u"[far]: https://example.com/far\n"_qs;
    // Long enough to be read in a part beside the whole: the part ends inside a loose list,
    // or before the link definition its links use.
    QString longList = paragraphs(1000);
    for (int i = 0; i < 3000; ++i)
        longList += u"- item "_qs + QString::number(i) + u"\n\n"_qs;
    const QString longLinks = paragraphs(3000) + u"[far]: https://example.com/far\n"_qs;
    for (const QString& text : {list, table, links, longList, longLinks}) {
        Reader r(text);
        const Reading whole = Reading::make(text, FolderPath{}, nullptr, TextSize::medium, NoteFont::system);
        const std::size_t wholeMarks = whole.pieces.size();
        ASSERT_TRUE(pennwick::testing::waitUntil([&] {
            return r.reader->view()->reading().marks.size() == wholeMarks && !r.reader->view()->reading().firstScreens;
        }));
        const ComposedReading atOnce = ReaderComposer::compose(whole, r.reader->view()->readerStyle());
        const ComposedReading& sliced = r.reader->view()->reading();
        const QString slicedHtml = sliced.document->toHtml();
        const QString atOnceHtml = atOnce.document->toHtml();
        const auto differ = std::mismatch(slicedHtml.begin(), slicedHtml.end(), atOnceHtml.begin(), atOnceHtml.end());
        const qsizetype at = differ.first - slicedHtml.begin();
        EXPECT_EQ(slicedHtml.mid(at - 200, 400).toStdString(), atOnceHtml.mid(at - 200, 400).toStdString());
        for (std::size_t i = 0; i < wholeMarks; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(sliced.marks[i].id, atOnce.marks[i].id);
            EXPECT_EQ(sliced.marks[i].firstBlock, atOnce.marks[i].firstBlock);
            EXPECT_EQ(sliced.marks[i].lastBlock, atOnce.marks[i].lastBlock);
            EXPECT_EQ(sliced.marks[i].kind, atOnce.marks[i].kind);
        }
        EXPECT_EQ(sliced.tasks, atOnce.tasks);
    }
}

// A very long note's first screens, the first part read beside the whole, and the whole
// come to the window in this order, whichever is read first.
TEST(NoteReader, AVeryLongNoteTakesItsFirstScreensThenItsPartThenItsWhole)
{
    QString text;
    for (int i = 0; i < 4000; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
    Reader r(text);
    // The units the reading on screen read, at every turn of the event loop: the first
    // screens', the part's, then none for the whole.
    std::vector<std::optional<qsizetype>> reaches;
    const auto look = [&] {
        if (!r.reader->hasReading())
            return;
        const std::optional<qsizetype> reach = r.reader->view()->reading().reach;
        if (reaches.empty() || reaches.back() != reach)
            reaches.push_back(reach);
    };
    QObject::connect(r.reader.get(), &NoteReader::readingShown, look);
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, look);
    beat.start(0);
    ASSERT_TRUE(pennwick::testing::waitUntil([&] {
        return r.reader->view()->reading().marks.size() == 4000 && !r.reader->view()->reading().firstScreens;
    }));
    look();
    ASSERT_GE(reaches.size(), 2u);
    EXPECT_EQ(reaches.front(), Reading::headEnd(text, 16'000));
    EXPECT_EQ(reaches.back(), std::nullopt);
    // Between them only the part's: never the first screens or the part after the whole.
    for (std::size_t i = 1; i + 1 < reaches.size(); ++i)
        EXPECT_EQ(reaches[i], Reading::headEnd(text, text.size() * 2 / 5)) << i;
}

// Read again from its first screens (another size, the note reloaded), a long note comes
// back to where it was scrolled once the rest is there.
TEST(NoteReader, ALongNoteReadAgainKeepsItsScrollPosition)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
    Reader r(text);
    const auto whole = [&] {
        return r.reader->view()->reading().marks.size() == 3000 && !r.reader->view()->reading().firstScreens;
    };
    ASSERT_TRUE(pennwick::testing::waitUntil(whole));
    QScrollBar* bar = r.reader->view()->verticalScrollBar();
    const int deep = bar->maximum() * 3 / 4;
    bar->setValue(deep);
    r.reader->setFolder(FolderPath{{QStringLiteral("Elsewhere")}});
    ASSERT_TRUE(pennwick::testing::waitUntil([&] { return r.reader->view()->reading().firstScreens; }));
    ASSERT_TRUE(pennwick::testing::waitUntil(whole));
    EXPECT_EQ(bar->value(), deep);
}

namespace {

// Holds every thread of the pool until let go, so that what is handed to it meanwhile
// waits; let go when it goes.
class HeldPool {
public:
    HeldPool()
    {
        for (int i = 0; i < pool_->maxThreadCount(); ++i)
            pool_->start([this, released = released_] {
                holding_.release();
                released.wait();
            });
        holding_.acquire(pool_->maxThreadCount());
    }
    ~HeldPool() { release(); }

    void release()
    {
        if (!held_)
            return;
        held_ = false;
        release_.set_value();
        pool_->waitForDone();
    }

private:
    QThreadPool* pool_ = &workerPool();
    std::promise<void> release_;
    std::shared_future<void> released_ = release_.get_future().share();
    QSemaphore holding_;
    bool held_ = true;
};

QString longNote(int paragraphs)
{
    QString text;
    for (int i = 0; i < paragraphs; ++i)
        text += u"Paragraph "_qs + QString::number(i) + u" with *a few* words.\n\n"_qs;
    return text;
}

}  // namespace

// The part and the whole of a long note that come for a reading no longer wanted, made for an
// older version of it, are destroyed away from the window's thread as the readings it lets
// go of are.
TEST(NoteReader, ALongNotesReadingsNoLongerWantedGoAwayFromTheWindowsThread)
{
    Reader r(longNote(12'000));
    // The reader starts reading; what the readers send back waits in the window's queue.
    QCoreApplication::sendPostedEvents(r.reader.get(), QEvent::MetaCall);
    r.reader->setFolder(FolderPath{{QStringLiteral("Elsewhere")}});
    workerPool().waitForDone();
    // The pool is held, so that what is handed to it stays pending until let go.
    HeldPool held;
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    // The first screens are small and go at once; the part and the whole are handed over.
    EXPECT_EQ(ReadingDisposal::pending(), 2);
    held.release();
    EXPECT_EQ(ReadingDisposal::pending(), 0);
}

// A reader that goes before its threads have read its long note leaves nothing read for it:
// neither the note's part nor its whole, which would hold cores for seconds for nobody.
TEST(NoteReader, ALongNoteIsNotReadForAReaderThatHasGone)
{
    Reader r(longNote(12'000));
    {
        // What the reader hands to the pool waits there until the reader has gone.
        HeldPool held;
        QCoreApplication::sendPostedEvents(r.reader.get(), QEvent::MetaCall);
        r.reader.reset();
    }
    // A part or a whole read would now wait in the window's queue, and go to be destroyed
    // away from it, where the held pool keeps it.
    HeldPool held;
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
    EXPECT_EQ(ReadingDisposal::pending(), 0);
}

}  // namespace
