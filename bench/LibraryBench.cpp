// Saving a note reaches the window's library as one event for a path it already holds.
// Applying it must cost what the note weighs, not what the project weighs: the same save
// against 2,000 and 20,000 notes should take about the same time (within 2×), the larger
// project being the subject and the smaller the reference.
#include "app/models/browsing/Library.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace pennwick;

namespace {

NoteEntry saved(const NotePath& path, std::int64_t modified)
{
    return NoteEntry(path, Instant::fromSeconds(modified), Instant::fromSeconds(1),
                     NotePreview::text(QStringLiteral("Saved at %1").arg(modified)), NoteColor::none);
}

// Ten notes a folder, folders of a hundred under ten top folders, one picture a folder;
// the note being edited is selected in its folder.
struct Opened {
    Library library;
    NotePath edited;

    explicit Opened(int notes)
    {
        const int folderCount = notes / 10;
        QStringList top;
        std::map<int, QStringList> below;
        for (int f = 0; f < folderCount; ++f)
            below[f % 10].append(QStringLiteral("Folder %1").arg(f));
        for (int t = 0; t < 10; ++t)
            top.append(QStringLiteral("Top %1").arg(t));
        library.apply(LibraryEvent::folderRead(FolderPath::root(), FolderContents{top, {}, {}}));
        for (int t = 0; t < 10; ++t) {
            const FolderPath topFolder = FolderPath::root().appending(top[t]);
            std::vector<LibraryEvent> batch{LibraryEvent::folderRead(topFolder, FolderContents{below[t], {}, {}})};
            for (const QString& name : below[t]) {
                const FolderPath folder = topFolder.appending(name);
                FolderContents contents;
                for (int n = 0; n < 10; ++n)
                    contents.notes.push_back(saved(NotePath(folder, QStringLiteral("Note %1.md").arg(n)), 100 + n));
                contents.images.push_back(ImageFile(folder, QStringLiteral("picture.png")));
                edited = contents.notes.front().path;
                batch.push_back(LibraryEvent::folderRead(folder, std::move(contents)));
            }
            library.apply(LibraryEvent::batch(std::move(batch)));
        }
        library.apply(LibraryEvent::loaded());
        library.select(Selection(FolderSelection::folder(edited.folder), {edited}));
    }
};

Opened& opened(int notes)
{
    static std::map<int, std::unique_ptr<Opened>> cache;
    auto& slot = cache[notes];
    if (!slot)
        slot = std::make_unique<Opened>(notes);
    return *slot;
}

void BM_LibrarySavedNote(benchmark::State& state)
{
    Opened& o = opened(int(state.range(0)));
    if (o.library.state().notes().size() != std::size_t(state.range(0)))
        state.SkipWithError("the project was not read whole");
    // Two saves in turn, so that every event changes the note.
    const LibraryEvent saves[2] = {LibraryEvent::noteRead(saved(o.edited, 5000)),
                                   LibraryEvent::noteRead(saved(o.edited, 5001))};
    std::size_t i = 0;
    for (auto _ : state)
        o.library.apply(saves[i++ % 2]);
}
BENCHMARK(BM_LibrarySavedNote)->Arg(2000)->Arg(20000);

}  // namespace
