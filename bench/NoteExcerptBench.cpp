// The excerpt runs for every note each time the project folder reads it. Reference: the
// same text split into lines, the least any excerpt has to do.
#include "core/project-model/FolderReading.h"
#include "core/project-model/NoteExcerpt.h"
#include "core/project-model/NoteSort.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <functional>

using namespace pennwick;

namespace {

// About 4096 bytes of a typical note: a title, prose with inline markup, a list.
QString typicalNote()
{
    QString text = QStringLiteral("# Weekly review\n\n");
    while (text.size() < 4000)
        text += QStringLiteral("- [x] Read **the draft** of [the plan](notes/plan.md) and `fix` the _typos_ "
                               "\u2014 caf\u00e9\nSome plain prose that goes on for a while, as notes do.\n\n");
    return text;
}

// A prefix that keeps no line, so all of it is read.
QString markupOnlyNote()
{
    QString text;
    while (text.size() < 4000)
        text += QStringLiteral("---\n| --- | :-: |\n```\n");
    return text;
}

void BM_SplitLinesReference(benchmark::State& state)
{
    const QString text = markupOnlyNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(text.split(u'\n'));
}
BENCHMARK(BM_SplitLinesReference);

void BM_ExcerptTypical(benchmark::State& state)
{
    const QString text = typicalNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteExcerpt::fromText(text, u"Weekly review"));
}
BENCHMARK(BM_ExcerptTypical);

// What the folder's reading makes of each note's first 4,096 bytes: checked as UTF-8, and
// the excerpt of their text. Compare with the excerpt of the text already decoded.
void BM_PreviewOfPrefix(benchmark::State& state)
{
    const QByteArray bytes = typicalNote().toUtf8().first(NotePrefix::length);
    for (auto _ : state)
        benchmark::DoNotOptimize(NotePrefix::preview(CloudCopy::local, bytes, u"Weekly review"));
}
BENCHMARK(BM_PreviewOfPrefix);

// The same of a note written in Russian or Greek, whose letters are all outside ASCII.
QString cyrillicNote()
{
    QString text = QStringLiteral("# \u041f\u043b\u0430\u043d\n\n");
    while (text.size() < 4000)
        text += QStringLiteral("- \u041f\u0440\u043e\u0447\u0438\u0442\u0430\u0442\u044c **\u0447\u0435\u0440\u043d\u043e\u0432\u0438\u043a** "
                               "\u0438 \u03b4\u03ad\u03bb\u03c4\u03b1 \u2014 \u041c\u043e\u0441\u043a\u0432\u0430\n"
                               "\u0415\u0449\u0451 \u043d\u0435\u043c\u043d\u043e\u0433\u043e \u0442\u0435\u043a\u0441\u0442\u0430.\n\n");
    return text;
}

void BM_PreviewOfCyrillicPrefix(benchmark::State& state)
{
    QByteArray bytes = cyrillicNote().toUtf8().first(NotePrefix::length);
    for (auto _ : state)
        benchmark::DoNotOptimize(NotePrefix::preview(CloudCopy::local, bytes, u"\u041f\u043b\u0430\u043d"));
}
BENCHMARK(BM_PreviewOfCyrillicPrefix);

void BM_ExcerptMarkupOnly(benchmark::State& state)
{
    const QString text = markupOnlyNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteExcerpt::fromText(text, u"x"));
}
BENCHMARK(BM_ExcerptMarkupOnly);

// One line of unclosed brackets and lone backticks: must stay close to linear.
void BM_ExcerptBracketLine(benchmark::State& state)
{
    const QString text = QString(2000, u'[') + QString(2000, u'`');
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteExcerpt::cleanLine(text));
}
BENCHMARK(BM_ExcerptBracketLine);

std::vector<NoteEntry> manyNotes()
{
    std::vector<NoteEntry> notes;
    for (int i = 0; i < 2000; ++i)
        notes.emplace_back(NotePath(FolderPath({QStringLiteral("f%1").arg(i % 7)}),
                                    QStringLiteral("Note %1.md").arg(i * 7919 % 2000)),
                           Instant::fromSeconds(i % 13), std::nullopt, NotePreview::text({}),
                           NoteColors::fromLabel(i % 8));
    return notes;
}

// Reference for sorting: the plain path order, no titles or collation.
void BM_SortByPathReference(benchmark::State& state)
{
    const std::vector<NoteEntry> notes = manyNotes();
    for (auto _ : state) {
        std::vector<NoteEntry> copy = notes;
        std::stable_sort(copy.begin(), copy.end(),
                         [](const NoteEntry& a, const NoteEntry& b) { return a.path < b.path; });
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SortByPathReference);

void BM_SortByName(benchmark::State& state)
{
    const std::vector<NoteEntry> notes = manyNotes();
    const NoteSort sort{NoteSort::Key::name, NoteSort::Direction::ascending};
    for (auto _ : state)
        benchmark::DoNotOptimize(sort.sorted(notes, QStringLiteral("en_US")));
}
BENCHMARK(BM_SortByName);

// Notes edited one after another, as a project's files are, in no order of their names.
std::vector<NoteEntry> notesEditedApart(int count)
{
    std::vector<NoteEntry> notes;
    notes.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        notes.emplace_back(NotePath(FolderPath({QStringLiteral("f%1").arg(i % 97)}),
                                    QStringLiteral("Note %1.md").arg(i)),
                           Instant::fromNanoseconds(1'700'000'000'000'000'000 + std::int64_t(i) * 7919 % count * 1'000'003),
                           std::nullopt, NotePreview::text({}), NoteColor::none);
    return notes;
}

// Reference for sorting by date: the bare dates of the same notes, sorted as numbers.
void BM_SortByDateReference(benchmark::State& state)
{
    std::vector<std::int64_t> dates;
    for (const NoteEntry& note : notesEditedApart(int(state.range(0))))
        dates.push_back(note.modified.nanoseconds);
    for (auto _ : state) {
        std::vector<std::int64_t> copy = dates;
        std::stable_sort(copy.begin(), copy.end(), std::greater<>());
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_SortByDateReference)->Arg(2000)->Arg(20000);

// The listing's order as a project opens: the standard sort, most recently edited first.
void BM_SortByDateEdited(benchmark::State& state)
{
    const std::vector<NoteEntry> notes = notesEditedApart(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(NoteSort::standard().sorted(notes, QStringLiteral("en_US")));
}
BENCHMARK(BM_SortByDateEdited)->Arg(2000)->Arg(20000);

}  // namespace
