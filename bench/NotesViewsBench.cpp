// The note list and the board over 20,000 notes (the board also over 5,000), each beside
// the same view over an empty folder in the same run: the first show, scrolling a page,
// changing the selection, taking in one changed note, and a new sort (the listing made
// anew). As in the window, the other view is made over the same listing and hidden.
// Every action ends with the view painted, in a process that has drawn such a view before.
// Counters are milliseconds per action, the median and the 95th percentile, and the
// megabytes of heap in use after them.

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/tests/NotesWorld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace {

QApplication& application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "pennwick_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

std::vector<NoteEntry> notes(int count)
{
    std::vector<NoteEntry> all;
    all.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        all.push_back(NotesWorld::entry({}, QStringLiteral("Note %1.md").arg(i), i % 5000,
                                        QStringLiteral("Some words of note %1, ").repeated(1 + i % 9).arg(i),
                                        NoteColors::allCases()[std::size_t(i % 8)]));
    return all;
}

enum class Action { firstShow, scrollPage, select, oneNoteChanged, sortChanged, nameSortChanged };

// Times `act` on each iteration; the view is painted before the clock stops.
void measure(benchmark::State& state, const std::function<void(int)>& act)
{
    std::vector<double> ms;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        act(round++);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1000);
        ms.push_back(elapsed);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
}

// Newest first and oldest first in turn (or by name, A to Z and Z to A).
NoteSort sortOf(int round, NoteSort::Key key = NoteSort::Key::dateEdited)
{
    return {key, round % 2 == 0 ? NoteSort::Direction::ascending : NoteSort::Direction::descending};
}

NoteEntry changed(const NoteEntry& entry, int round)
{
    NoteEntry next = entry;
    next.preview = NotePreview::text(QStringLiteral("Edited %1").arg(round));
    return next;
}

// What differs between the list and the board: how a view is made over the world and
// how a note is chosen in it.
struct Subject {
    std::function<std::unique_ptr<QAbstractScrollArea>()> make;
    std::function<void(const NotePath&)> choose;
};

// Shows a view: sized, shown and painted once.
std::unique_ptr<QAbstractScrollArea> shownView(const Subject& subject)
{
    std::unique_ptr<QAbstractScrollArea> view = subject.make();
    view->show();
    QApplication::processEvents();
    view->viewport()->repaint();
    return view;
}

void scrollPage(QAbstractScrollArea& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
    view.viewport()->repaint();
}

// The first pages a process draws grow its heap and Qt's glyph caches; that is paid once
// per process, not per view. A first view over the same notes is shown, scrolled and
// thrown away with the pictures it left, so that the timed view starts with its own
// caches empty in a process that has drawn before.
void warmProcess(const Subject& subject)
{
    std::unique_ptr<QAbstractScrollArea> view = shownView(subject);
    for (int page = 0; page < 5; ++page)
        scrollPage(*view);
    view.reset();
    QPixmapCache::clear();
}

void viewBench(benchmark::State& state, Action action, NotesWorld& world, const Subject& subject)
{
    warmProcess(subject);
    std::unique_ptr<QAbstractScrollArea> view;
    if (action != Action::firstShow)
        view = shownView(subject);
    const ListedNotes& listed = world.shown->listing().notes;
    measure(state, [&](int round) {
        switch (action) {
        case Action::firstShow:
            view = shownView(subject);
            return;
        case Action::scrollPage:
            scrollPage(*view);
            return;
        case Action::select:
            if (!listed.empty())
                subject.choose(listed[std::size_t(round) % std::min<std::size_t>(listed.size(), 20)].path);
            break;
        case Action::oneNoteChanged:
            if (!listed.empty())
                world.library.apply(LibraryEvent::noteRead(changed(listed[3 % listed.size()], round)));
            else
                world.library.apply(LibraryEvent::noteGone(NotePath(FolderPath::root(), QStringLiteral("None.md"))));
            break;
        case Action::sortChanged:
            world.preferences.setNoteSort(sortOf(round));
            break;
        case Action::nameSortChanged:
            world.preferences.setNoteSort(sortOf(round, NoteSort::Key::name));
            break;
        }
        QApplication::processEvents();
        view->viewport()->repaint();
    });
    // What the views and the listing hold after the actions, sort keys included.
    const struct mallinfo2 heap = ::mallinfo2();
    state.counters["heap_mb"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void listBench(benchmark::State& state, Action action)
{
    application();
    NotesWorld world(notes(int(state.range(0))));
    NoteListChoice choice(*world.shown, world.actions);
    NoteBoardModel hiddenModel(*world.shown, world.actions);
    NoteBoard hidden(hiddenModel);
    hidden.resize(1000, 900);
    const Subject subject{[&] {
                              auto list = std::make_unique<NoteList>(*world.shown, choice);
                              list->resize(320, 900);
                              return std::unique_ptr<QAbstractScrollArea>(std::move(list));
                          },
                          [&](const NotePath& note) {
                              world.library.select(Selection(FolderSelection::folder(FolderPath::root()), {note}));
                          }};
    viewBench(state, action, world, subject);
}

void boardBench(benchmark::State& state, Action action)
{
    application();
    NotesWorld world(notes(int(state.range(0))));
    NoteBoardModel model(*world.shown, world.actions);
    NoteListChoice choice(*world.shown, world.actions);
    NoteList hidden(*world.shown, choice);
    hidden.resize(320, 900);
    const Subject subject{[&] {
                              auto board = std::make_unique<NoteBoard>(model);
                              board->resize(1000, 900);
                              return std::unique_ptr<QAbstractScrollArea>(std::move(board));
                          },
                          [&](const NotePath& note) { model.chooseCard(note, std::nullopt); }};
    viewBench(state, action, world, subject);
}

void registerAll()
{
    const std::pair<const char*, Action> actions[] = {{"FirstShow", Action::firstShow},
                                                      {"ScrollPage", Action::scrollPage},
                                                      {"Select", Action::select},
                                                      {"OneNoteChanged", Action::oneNoteChanged},
                                                      {"SortChanged", Action::sortChanged},
                                                      {"NameSortChanged", Action::nameSortChanged}};
    for (const auto& [name, action] : actions) {
        const Action a = action;
        benchmark::RegisterBenchmark((std::string("NoteList/") + name).c_str(),
                                     [a](benchmark::State& s) { listBench(s, a); })
            ->Arg(0)->Arg(20000)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("NoteBoard/") + name).c_str(),
                                     [a](benchmark::State& s) { boardBench(s, a); })
            ->Arg(0)->Arg(5000)->Arg(20000)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
    }
}

const bool registered = (registerAll(), true);

}  // namespace
