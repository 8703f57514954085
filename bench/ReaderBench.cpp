// The reading view of a note against cmark-gfm's own parse and HTML render of the same
// note, in the same run. The reader is measured as the window uses it, from asking for
// the reading until the first screen is painted, then until the whole note is shown and
// laid out, every line of it, with the longest stall of the GUI thread meanwhile (a 1 ms
// heartbeat timer). The reader gets the project's wiki targets, as the window gives them,
// so that the note's wiki links are read as links. The default run uses a 1 MB note;
// PENNWICK_READER_BENCH=large adds the 5, 12 and 20 MB ones. Beside them, what the whole costs in parts:
// the note read into its pieces, those composed into one document, and that document laid
// out at the reader's width by Qt's text layout alone, in one go.

#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "bench/BenchProject.h"
#include "bench/MixedNote.h"
#include "bench/ReaderNoteSetup.h"
#include "core/markdown/WikiTargets.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>

using namespace pennwick;
using bench::longestStallUntil;
using bench::readerApplication;
using bench::threadMilliseconds;

namespace {

// The floor: GitHub's Markdown parser reading the note and writing it out as HTML, with
// the extensions the reader understands.
void CmarkGfmParseAndRender(benchmark::State& state, qsizetype size)
{
    const QByteArray bytes = bench::mixedNote(size).toUtf8();
    cmark_gfm_core_extensions_ensure_registered();
    bool cold = true;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_DEFAULT);
        for (const char* name : {"table", "strikethrough", "tasklist", "autolink"})
            cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension(name));
        cmark_parser_feed(parser, bytes.constData(), std::size_t(bytes.size()));
        cmark_node* document = cmark_parser_finish(parser);
        char* html = cmark_render_html(document, CMARK_OPT_DEFAULT, cmark_parser_get_syntax_extensions(parser));
        benchmark::DoNotOptimize(html);
        std::free(html);
        cmark_node_free(document);
        cmark_parser_free(parser);
        // The first reading of a process, to set beside the reader's own first.
        if (std::exchange(cold, false))
            state.counters["cold_whole_ms"] = double(timer.nsecsElapsed()) / 1e6;
    }
}

void ReaderShown(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const QString text = bench::mixedNote(size);
    // The note the mixed note's wiki link names, and another.
    const auto targets = std::make_shared<const WikiTargets>(
        std::vector<NotePath>{NotePath(FolderPath{}, QStringLiteral("wiki link.md")),
                              NotePath(FolderPath{{QStringLiteral("Notes")}}, QStringLiteral("Other note.md"))},
        std::unordered_set<ImageFile>{});
    // The window's thread waits for each event here: spinning, it would take a processor
    // from the pool's threads whose parts it waits for, and count that as its own time.
    constexpr bool spin = false;
    // The first reading of a process also loads the fonts of the pool's threads: measured
    // once on its own, then as a program that has shown notes before reads the note.
    bool cold = true;
    for (auto _ : state) {
        auto document = NoteDocument::fromText(text);
        const double residentBefore = bench::settledMegabytes();
        NoteReader reader(document.get(), nullptr, nullptr, {});
        reader.setTargets(targets);
        reader.resize(700, 900);
        reader.show();
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = threadMilliseconds();
        double firstScreen = 0;
        bool painted = false;
        const double stall = longestStallUntil([&] {
            if (!painted && reader.hasReading()) {
                reader.view()->viewport()->repaint();
                firstScreen = double(timer.nsecsElapsed()) / 1e6;
                painted = true;
            }
            // Whole: every part of the note placed, each laid out in full before it came,
            // so that the scroll bar knows the note's length and every line can be scrolled to.
            return painted && reader.isWhole();
        }, spin);
        reader.view()->viewport()->repaint();
        const double whole = double(timer.nsecsElapsed()) / 1e6;
        if (std::exchange(cold, false)) {
            state.counters["cold_first_screen_ms"] = firstScreen;
            state.counters["cold_whole_ms"] = whole;
            state.SetIterationTime(whole / 1e3);
            continue;
        }
        state.counters["first_screen_ms"] = firstScreen;
        state.counters["whole_ms"] = whole;
        state.counters["window_cpu_ms"] = threadMilliseconds() - cpuBefore;
        state.counters["longest_stall_ms"] = stall;
        state.counters["parts"] = double(reader.view()->partCount());
        // What the reading holds once whole, beyond the note's own document.
        state.counters["held_mb"] = bench::settledMegabytes() - residentBefore;

        // Then the window is made narrower: the note is laid out again at the new width,
        // the old parts shown until the new ones take their place.
        timer.restart();
        reader.resize(560, 900);
        reader.view()->viewport()->repaint();
        state.counters["resize_screen_ms"] = double(timer.nsecsElapsed()) / 1e6;
        const double resizeStall = longestStallUntil([&] { return reader.isWhole(); }, spin);
        state.counters["resize_whole_ms"] = double(timer.nsecsElapsed()) / 1e6;
        state.counters["resize_stall_ms"] = std::max(resizeStall, state.counters["resize_screen_ms"].value);
        state.SetIterationTime(whole / 1e3);
    }
}

// What the whole waits for before any of it is composed: the whole note read into its
// pieces, on its own.
void ReaderRead(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const QString text = bench::mixedNote(size);
    const auto targets = std::make_shared<const WikiTargets>(
        std::vector<NotePath>{NotePath(FolderPath{}, QStringLiteral("wiki link.md"))}, std::unordered_set<ImageFile>{});
    for (auto _ : state) {
        std::optional<Reading> reading = Reading::make(text, FolderPath{}, targets.get(), TextSize::medium, NoteFont::system);
        benchmark::DoNotOptimize(reading->pieces.data());
        state.PauseTiming();
        reading.reset();
        state.ResumeTiming();
    }
}

// The mixed note of `size` read whole, with the wiki link's note among the targets.
Reading wholeReading(qsizetype size)
{
    const QString text = bench::mixedNote(size);
    const WikiTargets targets(std::vector<NotePath>{NotePath(FolderPath{}, QStringLiteral("wiki link.md"))},
                              std::unordered_set<ImageFile>{});
    return Reading::make(text, FolderPath{}, &targets, TextSize::medium, NoteFont::system);
}

// The part of the whole that only the window's thread can do, apart from the layout: the
// reading of the whole note put into one document, as the slices put it a piece at a time.
void ReaderComposed(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const Reading reading = wholeReading(size);
    const ReaderStyle style{TextSize::medium, NoteFont::system, EditorColours::from(QApplication::palette())};
    for (auto _ : state) {
        ComposedReading composed = ReaderComposer::compose(reading, style);
        benchmark::DoNotOptimize(composed.document.get());
        state.PauseTiming();
        composed = ComposedReading();
        state.ResumeTiming();
    }
}

// What Qt's text layout alone takes to lay the whole composed note out at the width the
// reader gives its document, on one thread and in one go: the layout of one document
// cannot be shared between threads, so the whole note shown in one document waits for
// at least this.
void ReaderLaidOut(benchmark::State& state, qsizetype size)
{
    readerApplication();
    const qreal width = bench::readerDocumentWidth();
    const Reading reading = wholeReading(size);
    const ReaderStyle style{TextSize::medium, NoteFont::system, EditorColours::from(QApplication::palette())};
    for (auto _ : state) {
        state.PauseTiming();
        ComposedReading composed = ReaderComposer::compose(reading, style);
        state.ResumeTiming();
        composed.document->setTextWidth(width);
        benchmark::DoNotOptimize(composed.document->documentLayout()->documentSize());
        state.PauseTiming();
        composed = ComposedReading();
        state.ResumeTiming();
    }
    state.counters["width"] = width;
}

const bool registered = [] {
    const std::pair<const char*, qsizetype> sizes[] = {
        {"1MB", 1 << 20}, {"5MB", 5 << 20}, {"12MB", 12 << 20}, {"20MB", 20 << 20}};
    for (const auto& [name, size] : sizes) {
        if (size > (1 << 20) && !bench::largeReaderNotes())
            continue;
        benchmark::RegisterBenchmark((std::string("ReaderNote/") + name + "/cmark-gfm").c_str(),
                                     [size = size](benchmark::State& s) { CmarkGfmParseAndRender(s, size); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("ReaderNote/") + name + "/read").c_str(),
                                     [size = size](benchmark::State& s) { ReaderRead(s, size); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("ReaderNote/") + name + "/composed").c_str(),
                                     [size = size](benchmark::State& s) { ReaderComposed(s, size); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("ReaderNote/") + name + "/laid-out").c_str(),
                                     [size = size](benchmark::State& s) { ReaderLaidOut(s, size); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("ReaderNote/") + name + "/pennwick").c_str(),
                                     [size = size](benchmark::State& s) { ReaderShown(s, size); })
            ->Iterations(2)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
