// Renaming a note on disk rewrites every note that links to it. Here 20,000 generated
// notes in a real temporary folder, 1,000 of which link to the renamed note; no content
// index answers, so every note is read to find them, as on Linux.
// Reference: reading those 1,000 files and replacing each atomically with the same
// bytes, the least any rewrite of them has to do.
#include "app/project-folder/DiskMoves.h"
#include "core/markdown/WikiTargets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pennwick;

namespace {

constexpr int noteCount = 20'000;
constexpr int areaCount = 50;
constexpr int linkingEvery = noteCount / 1'000;

// About 1 KB: a heading, prose with links to the notes beside it, a task list; every
// twentieth note also links to the plan, both ways.
QByteArray generatedText(int i)
{
    QByteArray text = "# Note " + QByteArray::number(i) + "\n\n";
    for (int p = 0; p < 3; ++p)
        text += "A paragraph of ordinary prose about the day's work, long enough to read like a note, "
                "pointing at [the next one](Note%20" +
                QByteArray::number(i + 1) + ".md) and at [[Note " + QByteArray::number(i + 2) + "]].\n\n";
    text += "- [ ] follow up\n- [x] done\n";
    if (i % linkingEvery == 0)
        text += "\nSee [the plan](../Projects/Plan.md) and [[Plan|the plan]].\n";
    return text;
}

struct DiskProject {
    QTemporaryDir temporary;
    std::shared_ptr<RootedFolder> folder;
    std::unique_ptr<FolderReader> reader;
    std::vector<NotePath> notes;    // every note, the plan's two names aside
    std::vector<NotePath> linking;  // the notes that link to the plan

    DiskProject()
    {
        const QString root = temporary.path();
        for (int a = 0; a < areaCount; ++a)
            QDir().mkpath(root + QStringLiteral("/Area %1").arg(a));
        QDir().mkpath(root + QStringLiteral("/Projects"));
        for (int i = 0; i < noteCount; ++i) {
            const NotePath n(FolderPath({QStringLiteral("Area %1").arg(i % areaCount)}), QStringLiteral("Note %1.md").arg(i));
            QFile file(root + u'/' + n.description());
            if (file.open(QIODevice::WriteOnly))
                file.write(generatedText(i));
            notes.push_back(n);
            if (i % linkingEvery == 0)
                linking.push_back(n);
        }
        QFile plan(root + QStringLiteral("/Projects/Plan.md"));
        if (plan.open(QIODevice::WriteOnly))
            plan.write("# Plan\n");
        folder = std::move(*RootedFolder::open(root));
        reader = std::make_unique<FolderReader>(folder);
    }
};

DiskProject& project()
{
    static DiskProject p;
    return p;
}

void perNote(benchmark::State& state, std::size_t notes)
{
    state.counters["notes"] = double(notes);
    state.counters["time/note"] =
        benchmark::Counter(double(notes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadAndReplaceTheLinkingNotesReference(benchmark::State& state)
{
    DiskProject& p = project();
    for (auto _ : state) {
        for (const NotePath& note : p.linking) {
            const RootedPath path(note.folder.components + QStringList{note.filename});
            const auto read = p.folder->read(path, 64 << 20);
            if (!read || !p.folder->replaceFile(path, read->bytes))
                state.SkipWithError("a note could not be rewritten");
        }
    }
    perNote(state, p.linking.size());
}
BENCHMARK(BM_ReadAndReplaceTheLinkingNotesReference)->Unit(benchmark::kMillisecond)->Iterations(2);

// Each round renames the plan and the next one renames it back, so every round
// rewrites the same 1,000 notes.
void BM_RenameLinkedFromAThousandOnDisk(benchmark::State& state)
{
    DiskProject& p = project();
    const FolderPath projects({QStringLiteral("Projects")});
    const NotePath names[2] = {NotePath(projects, QStringLiteral("Plan.md")), NotePath(projects, QStringLiteral("Roadmap.md"))};
    int round = 0;
    const CancelToken cancel;
    std::size_t candidates = 0;
    for (auto _ : state) {
        state.PauseTiming();  // the plan is the organizer's, made before the folder is asked
        const NotePath& from = names[round % 2];
        const NotePath& to = names[(round + 1) % 2];
        ++round;
        std::vector<NotePath> known = p.notes;
        known.push_back(from);
        const LinkRewriting::NoteSet set(known.begin(), known.end());
        const LinkRewriting links(Relocation::notes({{from, to}}), WikiTargets(known, {}), set, {}, {});
        candidates = set.size();
        const DiskWriting disk{*p.folder, *p.reader, cancel, [](std::vector<LibraryEvent>) {}};
        state.ResumeTiming();
        if (!DiskMoves(disk, {}).relocate({{ProjectItem::note(from), ProjectItem::note(to)}}, {{from, to}}, links))
            state.SkipWithError("the rename failed");
    }
    perNote(state, candidates);
}
BENCHMARK(BM_RenameLinkedFromAThousandOnDisk)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
