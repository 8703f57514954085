// The editor styles every line of a note when it opens it. Reference: building the block
// map of the same note, which the editor does first; both are reported per line.
#include "core/markdown/BlockMap.h"
#include "core/markdown/InlineStyles.h"
#include "core/markdown/LineDisplay.h"
#include "core/markdown/LineShape.h"
#include "core/text/ParagraphRange.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace pennwick;

namespace {

// About 1 MB of UTF-8: headings, prose with inline markup, links and wiki links, task
// lists, quotes, tables and fenced code.
const QString& largeNote()
{
    static const QString text = [] {
        const QString block = QStringLiteral(
            "# Project log\n\n"
            "Met with **the team** about the *new* plan; see [the brief](docs/brief.md) and [[Roadmap#Q3|the "
            "roadmap]].\nWe agreed to `ship` the ~~old~~ new importer \u2014 caf\u00e9 talk, snake_case_names "
            "and all.\n\n"
            "- [x] Write the **draft**\n- [ ] Review [[Meeting notes]] with _Anna_\n  1. Check ![[chart.png|300]]\n\n"
            "> A quote with *emphasis* and a \\*literal\\* star.\n\n"
            "| Task | Owner |\n| --- | --- |\n| Import | *Ben* |\n\n"
            "```swift\nlet x = \"**not bold**\"\n```\n\n"
            "Setext heading\n==============\n\n");
        const qsizetype blockBytes = block.toUtf8().size();
        QString note;
        for (qsizetype bytes = 0; bytes < (1 << 20); bytes += blockBytes)
            note += block;
        return note;
    }();
    return text;
}

std::vector<qsizetype> lineStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype start = 0; start < text.size(); start = text::paragraphEnd(text, start))
        starts.push_back(start);
    return starts;
}

// Calls `f`(index, start, line) for every line of the note.
template <typename F>
void forEachLine(const QString& text, const std::vector<qsizetype>& starts, F&& f)
{
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        f(i, starts[i], QStringView(text).sliced(starts[i], end - starts[i]));
    }
}

void perLine(benchmark::State& state, std::size_t lines)
{
    state.counters["time/line"] =
        benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BlockMapInitReference(benchmark::State& state)
{
    const QString& text = largeNote();
    for (auto _ : state)
        benchmark::DoNotOptimize(BlockMap(text));
    perLine(state, lineStarts(text).size());
}
BENCHMARK(BM_BlockMapInitReference)->Unit(benchmark::kMillisecond);

void BM_StyleEveryLine(benchmark::State& state)
{
    const QString& text = largeNote();
    const BlockMap map(text);
    const std::vector<qsizetype> starts = lineStarts(text);
    for (auto _ : state) {
        forEachLine(text, starts, [&](std::size_t, qsizetype start, QStringView line) {
            benchmark::DoNotOptimize(MarkdownStyle::styles(line, map.context(start)));
        });
    }
    perLine(state, starts.size());
}
BENCHMARK(BM_StyleEveryLine)->Unit(benchmark::kMillisecond);

// What the styler computes for each paragraph: styles, display and shape.
void BM_StyleDisplayAndShapeEveryLine(benchmark::State& state)
{
    const QString& text = largeNote();
    const BlockMap map(text);
    const std::vector<qsizetype> starts = lineStarts(text);
    for (auto _ : state) {
        LineRole above;
        forEachLine(text, starts, [&](std::size_t i, qsizetype start, QStringView line) {
            LineContext context = map.context(start);
            context.roleAbove = above;
            const auto styles = MarkdownStyle::styles(line, context);
            benchmark::DoNotOptimize(LineDisplay(line, styles));
            benchmark::DoNotOptimize(LineShape(line, context, i == 0, i + 1 == starts.size()));
            above = context.role;
        });
    }
    perLine(state, starts.size());
}
BENCHMARK(BM_StyleDisplayAndShapeEveryLine)->Unit(benchmark::kMillisecond);

// Long lines of markup that never closes must stay close to linear; per unit.
void BM_StyleUnclosedMarkupLine(benchmark::State& state)
{
    QString line;
    const int kind = int(state.range(0));
    while (line.size() < 8000) {
        switch (kind) {
        case 0: line += QStringLiteral("[[a [x]( "); break;
        case 1: line += QStringLiteral("` ``a "); break;
        default: line += QStringLiteral("*a _b **c __d ~~e "); break;
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownStyle::styles(line, std::nullopt));
    state.counters["time/unit"] = benchmark::Counter(
        double(line.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StyleUnclosedMarkupLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
