// The library rebuilds the wiki targets whenever note paths or images change, and every
// styled line and reading view resolves links against them.
#include "core/markdown/NamedPaths.h"
#include "core/markdown/WikiTargets.h"

#include "core/text/Hashing.h"
#include "core/text/Text.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>

using namespace pennwick;

namespace {

// Made input for the timings: note paths, image files and the texts of links to look up among
// them.
struct Project {
    std::vector<NotePath> notes;
    std::unordered_set<ImageFile> images;
    std::vector<QString> targets;
};

const Project& project()
{
    // Built once, at the first call. The benchmarks call project() before their loops, so making
    // the data is not timed, and the fixed seed gives the same targets in each run.
    static const Project p = [] {
        Project r;
        std::mt19937 random(7);
        for (int i = 0; i < 20000; ++i) {
            const FolderPath folder({QStringLiteral("Area %1").arg(i % 40), QStringLiteral("Topic %1").arg(i % 500)});
            r.notes.emplace_back(folder, QStringLiteral("Note %1.md").arg(i % 7000));
        }
        for (int i = 0; i < 5000; ++i)
            r.images.emplace(FolderPath({QStringLiteral("Area %1").arg(i % 40), QStringLiteral("Attachments")}),
                             QStringLiteral("IMG-%1.png").arg(i));
        // One target in four names an image, the rest name notes in lower case. Both draws go past
        // what exists: images end at 4999 of 6000 numbers, notes at 6999 of 8000, so some links
        // find nothing.
        for (int i = 0; i < 10000; ++i)
            r.targets.push_back(i % 4 == 0 ? QStringLiteral("IMG-%1.png").arg(random() % 6000)
                                           : QStringLiteral("note %1").arg(random() % 8000));
        return r;
    }();
    return p;
}

void BM_WikiTargetsBuild20kNotes5kImages(benchmark::State& state)
{
    const Project& p = project();
    // The targets are also destroyed within the iteration, so the time covers building and freeing
    // them.
    for (auto _ : state)
        benchmark::DoNotOptimize(WikiTargets(p.notes, p.images));
}
BENCHMARK(BM_WikiTargetsBuild20kNotes5kImages)->Unit(benchmark::kMillisecond);

void BM_WikiTargetsResolve10kLinks(benchmark::State& state)
{
    const Project& p = project();
    const WikiTargets targets(p.notes, p.images);
    // Notes 3, 1003, 2003 and so on lie in this folder, since 40 and 500 both divide 1000.
    const FolderPath from({QStringLiteral("Area 3"), QStringLiteral("Topic 3")});
    const QString open = QStringLiteral("[[");
    const QString close = QStringLiteral("]]");
    for (auto _ : state) {
        int resolved = 0;
        for (const QString& target : p.targets) {
            const QString line = open + target + close;
            const auto link = WikiLink::parse(line, 0, line.size());
            resolved += targets.destination(*link, line, from).size() > 0;
        }
        benchmark::DoNotOptimize(resolved);
    }
    // The links of all iterations over the time, inverted: an iteration of 20 ms over 10,000 links
    // comes to 2 us each.
    state.counters["per link (us)"] =
        benchmark::Counter(double(p.targets.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_WikiTargetsResolve10kLinks)->Unit(benchmark::kMillisecond);

// The heap the targets of 200,000 notes hold beside the entries they share with the
// library, against the same paths held under a copy of each folded name.
double heapMegabytes()
{
    // uordblks counts bytes in use within the arenas, hblkhd those in blocks mapped on their own,
    // as large ones are; the sum needs both. The function of the same name hides the type, hence
    // the word struct.
    const struct mallinfo2 info = ::mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The library's entries of its notes, which the targets hold.
const std::vector<SharedEntry>& libraryEntries()
{
    static const std::vector<SharedEntry> entries = [] {
        std::vector<SharedEntry> made;
        for (int i = 0; i < 200'000; i += 10) {
            // Ten notes share each folder: note 12,345 is made with i = 12,340 and goes to Bereich
            // 24, Thema 34.
            const FolderPath folder({QStringLiteral("Bereich %1").arg(i / 500), QStringLiteral("Thema %1").arg((i / 10) % 50)});
            for (int k = i; k < i + 10; ++k)
                made.emplace_back(NoteEntry(NotePath(folder, QStringLiteral("Notiz %1 – ノート.md").arg(k)), Instant{},
                                            std::nullopt, NotePreview::text({}), NoteColor::none));
        }
        return made;
    }();
    return entries;
}

template <typename Held>
void heldBeside(benchmark::State& state, const Held& make)
{
    // Fetched before the first reading, since the entries are made at the first call and their
    // heap would otherwise count as the targets'.
    const std::vector<SharedEntry>& entries = libraryEntries();
    double megabytes = 0;
    for (auto _ : state) {
        const double before = heapMegabytes();
        const auto held = make(entries);
        // Read while `held` is still alive; it is freed when the iteration ends.
        megabytes = heapMegabytes() - before;
        benchmark::DoNotOptimize(held);
    }
    state.counters["MB"] = megabytes;
}

void BM_WikiTargetsHeld200kNotes(benchmark::State& state)
{
    heldBeside(state, [](const std::vector<SharedEntry>& entries) {
        WikiTargets targets;
        for (const SharedEntry& entry : entries)
            targets.addNote(entry);
        return targets;
    });
}
BENCHMARK(BM_WikiTargetsHeld200kNotes)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WikiTargetsHeld200kNotesReferenceFoldedNameCopies(benchmark::State& state)
{
    heldBeside(state, [](const std::vector<SharedEntry>& entries) {
        // Notes whose titles fold alike share one key here.
        std::unordered_map<QString, NamedPaths<NotePath>, KeptHash<QString>> byName;
        for (const SharedEntry& entry : entries)
            byName[text::foldCaseDiacriticsWidth(entry->path.title())].push_back(entry->path);
        return byName;
    });
}
BENCHMARK(BM_WikiTargetsHeld200kNotesReferenceFoldedNameCopies)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
