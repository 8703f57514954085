// Searching a project on disk by reading its notes for two words, beside `grep -rli` of
// the first word piped to `grep -li` of the second over the same tree: the files holding
// both words, found by the usual command-line tool. The default run uses 2,000 notes;
// PENNWICK_BENCH_LARGE=1 adds the 20,000-note project.
#include "app/folder-search/FolderSearch.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <random>

using namespace pennwick;

namespace {

struct Tree {
    QTemporaryDir dir;
    std::unordered_set<NotePath> notes;
};

// `count` notes of about 2,000 characters in 20 folders; each of the two searched words
// is in about one note in ten, so about one in a hundred holds both.
const Tree& tree(int count)
{
    static std::map<int, std::unique_ptr<Tree>> trees;
    auto& slot = trees[count];
    if (slot)
        return *slot;
    slot = std::make_unique<Tree>();
    const QStringList words = QStringLiteral(
        "the of and to in is that for it as with was on be at by this had not are but from or have an they which "
        "one you were all we when there can more if no out so what up time about into than its only other new "
        "some could these two may first then do any like my now over such our man me even most made after also "
        "plan river trip report meeting draft review portal caf\u00e9 r\u00e9sum\u00e9 Stra\u00dfe \u00c9cole")
                                  .split(u' ');
    std::mt19937 random(7);
    std::uniform_int_distribution<qsizetype> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("Folder %1").arg(i % 20);
        QString text;
        while (text.size() < 2000) {
            text += words[pick(random)];
            text += (percent(random) < 8) ? u'\n' : u' ';
        }
        if (percent(random) < 10)
            text += QStringLiteral(" Garden");
        if (percent(random) < 10)
            text += QStringLiteral(" budget.");
        const QString filename = QStringLiteral("Note %1.md").arg(i);
        QDir(slot->dir.path()).mkpath(folder);
        QFile file(slot->dir.filePath(folder + u'/' + filename));
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(text.toUtf8());
        slot->notes.insert(NotePath(FolderPath({folder}), filename));
    }
    return *slot;
}

int noteCount(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

void BM_FolderSearchByReading(benchmark::State& state)
{
    const Tree& project = tree(noteCount(state));
    auto root = RootedFolder::open(project.dir.path());
    if (!root) {
        state.SkipWithError("project folder cannot be opened");
        return;
    }
    // The search's log line would bury the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("app.corvalo.pennwick.app.info=false"));
    FolderSearch search(*root, project.dir.path());
    const SearchQuery query = SearchQuery::parse(u"garden budget");
    std::size_t found = 0;
    for (auto _ : state)
        found = search.search(query, project.notes, CancelToken()).notes.size();
    QLoggingCategory::setFilterRules(QString());
    state.counters["found"] = double(found);
}

void BM_GrepReference(benchmark::State& state)
{
    const Tree& project = tree(noteCount(state));
    const QString command =
        QStringLiteral("grep -rliZ -- garden . | xargs -0 -r grep -li -- budget | wc -l");
    QByteArray found;
    for (auto _ : state) {
        QProcess grep;
        grep.setWorkingDirectory(project.dir.path());
        grep.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        grep.waitForFinished(-1);
        found = grep.readAllStandardOutput();
    }
    state.counters["found"] = found.trimmed().toDouble();
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("notes")->Arg(2000);
    if (const char* large = std::getenv("PENNWICK_BENCH_LARGE"); large && *large == '1')
        b->Arg(20000);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_GrepReference)->Apply(sizes);
BENCHMARK(BM_FolderSearchByReading)->Apply(sizes);
