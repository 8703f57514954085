// Every note's first 4,096 bytes are checked as UTF-8 while a project opens. Reference:
// Qt's own check of the same bytes (QUtf8StringView::isValidUtf8), which is as exact.
#include "bench/BenchProject.h"
#include "core/text/Utf8.h"

#include <QStringDecoder>
#include <QUtf8StringView>

#include <benchmark/benchmark.h>

using namespace pennwick;

namespace {

// A prefix of the generated projects' notes, about one word in eight not ASCII, or of a
// note written in Japanese, nearly every character three bytes long.
QByteArray prefixOf(bool japanese, qsizetype length = 4096)
{
    QString text;
    const QStringList& words = bench::projectWords();
    for (qsizetype i = 0; text.size() < 4096; ++i)
        text += japanese ? QStringLiteral("\u65e5\u8a18\u306e\u30ce\u30fc\u30c8\u3001") : words[i * 7 % words.size()] + u' ';
    QByteArray bytes = text.toUtf8().first(length);
    bytes.truncate(utf8::wellFormedLength(bytes));
    return bytes;
}

void BM_Utf8CheckReference(benchmark::State& state, bool japanese)
{
    const QByteArray bytes = prefixOf(japanese);
    for (auto _ : state)
        benchmark::DoNotOptimize(QUtf8StringView(bytes).isValidUtf8());
}
BENCHMARK_CAPTURE(BM_Utf8CheckReference, Multilingual, false);
BENCHMARK_CAPTURE(BM_Utf8CheckReference, Japanese, true);

void BM_Utf8Check(benchmark::State& state, bool japanese)
{
    const QByteArray bytes = prefixOf(japanese);
    for (auto _ : state)
        benchmark::DoNotOptimize(utf8::wellFormedLength(bytes));
}
BENCHMARK_CAPTURE(BM_Utf8Check, Multilingual, false);
BENCHMARK_CAPTURE(BM_Utf8Check, Japanese, true);

// Decoding the first kilobyte, as each excerpt does. Reference: Qt's decoder into a
// buffer of the caller's.
void BM_Utf8DecodeReference(benchmark::State& state)
{
    const QByteArray bytes = prefixOf(false, 1024);
    QChar out[1024];
    for (auto _ : state) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        benchmark::DoNotOptimize(decoder.appendToBuffer(out, bytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Utf8DecodeReference);

void BM_Utf8Decode(benchmark::State& state)
{
    const QByteArray bytes = prefixOf(false, 1024);
    char16_t out[1024];
    for (auto _ : state) {
        benchmark::DoNotOptimize(utf8::decodeTo(out, bytes));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Utf8Decode);

}  // namespace
