// Searching a project by reading its notes: every note's title and text are matched
// against two words, ignoring letter case and diacritics, at word starts. Reference: a
// plain case-insensitive substring scan of the same texts, the least a search can do.
#include "core/project-model/ProjectSearch.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace pennwick;

namespace {

struct Note {
    QString title;
    QString text;
};

// 10,000 notes of about 2,000 characters each. With accents, one word in twenty has
// one (or "ß"), as in a European language's notes; without, the text is plain ASCII.
const std::vector<Note>& project(bool accents)
{
    static const auto make = [](bool withAccents) {
        const QStringList plain = QStringLiteral(
            "the of and to in is that for it as with was on be at by this had not are but from or have an they which "
            "one you were all we when there can more if no out so what up time about into than its only other new "
            "some could these two may first then do any like my now over such our man me even most made after also "
            "did many before must through back years where much your way well down should because each just those "
            "people how too little state good very make world still own see men work long get here between both "
            "life being under never day same another know while last might us great old year off come since against "
            "go came right used take three plan river trip garden report meeting draft budget review portal")
                                        .split(u' ');
        const QStringList accented = QStringLiteral(
            "caf\u00e9 r\u00e9sum\u00e9 na\u00efve Stra\u00dfe \u00c9cole fa\u00e7ade d\u00e9j\u00e0 "
            "M\u00fcnchen se\u00f1or cr\u00e8me")
                                         .split(u' ');
        std::mt19937 random(20240305);
        std::vector<Note> notes;
        notes.reserve(10'000);
        for (int n = 0; n < 10'000; ++n) {
            const auto word = [&] {
                if (withAccents && random() % 20 == 0)
                    return accented[static_cast<qsizetype>(random() % accented.size())];
                return plain[static_cast<qsizetype>(random() % plain.size())];
            };
            Note note;
            note.title = word() + u' ' + word() + u' ' + QString::number(n);
            note.text.reserve(2100);
            while (note.text.size() < 2000) {
                QString sentence = word();
                sentence[0] = sentence[0].toUpper();
                for (int w = random() % 12 + 4; w > 0; --w)
                    sentence += u' ' + word();
                note.text += sentence + (random() % 4 == 0 ? QStringLiteral(".\n\n") : QStringLiteral(". "));
            }
            notes.push_back(std::move(note));
        }
        return notes;
    };
    static const std::vector<Note> ascii = make(false);
    static const std::vector<Note> mixed = make(true);
    return accents ? mixed : ascii;
}

// Two words that most notes hold, or a second word that no note holds, so that every
// text is read to its end.
const QString queries[] = {QStringLiteral("plan report"), QStringLiteral("plan zebra")};

void reportSize(benchmark::State& state, const std::vector<Note>& notes, std::int64_t found)
{
    std::int64_t units = 0;
    for (const Note& n : notes)
        units += n.title.size() + n.text.size();
    state.SetBytesProcessed(state.iterations() * units * 2);
    state.counters["found"] = static_cast<double>(found);
}

void BM_SubstringScanReference(benchmark::State& state)
{
    const std::vector<Note>& notes = project(state.range(0) != 0);
    const QStringList words = queries[state.range(1)].split(u' ');
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Note& note : notes) {
            bool all = true;
            for (const QString& w : words)
                all = all && (note.title.contains(w, Qt::CaseInsensitive) || note.text.contains(w, Qt::CaseInsensitive));
            found += all;
        }
        benchmark::DoNotOptimize(found);
    }
    reportSize(state, notes, found);
}
BENCHMARK(BM_SubstringScanReference)
    ->ArgNames({"accents", "absentWord"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_SearchQueryMatches(benchmark::State& state)
{
    const std::vector<Note>& notes = project(state.range(0) != 0);
    const SearchQuery query = SearchQuery::parse(queries[state.range(1)]);
    std::int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const Note& note : notes)
            found += query.matches(note.title, note.text);
        benchmark::DoNotOptimize(found);
    }
    reportSize(state, notes, found);
}
BENCHMARK(BM_SearchQueryMatches)
    ->ArgNames({"accents", "absentWord"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
