// The reading view against the reading blocks it is made from, over the same 1 MB note in
// the same run: building the blocks alone, then making the reading, composing it and
// showing its first screen.

#include "app/note-reader/ReaderComposer.h"
#include "app/note-reader/ReaderView.h"
#include "bench/MixedNote.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace pennwick;

namespace {

QApplication& readerApplication()
{
    static int argc = 1;
    static char name[] = "pennwick_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *app;
    static auto* app = new QApplication(argc, argv);
    return *app;
}

const QString& oneMegabyteNote()
{
    static const QString text = bench::mixedNote(1'000'000);
    return text;
}

void ReadingBlocksAlone(benchmark::State& state)
{
    readerApplication();
    oneMegabyteNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownBlock::blocks(oneMegabyteNote(), FolderPath{}, nullptr));
}
BENCHMARK(ReadingBlocksAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReaderComposedAndShown(benchmark::State& state)
{
    readerApplication();
    oneMegabyteNote();
    ReaderView view;
    view.resize(700, 900);
    view.show();
    ReaderStyle style;
    style.colours = EditorColours::from(view.palette());
    for (auto _ : state) {
        const Reading reading = Reading::make(oneMegabyteNote(), FolderPath{}, nullptr, style.size, style.face);
        // What the reader shows first; the rest follows while the user reads.
        view.showReading(ReaderComposer::compose(reading, style, ReaderComposer::headPieces), style);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(ReaderComposedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReaderWholeComposedAndShown(benchmark::State& state)
{
    readerApplication();
    oneMegabyteNote();
    ReaderView view;
    view.resize(700, 900);
    view.show();
    ReaderStyle style;
    style.colours = EditorColours::from(view.palette());
    for (auto _ : state) {
        const Reading reading = Reading::make(oneMegabyteNote(), FolderPath{}, nullptr, style.size, style.face);
        view.showReading(ReaderComposer::compose(reading, style), style);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(ReaderWholeComposedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

