// The library state takes every change of the project as an event, and the same change
// usually twice. A single event must cost in proportion to what it touches, not to the
// size of the project: the single-note events below run against projects of 2,000 and
// 20,000 notes (200 and 2,000 folders) and should take about the same time in both,
// far below the first full read of the large project. Reference: one look-up of a note
// in a table of the project's size, the least any event does.
#include "core/project-model/FolderOverview.h"
#include "core/project-model/LibraryState.h"
#include "core/project-model/NoteSort.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

using namespace pennwick;

namespace {

const QString locale = QStringLiteral("en_US");

NoteEntry entry(const FolderPath& folder, const QString& name, std::int64_t modified)
{
    return NoteEntry(NotePath(folder, name), Instant::fromSeconds(modified), std::nullopt,
                     NotePreview::text(QStringLiteral("A line of text from ") + name), NoteColor::none);
}

// A tree of ten notes a folder: 10 top folders, each with 9 below them, each of those
// with more below, until there are notes / 10 folders. Every tenth folder also holds an
// "Attachments" folder with two images.
struct Project {
    std::vector<LibraryEvent> firstRead;  // paced batches of folder listings, then loaded
    std::vector<FolderPath> folders;
    std::vector<NotePath> notes;
    FolderPath attachments;

    explicit Project(int noteCount)
    {
        const int folderCount = noteCount / 10;
        std::vector<FolderPath> queue{FolderPath::root()};
        std::map<int, std::vector<QString>> childNames;
        // Breadth first: each folder takes up to 9 children until the count is reached.
        int made = 0;
        for (std::size_t i = 0; i < queue.size() && made < folderCount; ++i)
            for (int c = 1; c <= (i == 0 ? 10 : 9) && made < folderCount; ++c, ++made) {
                const QString name = QStringLiteral("Folder %1").arg(c);
                childNames[static_cast<int>(i)].push_back(name);
                queue.push_back(queue[i].appending(name));
            }
        folders.assign(queue.begin() + 1, queue.end());

        std::vector<LibraryEvent> pending;
        for (std::size_t i = 0; i < queue.size(); ++i) {
            FolderContents contents;
            for (const QString& name : childNames[static_cast<int>(i)])
                contents.folders.append(name);
            if (i > 0) {
                for (int n = 0; n < 10; ++n) {
                    contents.notes.push_back(entry(queue[i], QStringLiteral("Note %1.md").arg(n), 1000 + n));
                    notes.push_back(contents.notes.back().path);
                }
            }
            const bool withAttachments = i > 0 && i % 10 == 0;
            if (withAttachments)
                contents.folders.append(QStringLiteral("Attachments"));
            pending.push_back(LibraryEvent::folderRead(queue[i], std::move(contents)));
            if (withAttachments) {
                const FolderPath images = queue[i].appending(QStringLiteral("Attachments"));
                attachments = images;
                pending.push_back(LibraryEvent::folderRead(
                    images, FolderContents{{},
                                           {},
                                           {ImageFile(images, QStringLiteral("A.png")),
                                            ImageFile(images, QStringLiteral("B.png"))}}));
            }
            if (pending.size() >= 100) {
                firstRead.push_back(LibraryEvent::batch(std::move(pending)));
                pending.clear();
            }
        }
        pending.push_back(LibraryEvent::loaded());
        firstRead.push_back(LibraryEvent::batch(std::move(pending)));
    }

    LibraryState read() const
    {
        LibraryState state = LibraryState::initial(locale);
        for (const LibraryEvent& e : firstRead)
            state.apply(e);
        return state;
    }
};

// Built once per size: the generated project and the state after its first read.
struct Loaded {
    Project project;
    LibraryState state;
    explicit Loaded(int notes) : project(notes), state(project.read()) {}
};

Loaded& loaded(int notes)
{
    static std::map<int, std::unique_ptr<Loaded>> cache;
    auto& slot = cache[notes];
    if (!slot)
        slot = std::make_unique<Loaded>(notes);
    return *slot;
}

void BM_FirstFullRead(benchmark::State& state)
{
    const Project& project = loaded(static_cast<int>(state.range(0))).project;
    for (auto _ : state) {
        LibraryState library = project.read();
        benchmark::DoNotOptimize(library);
    }
    state.counters["folders"] = static_cast<double>(project.folders.size());
}
BENCHMARK(BM_FirstFullRead)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReferenceNoteLookup(benchmark::State& state)
{
    const Loaded& l = loaded(static_cast<int>(state.range(0)));
    const NotePath& path = l.project.notes[l.project.notes.size() / 2];
    for (auto _ : state)
        benchmark::DoNotOptimize(l.state.notes().find(path));
}
BENCHMARK(BM_ReferenceNoteLookup)->Arg(2000)->Arg(20000);

// Two events that undo each other, so that every iteration changes the state.
using Pair = std::array<LibraryEvent, 2>;

// A note saved with a new date, and saved again.
Pair noteSaved(const Loaded& l)
{
    const NotePath& path = l.project.notes[l.project.notes.size() / 2];
    return {LibraryEvent::noteRead(entry(path.folder, path.filename, 5000)),
            LibraryEvent::noteRead(entry(path.folder, path.filename, 5001))};
}

// A new note in a deep folder, then deleted.
Pair noteCreated(const Loaded& l)
{
    const FolderPath& folder = l.project.folders.back();
    return {LibraryEvent::noteRead(entry(folder, QStringLiteral("New.md"), 6000)),
            LibraryEvent::noteGone(NotePath(folder, QStringLiteral("New.md")))};
}

// A note moved to another folder as the write reports it, one batch of two, and back.
Pair noteMoved(const Loaded& l)
{
    const NotePath& from = l.project.notes.front();
    const NotePath to(l.project.folders.back(), QStringLiteral("Moved.md"));
    return {LibraryEvent::batch({LibraryEvent::noteGone(from), LibraryEvent::noteRead(entry(to.folder, to.filename, 1000))}),
            LibraryEvent::batch({LibraryEvent::noteGone(to), LibraryEvent::noteRead(entry(from.folder, from.filename, 1000))})};
}

// The first note of an "Attachments" folder shows it in the tree, and its deletion hides
// it: the tree is rebuilt from that folder up to the root.
Pair attachmentsShown(const Loaded& l)
{
    const FolderPath& folder = l.project.attachments;
    return {LibraryEvent::noteRead(entry(folder, QStringLiteral("Shown.md"), 7000)),
            LibraryEvent::noteGone(NotePath(folder, QStringLiteral("Shown.md")))};
}

// A new folder beside the top folders, read with one note, then gone: the tree changes
// at the root, where the most siblings are.
Pair folderMade(const Loaded&)
{
    const FolderPath folder = FolderPath::root().appending(QStringLiteral("Folder 55"));
    return {LibraryEvent::folderRead(folder, FolderContents{{}, {entry(folder, QStringLiteral("n.md"), 1)}, {}}),
            LibraryEvent::folderGone(folder)};
}

// One change a iteration, as the library gets it: the event, then the file-system
// event's copy of it, which changes nothing. With `overview`, the library's rebuild of
// the sidebar after the change as well; a save shares the note counts of the previous
// overview, a new or deleted note counts them again.
void BM_Change(benchmark::State& state, Pair (*workload)(const Loaded&), bool overview)
{
    Loaded& l = loaded(static_cast<int>(state.range(0)));
    const Pair events = workload(l);
    FolderOverview shown = FolderOverview::from(l.state);
    std::size_t i = 0;
    for (auto _ : state) {
        const LibraryEvent& event = events[i++ % 2];
        benchmark::DoNotOptimize(l.state.apply(event));
        benchmark::DoNotOptimize(l.state.apply(event));
        if (overview) {
            FolderOverview next = FolderOverview::from(l.state);
            benchmark::DoNotOptimize(next == shown);
            shown = std::move(next);
        }
    }
}
BENCHMARK_CAPTURE(BM_Change, noteSaved, noteSaved, false)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, noteCreated, noteCreated, false)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, noteMoved, noteMoved, false)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, attachmentsShown, attachmentsShown, false)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, folderMade, folderMade, false)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, noteSavedWithOverview, noteSaved, true)->Arg(2000)->Arg(20000);
BENCHMARK_CAPTURE(BM_Change, noteCreatedWithOverview, noteCreated, true)->Arg(2000)->Arg(20000);

void BM_FolderNotesSorted(benchmark::State& state)
{
    const Loaded& l = loaded(static_cast<int>(state.range(0)));
    const FolderSelection folder = FolderSelection::folder(l.project.folders.back());
    for (auto _ : state)
        benchmark::DoNotOptimize(l.state.notes(folder, NoteSort::standard()));
}
BENCHMARK(BM_FolderNotesSorted)->Arg(2000)->Arg(20000);

}  // namespace
