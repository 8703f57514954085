// The reading view builds its blocks whenever the note changes: building them should cost
// little more than the Markdown parser's own parse of the same text.

#include "core/markdown/MarkdownBlock.h"
#include "core/markdown/MarkdownParser.h"
#include "core/markdown/ReadingPiece.h"
#include "core/project-model/Paths.h"
#include "core/text/Utf8.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <QString>

#include <benchmark/benchmark.h>

using namespace pennwick;

namespace {

// About `units` UTF-16 units of everything a note holds: headings, paragraphs with inline
// styles and links, task lists, nested lists, quotes, code, tables and pictures.
QString note(qsizetype units)
{
    const QString block = QStringLiteral(
        "## Section\n\nSome plain words that make up a paragraph of the note, long enough to look real.\n"
        "It goes on with *emphasis*, **strength**, `code`, ~~struck~~ and a [link](other.md).\n\n"
        "- [ ] a task to do\n- [x] a task done\n  1. nested item\n  2. another one\n\n"
        "> a quote\n> that goes on\n\n"
        "Before ![a picture](Attachments/photo-%1.png) and after, caf\u00e9 and \U0001F600.\n\n"
        "| name | value |\n| --- | :-: |\n| a | 1 |\n| b | 2 |\n\n"
        "```swift\nlet x = 1\nprint(x)\n```\n\n---\n\n");
    QString s;
    s.reserve(units + block.size());
    for (int n = 0; s.size() < units; ++n)
        s += block.arg(n);
    return s;
}

const QString& megabyteNote()
{
    static const QString text = note(qsizetype(1) << 20);
    return text;
}

// The reference: the parser alone, on the note's UTF-8 bytes.
void BM_MarkdownParse_1MB(benchmark::State& state)
{
    cmark_gfm_core_extensions_ensure_registered();
    const QByteArray bytes = utf8::encode(megabyteNote());
    for (auto _ : state) {
        cmark_parser* parser = cmark_parser_new(CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE);
        cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("table"));
        cmark_parser_attach_syntax_extension(parser, cmark_find_syntax_extension("strikethrough"));
        cmark_parser_feed(parser, bytes.constData(), std::size_t(bytes.size()));
        cmark_node* document = cmark_parser_finish(parser);
        benchmark::DoNotOptimize(document);
        cmark_node_free(document);
        cmark_parser_free(parser);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_MarkdownParse_1MB)->Unit(benchmark::kMillisecond);

void BM_ReadingBlocks_1MB(benchmark::State& state)
{
    const QString& text = megabyteNote();
    const FolderPath folder(QStringList{QStringLiteral("Notes")});
    std::size_t count = 0;
    for (auto _ : state) {
        const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(text, folder);
        count = blocks.size();
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["blocks"] = double(count);
    state.SetBytesProcessed(state.iterations() * utf8::encode(text).size());
}
BENCHMARK(BM_ReadingBlocks_1MB)->Unit(benchmark::kMillisecond);

// The parser with the walk that turns its tree into block runs, before any block is made.
void BM_ParsedRuns_1MB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownParser::parse(megabyteNote()));
}
BENCHMARK(BM_ParsedRuns_1MB)->Unit(benchmark::kMillisecond);

void BM_ReadingPieces_1MB(benchmark::State& state)
{
    const std::vector<MarkdownBlock> blocks = MarkdownBlock::blocks(megabyteNote(), FolderPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadingPiece::pieces(blocks).data());
}
BENCHMARK(BM_ReadingPieces_1MB)->Unit(benchmark::kMillisecond);

}  // namespace

