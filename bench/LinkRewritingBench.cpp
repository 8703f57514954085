// Renaming a note rewrites the links of every note that names it. Here a project of
// 20,000 notes (texts in memory), 1,000 of which link to the renamed note, the way the
// project folder plans it where no index answers: every note's bytes scanned for the
// moving names, then each candidate's text.
// Reference: walking the same candidates' paragraphs and copying them, the least any
// rewrite of a text has to do.
#include "core/organizing/LinkRewriting.h"
#include "core/organizing/LinkScan.h"
#include "core/text/ParagraphRange.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

using namespace pennwick;

namespace {

constexpr int noteCount = 20'000;
constexpr int folderCount = 50;
constexpr int linkingEvery = noteCount / 1'000;

NotePath generatedNote(int i)
{
    return NotePath(FolderPath({QStringLiteral("Folder %1").arg(i % folderCount)}), QStringLiteral("Note %1.md").arg(i));
}

// About 1.5 KB of a typical note: headings, prose with links to other notes, a picture,
// a fenced block; every twentieth note also links to the plan, both ways.
QString generatedText(int i)
{
    const NotePath other = generatedNote((i * 7919 + 13) % noteCount);
    QString text = QStringLiteral("---\ntags: work, notes\n---\n# Note %1\n\n").arg(i);
    for (int p = 0; p < 4; ++p) {
        text += QStringLiteral("Some prose that goes on for a while, with **strong** words and a link to "
                               "[another note](../%1/%2) as well as [[%3]] in the middle of it.\n\n")
                    .arg(other.folder.components.first(), QString(other.filename).replace(u' ', QStringLiteral("%20")),
                         other.title());
    }
    text += QStringLiteral("![diagram](Attachments/D%1.png)\n\n```swift\nlet x = [a](b) + [[c]]\n```\n").arg(i);
    if (i % linkingEvery == 0)
        text += QStringLiteral("\nSee [the plan](../Projects/Plan.md#goals \"Plan\") and [[Plan|the plan]].\n");
    text += QStringLiteral("- [ ] a task\n- [x] a done task with `code`\n");
    return text;
}

struct Project {
    std::unordered_map<NotePath, QString> texts;
    std::vector<std::pair<NotePath, QByteArray>> bytes;  // as read from disk
    WikiTargets targets;
    LinkRewriting::NoteSet notes;
    LinkRewriting::NoteSet linking;  // the notes that link to the plan
};

const Project& project()
{
    static const Project p = [] {
        Project p;
        std::vector<NotePath> notes;
        std::unordered_set<ImageFile> images;
        for (int i = 0; i < noteCount; ++i) {
            const NotePath n = generatedNote(i);
            p.texts.emplace(n, generatedText(i));
            p.bytes.emplace_back(n, generatedText(i).toUtf8());
            notes.push_back(n);
            images.insert(ImageFile(n.folder.appending(QStringLiteral("Attachments")), QStringLiteral("D%1.png").arg(i)));
            if (i % linkingEvery == 0)
                p.linking.insert(n);
        }
        const NotePath plan(FolderPath({QStringLiteral("Projects")}), QStringLiteral("Plan.md"));
        p.texts.emplace(plan, QStringLiteral("# Plan\n\n## Goals\n"));
        p.bytes.emplace_back(plan, QByteArrayLiteral("# Plan\n\n## Goals\n"));
        notes.push_back(plan);
        p.linking.insert(plan);
        p.notes = LinkRewriting::NoteSet(notes.begin(), notes.end());
        p.targets = WikiTargets(notes, images);
        return p;
    }();
    return p;
}

LinkRewriting renameRewriting()
{
    const Project& p = project();
    const NotePath plan(FolderPath({QStringLiteral("Projects")}), QStringLiteral("Plan.md"));
    const NotePath roadmap(FolderPath({QStringLiteral("Projects")}), QStringLiteral("Roadmap.md"));
    return LinkRewriting(Relocation::notes({{plan, roadmap}}), p.targets, p.notes, {}, {});
}

void perCandidate(benchmark::State& state, std::size_t candidates)
{
    state.counters["candidates"] = double(candidates);
    state.counters["time/candidate"] =
        benchmark::Counter(double(candidates), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CandidateParagraphsReference(benchmark::State& state)
{
    const Project& p = project();
    const LinkRewriting rewriting = renameRewriting();
    const std::vector<NoteMove> candidates = LinkRewriting::candidates(p.linking, rewriting);
    for (auto _ : state) {
        for (const NoteMove& move : candidates) {
            const QString& text = p.texts.at(move.from);
            QString copy;
            for (qsizetype start = 0; start < text.size();) {
                const qsizetype end = text::paragraphEnd(text, start);
                copy += QStringView(text).sliced(start, end - start);
                start = end;
            }
            benchmark::DoNotOptimize(copy);
        }
    }
    perCandidate(state, candidates.size());
}
BENCHMARK(BM_CandidateParagraphsReference)->Unit(benchmark::kMillisecond);

// The whole plan without an index: every note's bytes scanned, then every candidate's
// rewrite (on one thread; the folder scans on several).
void BM_RenameLinkedFromAThousand(benchmark::State& state)
{
    const Project& p = project();
    const LinkRewriting rewriting = renameRewriting();
    std::size_t candidateCount = 0;
    std::size_t changed = 0;
    for (auto _ : state) {
        const LinkScan scan(rewriting, {});
        LinkRewriting::NoteSet found;
        for (const auto& [note, bytes] : p.bytes)
            if (scan.mayChange(bytes))
                found.insert(note);
        const std::vector<NoteMove> candidates = LinkRewriting::candidates(found, rewriting);
        const LinkRewriting::Rewriter rewriter = rewriting.rewriter();
        changed = 0;
        for (const NoteMove& move : candidates)
            changed += rewriter.rewrite(p.texts.at(move.from), move).has_value();
        candidateCount = candidates.size();
    }
    perCandidate(state, candidateCount);
    state.counters["changed"] = double(changed);
}
BENCHMARK(BM_RenameLinkedFromAThousand)->Unit(benchmark::kMillisecond);

// One note through the plain function, which applies the move to the targets itself.
void BM_RewriteOneNoteAlone(benchmark::State& state)
{
    const Project& p = project();
    const LinkRewriting rewriting = renameRewriting();
    const NotePath linking = generatedNote(0);
    const NoteMove move{linking, linking};
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LinkRewriting::rewrite(p.texts.at(linking), move, rewriting.relocation(), rewriting.targets()));
    perCandidate(state, 1);
}
BENCHMARK(BM_RewriteOneNoteAlone)->Unit(benchmark::kMillisecond);

// When no search answers, every note is read.
void BM_RenameWithoutSearch(benchmark::State& state)
{
    const Project& p = project();
    const LinkRewriting rewriting = renameRewriting();
    std::size_t candidateCount = 0;
    for (auto _ : state) {
        const std::vector<NoteMove> candidates = LinkRewriting::candidates(std::nullopt, rewriting);
        const LinkRewriting::Rewriter rewriter = rewriting.rewriter();
        for (const NoteMove& move : candidates)
            benchmark::DoNotOptimize(rewriter.rewrite(p.texts.at(move.from), move));
        candidateCount = candidates.size();
    }
    perCandidate(state, candidateCount);
}
BENCHMARK(BM_RenameWithoutSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
