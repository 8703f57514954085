// The block map runs on every keystroke: one typed character must cost the same in a
// short note and in a long one, and far less than building the map afresh.

#include "core/markdown/BlockMap.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace pennwick;

namespace {

// A note of about `bytes` UTF-16 units: headings, paragraphs, lists, tables, code fences
// and setext headings, over and over.
QString note(qsizetype bytes)
{
    const QString block = QStringLiteral(
        "## Section\n\nSome plain words that make up a paragraph of the note, long enough to look real.\n"
        "It goes on for a second line with *emphasis* and a [link](target.md).\n\n"
        "Setext title\n============\n\n- first item\n- second item\n  1. nested\n\n"
        "| name | value |\n| --- | :-: |\n| a | 1 |\n| b | 2 |\n\n"
        "```swift\nlet x = 1\nprint(x)\n```\n\n> a quote\n> that goes on\n\n---\n\n");
    QString s;
    s.reserve(bytes + block.size());
    while (s.size() < bytes)
        s += block;
    return s;
}

struct Typing {
    QString before;
    QString after;  // `before` with one character typed in the middle of a paragraph line
    qsizetype at = 0;

    explicit Typing(qsizetype bytes) : before(note(bytes))
    {
        at = before.indexOf(u"plain words"_qs, before.size() / 2) + 6;
        after = before;
        after.insert(at, u'x');
    }

    // One character typed and taken back again: two updates.
    void typeAndUndo(BlockMap& map) const
    {
        benchmark::DoNotOptimize(map.update(after, {at, 1}, 1));
        benchmark::DoNotOptimize(map.update(before, {at, 0}, -1));
    }
};

double secondsPer(int count, auto&& work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / count;
}

void BM_BlockMapInit(benchmark::State& state)
{
    const QString text = note(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(BlockMap(text));
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

// Counters: `edit` is the time of one typed character, `editOfInit` that time as a part
// of a fresh build of the same note.
void BM_BlockMapTypeCharacter(benchmark::State& state)
{
    const Typing typing(state.range(0));
    BlockMap map(typing.before);
    typing.typeAndUndo(map);  // the first edit moves the entry lists' gap to the middle
    const double init = secondsPer(3, [&] { benchmark::DoNotOptimize(BlockMap(typing.before)); });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        typing.typeAndUndo(map);
    const double edit =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(2 * state.iterations());
    state.counters["edit"] = benchmark::Counter(2 * double(state.iterations()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["editOfInit"] = edit / init;
    state.counters["linesRead"] = double(map.linesRead());
}

// The cost of one typed character in a 5 MB note against the same in a 10 KB note,
// measured side by side.
void BM_BlockMapEditGrowth(benchmark::State& state)
{
    const Typing small(10'000), large(5'000'000);
    BlockMap smallMap(small.before), largeMap(large.before);
    small.typeAndUndo(smallMap);
    large.typeAndUndo(largeMap);
    double smallTime = 0, largeTime = 0;
    for (auto _ : state) {
        smallTime += secondsPer(200, [&] { small.typeAndUndo(smallMap); });
        largeTime += secondsPer(200, [&] { large.typeAndUndo(largeMap); });
    }
    state.counters["ratio5MBto10KB"] = largeTime / smallTime;
}

}  // namespace

BENCHMARK(BM_BlockMapInit)->Arg(10'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockMapTypeCharacter)->Arg(10'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockMapEditGrowth)->Unit(benchmark::kMillisecond);
