// Opening a project as the user waits for it: from opening the folder until the window's
// library has applied the folder's last batch and the note list (showing All Notes, the
// board made and hidden beside it, the folder sidebar shown) has painted the final listing. Beside it, in the same
// run, the least any first read does: one stat of every entry and the first 4,096 bytes
// of every note, on one thread. Generated multilingual projects of 2,000 notes (and with
// PENNWICK_BENCH_LARGE=1, 20,000, 50,000 and 200,000 in 20,000 folders), ten notes to a
// folder, and a flat folder of 20,000 notes (and 100,000). Counters: when the first rows were painted (the mean of the iterations),
// the longest stall of the GUI thread, the notes listed, the resident memory settled after
// the open and at its peak, and the heap in use once settled.
// The "Empty" run opens an empty project: the memory every open starts from.
// With PENNWICK_BENCH_EXIT_SETTLED set, the process ends right after its first settled
// figures, nothing torn down: a heap profiler then reports all that the open project holds
// as never freed, by where it was made (scripts/library-memory.sh).
#include "bench/BenchProject.h"

#include "app/models/commands/CommandRegistry.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/WriteCheck.h"
#include "app/views/organizer-views/FolderSidebar.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace pennwick;
using namespace pennwick::bench;

namespace {

struct Shape {
    int notes;
    bool flat;
};

const QString& projectOf(const Shape& shape)
{
    static QTemporaryDir empty;
    static const QString emptyRoot = [] {
        const QString root = empty.path() + QStringLiteral("/Empty");
        QDir().mkpath(root);
        return root;
    }();
    return shape.notes == 0 ? emptyRoot : generatedProject(shape.notes, shape.flat);
}

void BM_ProjectOpenFloor(benchmark::State& state, Shape shape)
{
    const QByteArray root = QFile::encodeName(projectOf(shape));
    for (auto _ : state)
        benchmark::DoNotOptimize(readEveryNoteOnce(root));
}

// The list and the board with the sidebar beside them, which follows the folders and
// their counts as the notes come in.
struct OpenWindow : ProjectWindow {
    Project project;
    OpenNote openNote;
    FolderWrites writes;
    WriteCheck check{project, library, writes};
    Organizer organizer{project, library, openNote, writes, preferences, search, check};
    CommandRegistry commands;
    FolderSidebar sidebar{OrganizeContext{organizer, library, project, check, commands}, search};

    OpenWindow()
    {
        sidebar.resize(220, 900);
        sidebar.show();
        QApplication::processEvents();
    }
};

void BM_ProjectOpenOnScreen(benchmark::State& state, Shape shape)
{
    widgetApplication();
    const QString& root = projectOf(shape);
    OpenWindow window;
    resetPeak();
    double firstRows = 0;  // summed over the iterations
    double stall = 0;
    double settled = 0;
    double heap = 0;
    std::size_t listed = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        PaintClock paints(window.list);
        Heartbeat beat;
        clock.start();
        beat.start();
        paints.start(&clock, [&] { return window.shown.rows().size() > 0; });
        // Opened off the GUI thread, as the window opens a project.
        auto folder = awaited(ProjectFolder::open(root));
        if (!folder)
            std::abort();
        window.library.begin(*folder);
        window.library.select(Selection(FolderSelection::allNotes()));
        // The list is complete once the library is ready and the list shows every note.
        while (window.library.phase() != LibraryState::Phase::ready()
               || window.shown.rows().size() != window.library.state().notes().size())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The window paints the final listing at its next turn; only when that turn paints
        // nothing is the list painted here, so that the listing is on screen once.
        const int paintsWhenReady = paints.paints();
        QCoreApplication::processEvents();
        if (paints.paints() == paintsWhenReady)
            window.list.viewport()->repaint();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        stall = std::max(stall, beat.stop());
        firstRows += paints.firstWantedMs().value_or(elapsed);
        listed = window.shown.rows().size();
        state.PauseTiming();
        settled = settledMegabytes();
        heap = heapMegabytes();
        if (std::getenv("PENNWICK_BENCH_EXIT_SETTLED")) {
            std::fprintf(stderr, "settled: rss %.1f MB, heap %.1f MB\n", settled, heap);
            std::_Exit(0);
        }
        window.library.begin(nullptr);
        (*folder)->close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // Of every iteration, as the open's own time is: the last alone swung with the noise.
    state.counters["first_rows_ms"] = state.iterations() > 0 ? firstRows / double(state.iterations()) : 0;
    state.counters["gui_stall_ms"] = stall;
    state.counters["listed"] = double(listed);
    state.counters["rss_mb"] = settled;
    state.counters["heap_mb"] = heap;
    state.counters["peak_mb"] = peakMegabytes();
}

// The floor runs first, so both warm figures find the tree in the cache.
[[maybe_unused]] const int registered = [] {
    std::vector<std::pair<std::string, Shape>> shapes{{"Empty", {0, false}}, {"2k", {2000, false}}};
    if (large()) {
        shapes.push_back({"20k", {20000, false}});
        shapes.push_back({"50k", {50000, false}});
        shapes.push_back({"200k", {200000, false}});
    }
    shapes.push_back({"Flat20k", {20000, true}});
    if (large())
        shapes.push_back({"Flat100k", {100000, true}});
    for (const auto& [name, shape] : shapes) {
        const Shape s = shape;
        benchmark::RegisterBenchmark(("ProjectOpen/Floor/" + name).c_str(),
                                     [s](benchmark::State& st) { BM_ProjectOpenFloor(st, s); })
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("ProjectOpen/OnScreen/" + name).c_str(),
                                     [s](benchmark::State& st) { BM_ProjectOpenOnScreen(st, s); })
            ->Unit(benchmark::kMillisecond)->UseManualTime()->MeasureProcessCPUTime()->Iterations(s.notes >= 100000 ? 3 : s.notes >= 20000 ? 5 : 10);
    }
    return 0;
}();

}  // namespace
