// Searching a project as the user waits for it: from the port's search being asked (after
// the field's pause for typing) until the list shows every hit, through the window's models
// and the folder's search path, in a project already open. Reference in the same run:
// `grep -rli` of the word over the same tree, one process. Both report wall and CPU time
// per search; the subject also the longest stall of the GUI thread. Generated multilingual
// projects of 2,000 notes (and with PENNWICK_BENCH_LARGE=1, 20,000), ten to a folder; a
// word no note holds, so that every note is read to its end, and one most notes hold.
#include "bench/BenchProject.h"

#include "app/models/project-folder/ProjectFolder.h"
#include "app/models/project-models/SearchedNotes.h"

#include <QProcess>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <optional>

using namespace pennwick;
using namespace pennwick::bench;

namespace {

const QString words[] = {QStringLiteral("zebra"), QStringLiteral("stra\u00dfe")};

double processCpuMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double childrenCpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    const auto ms = [](const timeval& v) { return double(v.tv_sec) * 1e3 + double(v.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

void BM_SearchGrepReference(benchmark::State& state)
{
    const QString& root = generatedProject(int(state.range(0)));
    const QString& word = words[state.range(1)];
    double cpu = 0;
    QByteArray found;
    for (auto _ : state) {
        const double before = childrenCpuMs();
        QProcess grep;
        grep.setWorkingDirectory(root);
        grep.start(QStringLiteral("grep"), {QStringLiteral("-rli"), QStringLiteral("--"), word, QStringLiteral(".")});
        grep.waitForFinished(-1);
        found = grep.readAllStandardOutput();
        cpu += childrenCpuMs() - before;
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["found"] = double(found.count('\n'));
}

void BM_SearchOnScreen(benchmark::State& state)
{
    widgetApplication();
    const QString& root = generatedProject(int(state.range(0)));
    ProjectWindow window;
    auto folder = awaited(ProjectFolder::open(root));
    if (!folder)
        std::abort();
    window.library.begin(*folder);
    while (window.library.phase() != LibraryState::Phase::ready())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    double cpu = 0;
    double stall = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        Heartbeat beat;
        const double cpuBefore = processCpuMs();
        clock.start();
        beat.start();
        // What the window does once the typing has paused.
        window.search.setText(words[state.range(1)]);
        window.library.select(Selection::afterSearch(true, window.library.selection()));
        const SearchQuery query = window.search.state().query;
        SearchedProject project = SearchedProject::of(window.library.state(), window.preferences.values().noteSort,
                                                      window.library.revision());
        std::unordered_set<NotePath> paths = awaited(searchedNotes(project.notes));
        SearchHits hits = awaited((*folder)->search(query, std::move(paths), CancelToken()));
        found = hits.notes.size();
        std::shared_ptr<const SearchTextMatches> texts = awaited(textMatches(std::move(project), query, hits.notes));
        window.search.recordOpenNote(std::move(hits), std::nullopt, std::move(texts));
        // Until the list holds every hit.
        QCoreApplication::processEvents();
        while (window.shown.rowsToCome())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        window.list.viewport()->repaint();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        cpu += processCpuMs() - cpuBefore;
        stall = std::max(stall, beat.stop());
        state.PauseTiming();
        window.search.setText(QString());
        window.library.select(Selection::afterSearch(false, window.library.selection()));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    window.library.begin(nullptr);
    (*folder)->close();
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["gui_stall_ms"] = stall;
    state.counters["found"] = double(found);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"notes", "word"})->Args({2000, 0})->Args({2000, 1});
    if (large())
        b->Args({20000, 0})->Args({20000, 1});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_SearchGrepReference)->Apply(sizes)->UseRealTime();
BENCHMARK(BM_SearchOnScreen)->Apply(sizes)->UseManualTime()->Iterations(10);
