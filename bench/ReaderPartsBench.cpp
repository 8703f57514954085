// Whether the reading view could show a long note made of several documents sooner than
// of one: a document's layout is done on one thread, but several documents, each of a run
// of the note's pieces, can be composed and laid out at once on as many threads. Beside the
// rows of ReaderBench.cpp (cmark-gfm is the reference), in the same run:
//   runs/N    the whole reading, already read, cut into N runs at piece boundaries, each
//             composed into its own document and laid out at the reader's width on a
//             worker thread, then handed to the window's thread: until all N are there;
//   split/N   the note read into pieces on N threads, each reading a part of the text cut
//             where its blocks are closed, the parts joined as one reading;
//   chunks/N  both at once, from the text: each thread reads its part of the text,
//             composes and lays it out: until all N documents are there;
//   parts     the same shown by a column of documents while the window's thread goes on,
//             until its first screen and then the whole note are placed and painted.
// And once, without timing, whether a document laid out on a worker thread is placed and
// painted as the same document made on the window's thread (counters `blocks_placed_apart`
// and `pixels_apart`); with PENNWICK_READER_PNG set to a folder, both pictures go there.

#include "app/views/note-reader/LaidOutAway.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/Reading.h"
#include "app/views/note-reader/ReadingParts.h"
#include "bench/MixedNote.h"
#include "bench/ReaderNoteSetup.h"
#include "core/markdown/WikiTargets.h"
#include "platform/execution/WorkerPool.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <latch>
#include <memory>
#include <optional>
#include <set>

using namespace pennwick;

namespace {

struct Run {
    std::size_t from = 0;
    std::size_t to = 0;
};

// What a piece costs to compose and lay out, roughly: its characters, and a table's rows.
double weight(const ReadingPiece& piece)
{
    double rows = 0;
    if (const TableRun* run = piece.part.run())
        rows = double(run->rows.upper - run->rows.lower);
    else if (const MarkdownTable* table = piece.block.kind.table())
        rows = double(table->rows.size());
    return 16 + double(piece.block.text.string().size()) + 24 * rows;
}

// The pieces cut into `n` runs of about the same weight.
std::vector<Run> runsOf(const Reading& reading, int n)
{
    double total = 0;
    for (const ReadingPiece& piece : reading.pieces)
        total += weight(piece);
    std::vector<Run> runs;
    double done = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i < reading.pieces.size(); ++i) {
        done += weight(reading.pieces[i]);
        if (done >= total * double(runs.size() + 1) / n && int(runs.size()) + 1 < n) {
            runs.push_back({from, i + 1});
            from = i + 1;
        }
    }
    runs.push_back({from, reading.pieces.size()});
    return runs;
}

// The blocks of a laid-out document left without lines, which should be none.
int unlaidBlocks(const QTextDocument& document)
{
    int missing = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (!block.layout() || block.layout()->lineCount() == 0)
            ++missing;
    return missing;
}

// Lays the whole document out at `width`; the blocks left without lines.
int layOut(QTextDocument& document, double width)
{
    LaidOutAway::layOut(document, width);
    return unlaidBlocks(document);
}

ReaderStyle readerStyle()
{
    return ReaderStyle{TextSize::medium, NoteFont::system, EditorColours::from(QApplication::palette())};
}

// Runs `job(i)` for i in [0, n) on the pool's threads and waits for all of them.
template <typename Job>
void onWorkers(int n, const Job& job)
{
    std::latch done(n);
    for (int i = 0; i < n; ++i)
        workerPool().start([&, i] {
            job(i);
            done.count_down();
        });
    done.wait();
    // Objects moved to this thread have their timers registered here by calls posted to it:
    // made before a document that came is used or destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// Where the text is cut into `n` parts.
std::vector<qsizetype> partStarts(QStringView text, int n)
{
    std::vector<qsizetype> targets;
    for (int k = 1; k < n; ++k)
        targets.push_back(text.size() * k / n);
    return Reading::partStarts(text, targets);
}

std::vector<Reading> readInParts(QStringView text, const std::vector<qsizetype>& starts, const WikiTargets& targets)
{
    std::vector<Reading> parts(starts.size());
    onWorkers(int(starts.size()), [&](int k) {
        const qsizetype end = std::size_t(k) + 1 < starts.size() ? starts[std::size_t(k) + 1] : text.size();
        parts[std::size_t(k)] = Reading::make(text.sliced(starts[std::size_t(k)], end - starts[std::size_t(k)]),
                                              FolderPath{}, &targets, TextSize::medium, NoteFont::system);
        Reading::fitPart(parts[std::size_t(k)], std::size_t(k));
    });
    return parts;
}

// Pieces of `a` that `b` does not read the same, ids aside (theirs need only be unique),
// and ids `b` gives more than one piece.
std::pair<std::size_t, std::size_t> differences(const Reading& a, const Reading& b)
{
    std::size_t apart = a.pieces.size() > b.pieces.size() ? a.pieces.size() - b.pieces.size()
                                                             : b.pieces.size() - a.pieces.size();
    for (std::size_t i = 0; i < std::min(a.pieces.size(), b.pieces.size()); ++i) {
        ReadingPiece x = a.pieces[i];
        x.id = b.pieces[i].id;
        x.block.id = b.pieces[i].block.id;
        if (!(x == b.pieces[i]))
            ++apart;
    }
    std::set<std::pair<std::int64_t, std::int64_t>> ids;
    std::size_t repeated = 0;
    for (const ReadingPiece& piece : b.pieces)
        if (!ids.insert({piece.id.block, piece.id.part}).second)
            ++repeated;
    return {apart + (a.tasks != b.tasks ? 1 : 0), repeated};
}

const WikiTargets& wikiTargets()
{
    static const WikiTargets targets(std::vector<NotePath>{NotePath(FolderPath{}, QStringLiteral("wiki link.md"))},
                                     std::unordered_set<ImageFile>{});
    return targets;
}

// The notes read as the benchmark's own, with a link to one other note.
ReadingVersion version()
{
    static const auto targets = std::make_shared<const WikiTargets>(wikiTargets());
    ReadingVersion version;
    version.targets = targets;
    return version;
}

void ReaderParts(benchmark::State& state, qsizetype size, int n)
{
    bench::readerApplication();
    const double width = bench::readerDocumentWidth();
    const Reading reading =
        Reading::make(bench::mixedNote(size), FolderPath{}, &wikiTargets(), TextSize::medium, NoteFont::system);
    const ReaderStyle style = readerStyle();
    const std::vector<Run> runs = runsOf(reading, n);
    QThread* home = QThread::currentThread();
    std::atomic<int> missing{0};
    const auto ready = [&] {
        std::vector<ComposedReading> parts(runs.size());
        onWorkers(int(runs.size()), [&](int i) {
            ComposedReading part = ReaderComposer::composeRun(reading, style, runs[std::size_t(i)].from,
                                                              runs[std::size_t(i)].to);
            missing += layOut(*part.document, width);
            LaidOutAway::handOver(*part.document, home);
            parts[std::size_t(i)] = std::move(part);
        });
        return parts;
    };
    // The pool's threads have their fonts from an earlier reading, as in a window that has
    // shown a note before: a thread shapes its first text with fonts it must load first.
    ready();
    for (auto _ : state) {
        std::vector<ComposedReading> parts = ready();
        state.PauseTiming();
        parts.clear();
        state.ResumeTiming();
    }
    state.counters["runs"] = double(runs.size());
    state.counters["unlaid_blocks"] = double(missing.load());
}

void ReaderSplit(benchmark::State& state, qsizetype size, int n)
{
    bench::readerApplication();
    const QString text = bench::mixedNote(size);
    const Reading whole = Reading::make(text, FolderPath{}, &wikiTargets(), TextSize::medium, NoteFont::system);
    std::size_t parts = 0;
    std::pair<std::size_t, std::size_t> apart;
    Reading::joined(readInParts(text, partStarts(text, n), wikiTargets()));
    for (auto _ : state) {
        const std::vector<qsizetype> starts = partStarts(text, n);
        std::optional<Reading> reading = Reading::joined(readInParts(text, starts, wikiTargets()));
        state.PauseTiming();
        parts = starts.size();
        apart = differences(whole, *reading);
        reading.reset();
        state.ResumeTiming();
    }
    state.counters["parts"] = double(parts);
    state.counters["pieces_apart"] = double(apart.first);
    state.counters["ids_repeated"] = double(apart.second);
}

void ReaderChunks(benchmark::State& state, qsizetype size, int n)
{
    bench::readerApplication();
    const double width = bench::readerDocumentWidth();
    const QString text = bench::mixedNote(size);
    const ReaderStyle style = readerStyle();
    QThread* home = QThread::currentThread();
    std::atomic<int> missing{0};
    std::size_t count = 0;
    const auto ready = [&] {
        const std::vector<qsizetype> starts = partStarts(text, n);
        std::vector<ComposedReading> parts(starts.size());
        onWorkers(int(starts.size()), [&](int k) {
            parts[std::size_t(k)] = ReadingParts::laidOut(text, starts, std::size_t(k), version(), style, width, home);
            missing += unlaidBlocks(*parts[std::size_t(k)].document);
        });
        return parts;
    };
    ready();  // as above: the pool's threads have their fonts
    for (auto _ : state) {
        std::vector<ComposedReading> parts = ready();
        state.PauseTiming();
        count = 0;
        for (const ComposedReading& part : parts)
            count += part.marks.size();
        parts.clear();
        state.ResumeTiming();
    }
    state.counters["parts"] = double(n);
    state.counters["pieces"] = double(count);
    state.counters["unlaid_blocks"] = double(missing.load());
}

// The note shown by a column of documents, one for each thread of the pool, as the window
// would: from asking, the parts read, composed and laid out on the pool's threads and
// handed to the column as each is ready, while the window's thread goes on, until its first
// screen is painted (of the first part) and then until the whole note is placed and painted.
void ReaderColumnShown(benchmark::State& state, qsizetype size)
{
    bench::readerApplication();
    const QString text = bench::mixedNote(size);
    const ReaderStyle style = readerStyle();
    ReaderColumn column;
    // A note this long scrolls: with its scroll bar there from the start, the parts are
    // laid out at the width they are shown at.
    column.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column.resize(700, 900);
    column.show();
    bench::longestStallUntil([] { return true; });
    // One thread is the window's: the parts are as many as the other threads of the pool,
    // after a first one of about the first screens, which shows soon.
    ReadingParts parts(&column);
    const auto ask = [&] { parts.read(text, version(), style); };
    const auto shown = [&] { return parts.isWhole(); };
    // The pool's threads have their fonts from an earlier reading.
    // The window's thread waits for each event here: spinning, it would take a processor
    // from the pool's threads whose parts it waits for, and count that as its own time.
    constexpr bool spin = false;
    ask();
    bench::longestStallUntil(shown, spin);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = bench::threadMilliseconds();
        double firstScreen = 0;
        ask();
        const double stall = bench::longestStallUntil([&] {
            if (firstScreen == 0 && parts.isStarted() && column.placedParts() > 0) {
                column.viewport()->repaint();
                firstScreen = double(timer.nsecsElapsed()) / 1e6;
            }
            return shown();
        }, spin);
        column.viewport()->repaint();
        state.counters["first_screen_ms"] = firstScreen;
        state.counters["whole_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.counters["window_cpu_ms"] = bench::threadMilliseconds() - cpuBefore;
        state.counters["longest_stall_ms"] = stall;
    }
    // The column's start, and where its second part meets the first, to be looked at.
    if (const QString folder = qEnvironmentVariable("PENNWICK_READER_PNG"); !folder.isEmpty() && column.isWhole()) {
        column.viewport()->grab().save(QDir(folder).filePath(QStringLiteral("column-start.png")));
        column.verticalScrollBar()->setValue(int(column.partTop(1)) - column.viewport()->height() / 2);
        column.viewport()->grab().save(QDir(folder).filePath(QStringLiteral("column-seam.png")));
    }
    int missing = 0;
    for (std::size_t k = 0; k < column.placedParts(); ++k)
        missing += unlaidBlocks(*column.part(k).document);
    state.counters["parts"] = double(column.partCount());
    state.counters["height"] = column.partTop(column.partCount());
    state.counters["unlaid_blocks"] = double(missing);
}

// The blocks of `a` and `b` that are not placed alike, line for line.
int placedApart(QTextDocument& a, QTextDocument& b)
{
    int apart = std::abs(a.blockCount() - b.blockCount());
    QAbstractTextDocumentLayout* la = a.documentLayout();
    QAbstractTextDocumentLayout* lb = b.documentLayout();
    for (QTextBlock x = a.begin(), y = b.begin(); x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        bool same = la->blockBoundingRect(x) == lb->blockBoundingRect(y)
            && x.layout()->lineCount() == y.layout()->lineCount();
        for (int i = 0; same && i < x.layout()->lineCount(); ++i)
            same = x.layout()->lineAt(i).naturalTextRect() == y.layout()->lineAt(i).naturalTextRect()
                && x.layout()->lineAt(i).textStart() == y.layout()->lineAt(i).textStart();
        apart += same ? 0 : 1;
    }
    return apart;
}

QImage painted(QTextDocument& document, double top, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = QApplication::palette();
    context.clip = QRectF(0, top, size.width(), size.height());
    document.documentLayout()->draw(&painter, context);
    return image;
}

// One run of four, the second, made on a worker thread and on this one.
void ReaderPartsAlike(benchmark::State& state, qsizetype size)
{
    bench::readerApplication();
    const double width = bench::readerDocumentWidth();
    const Reading reading =
        Reading::make(bench::mixedNote(size), FolderPath{}, &wikiTargets(), TextSize::medium, NoteFont::system);
    const ReaderStyle style = readerStyle();
    const Run run = runsOf(reading, 4)[1];
    QThread* home = QThread::currentThread();
    int blocksApart = 0;
    qint64 pixelsApart = 0;
    for (auto _ : state) {
        ComposedReading away;
        onWorkers(1, [&](int) {
            away = ReaderComposer::composeRun(reading, style, run.from, run.to);
            layOut(*away.document, width);
            LaidOutAway::handOver(*away.document, home);
        });
        ComposedReading here = ReaderComposer::composeRun(reading, style, run.from, run.to);
        layOut(*here.document, width);
        blocksApart = placedApart(*away.document, *here.document);
        // The run's start, and a screen from its middle.
        const QSize screen(int(std::ceil(width)), 900);
        const double middle = std::floor(here.document->size().height() / 2);
        pixelsApart = 0;
        for (const double top : {0.0, middle}) {
            const QImage a = painted(*away.document, top, screen);
            const QImage b = painted(*here.document, top, screen);
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    pixelsApart += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
            if (const QString folder = qEnvironmentVariable("PENNWICK_READER_PNG"); !folder.isEmpty()) {
                const QString at = top == 0 ? QStringLiteral("start") : QStringLiteral("middle");
                a.save(QDir(folder).filePath(QStringLiteral("worker-%1.png").arg(at)));
                b.save(QDir(folder).filePath(QStringLiteral("window-%1.png").arg(at)));
            }
        }
    }
    state.counters["blocks_placed_apart"] = blocksApart;
    state.counters["pixels_apart"] = double(pixelsApart);
}

const bool registered = [] {
    const std::pair<const char*, qsizetype> sizes[] = {{"1MB", 1 << 20}, {"5MB", 5 << 20}};
    for (const auto& [name, size] : sizes) {
        if (size > (1 << 20) && !bench::largeReaderNotes())
            continue;
        const std::string prefix = std::string("ReaderNote/") + name + "/";
        for (const int n : {1, 2, 4, 6, 8}) {
            const std::string count = std::to_string(n);
            benchmark::RegisterBenchmark((prefix + "runs/" + count).c_str(),
                                         [size = size, n](benchmark::State& s) { ReaderParts(s, size, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "split/" + count).c_str(),
                                         [size = size, n](benchmark::State& s) { ReaderSplit(s, size, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "chunks/" + count).c_str(),
                                         [size = size, n](benchmark::State& s) { ReaderChunks(s, size, n); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark((prefix + "parts").c_str(),
                                     [size = size](benchmark::State& s) { ReaderColumnShown(s, size); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "parts-alike").c_str(),
                                     [size = size](benchmark::State& s) { ReaderPartsAlike(s, size); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
