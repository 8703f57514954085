/*
 * Tests FolderSearch on real files in a temporary folder, first by reading and then with a
 * scripted index. Project makes the folder, writes the notes and records the log, whose search
 * lines tell which way an answer was found. IndexedProject adds three notes and a FakeIndex, whose
 * answers a test sets before it searches and whose recorded questions it checks afterwards. The
 * scripted answers often disagree with what the files hold, so a result shows whether it came from
 * the index or from reading.
 */
#include "app/models/folder-search/FolderSearch.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pennwick;

namespace {

// A real project on disk, searched through the folder as the application opens it.
class Project : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use `root`
        // without checking it.
        ASSERT_TRUE(dir.isValid());
        auto opened = RootedFolder::open(dir.path());
        ASSERT_TRUE(opened);
        root = *opened;
    }

    // Writes a file, making its parent folders first, and returns the path under which a search
    // knows it.
    NotePath note(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The destructor of `file` flushes and closes it, so a search after this call sees all the
        // bytes.
        file.write(bytes);
        return pathOf(relative);
    }

    // Makes the path without touching the disk, which also serves for notes that are missing or
    // are made as pipes and links.
    static NotePath pathOf(const QString& relative)
    {
        QStringList components = relative.split(u'/');
        const QString filename = components.takeLast();
        return NotePath(FolderPath(components), filename);
    }

    static QStringList names(const std::unordered_set<NotePath>& notes)
    {
        QStringList out;
        for (const NotePath& n : notes)
            out << n.description();
        // An unordered set has no fixed order, so the names are sorted before they are compared
        // with a written list.
        out.sort();
        return out;
    }

    // Keeps only the lines that begin with `search:`, so other messages of the same category do
    // not disturb an exact comparison.
    std::vector<QString> searchLog() const
    {
        std::vector<QString> lines;
        for (const QString& line : log.messages(AppLog::Category::app))
            if (line.startsWith(u"search:"))
                lines.push_back(line);
        return lines;
    }

    // Members are destroyed in reverse order, so `root` is let go before `dir` removes the folder.
    QTemporaryDir dir;
    std::shared_ptr<RootedFolder> root;
    AppLog::RecordingSink log;
};

// The word `plan` begins Plans in a title and so matches, but it only ends Replan, just as `trip`
// only ends strip.
TEST_F(Project, ReadingFindsNotesWhoseTitleOrTextHoldEveryWordAndLogsTheCount)
{
    const std::unordered_set<NotePath> notes{
        note("Trip.md", "We drew a plan."),                 // one word in each
        note("Work/Plans.md", "Caf\xc3\xa9 trip budget"),  // both at word starts
        note("Work/Report.md", "a trip, no plan"),          // both in the text
        note("Notes.md", "trip only"),                       // one word missing
        note("Deep/er/Replan.md", "strip replan"),           // not at word starts
    };
    FolderSearch search(root, dir.path());

    const SearchHits hits = search.search(SearchQuery::parse(u"trip PLAN"), notes, CancelToken());

    EXPECT_EQ(hits.query, SearchQuery::parse(u"trip PLAN"));
    EXPECT_EQ(names(hits.notes), (QStringList{"Trip.md", "Work/Plans.md", "Work/Report.md"}));
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: read, 3 found"});
    // Without an index there is nothing to probe, so the flag keeps its initial false.
    EXPECT_FALSE(search.indexReaches());
}

TEST_F(Project, ReadingIgnoresLetterCaseAndDiacritics)
{
    // The literals are split because a hex escape takes in every hex digit that follows: the c of
    // cole and the last e would otherwise become part of it. The second note holds ecole but not
    // strasse, so it is no hit.
    const std::unordered_set<NotePath> notes{note("a.md", "\xc3\x89" "cole de Stra\xc3\x9f" "e"), note("b.md", "ecole")};
    FolderSearch search(root, dir.path());
    // The typed ss has to match the sharp s in the text, and the plain E the accented one.
    EXPECT_EQ(names(search.search(SearchQuery::parse(u"ECOLE strasse"), notes, CancelToken()).notes),
              QStringList{"a.md"});
}

// The files latin1.md, outside/secret.md and large.md all hold the word, so one let through would
// show up as an extra name.
TEST_F(Project, ReadingLeavesOutWhatCannotBeReadAsANote)
{
    std::unordered_set<NotePath> notes{note("good.md", "trip")};
    notes.insert(note("latin1.md", "trip caf\xe9"));  // not UTF-8
    // Listed but not written, as if the file had gone between the listing and the search.
    notes.insert(pathOf("missing.md"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.md")).constData(), 0600), 0);
    notes.insert(pathOf("pipe.md"));  // a pipe would hang a plain read
    note("outside/secret.md", "trip");
    // The target is a regular file inside the project that holds the word, so the link alone is
    // the reason to leave it out.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("outside/secret.md")).constData(),
                        QFile::encodeName(dir.filePath("link.md")).constData()),
              0);
    notes.insert(pathOf("link.md"));
    // Here the link is a folder in the middle of the path, while the file at its end is a regular
    // one.
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("outside")).constData(),
                        QFile::encodeName(dir.filePath("linked")).constData()),
              0);
    notes.insert(pathOf("linked/secret.md"));
    // Sparse, so the test costs no disk: just above what a note may be.
    const NotePath large = note("large.md", "trip");
    // The new size is 67,108,865 bytes, one more than 64 MiB. Growing the file keeps the word at
    // its start, so only the size rules it out.
    ASSERT_TRUE(QFile::resize(dir.filePath("large.md"), 64 * 1024 * 1024 + 1));
    notes.insert(large);
    // A path that climbs out of the project folder must not become a hit either.
    notes.insert(NotePath(FolderPath({".."}), "escape.md"));

    FolderSearch search(root, dir.path());
    const SearchHits hits = search.search(SearchQuery::parse(u"trip"), notes, CancelToken());

    EXPECT_EQ(names(hits.notes), QStringList{"good.md"});
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: read, 1 found"});
}

TEST_F(Project, AQueryWithoutWordsOrNoNotesAnswersAtOnceWithoutALogLine)
{
    const std::unordered_set<NotePath> notes{note("a.md", "trip")};
    FolderSearch search(root, dir.path());

    // The two early returns are met one at a time: first a blank query with a note to search, then
    // a word with no notes.
    EXPECT_EQ(search.search(SearchQuery::parse(u"   "), notes, CancelToken()), (SearchHits{SearchQuery(), {}}));
    EXPECT_TRUE(search.search(SearchQuery::parse(u"trip"), {}, CancelToken()).notes.empty());
    EXPECT_TRUE(searchLog().empty());
}

TEST_F(Project, ACancelledSearchReadsNothingAndLogsNothing)
{
    const std::unordered_set<NotePath> notes{note("a.md", "trip"), note("b.md", "trip")};
    FolderSearch search(root, dir.path());
    CancelToken cancel;
    // Cancelled before the search begins, so the first look at the token already stops the
    // reading.
    cancel.cancel();

    EXPECT_TRUE(search.search(SearchQuery::parse(u"trip"), notes, cancel).notes.empty());
    EXPECT_TRUE(searchLog().empty());
}

TEST_F(Project, ManyNotesAreReadOnThePoolWithEveryMatchFound)
{
    std::unordered_set<NotePath> notes;
    // The word goes into the files where i divides by 3: 0, 3 and so on up to 399, which makes 134
    // of the 400. The remainder by 7 spreads them over the folders f0 to f6.
    for (int i = 0; i < 400; ++i)
        notes.insert(note(QStringLiteral("f%1/n%2.md").arg(i % 7).arg(i), i % 3 ? "nothing" : "the trip"));
    FolderSearch search(root, dir.path());
    EXPECT_EQ(search.search(SearchQuery::parse(u"trip"), notes, CancelToken()).notes.size(), 134u);
}

// Stands for the desktop's index: answers from a script and remembers the questions.
class FakeIndex final : public ContentIndex {
public:
    IndexAnswer query(const QString& predicate, const QString& scope, const CancelToken& cancel) override
    {
        // Recorded before the token is looked at, so a cancelled question counts as asked too.
        asked << predicate;
        scopes << scope;
        // A probe is known by its text, which names the extensions, while the clauses for words
        // such as trip put the asterisk at the end.
        const bool probe = predicate.contains(u"*.md");
        // This cancels the very token the search was given, so the search finds it cancelled when
        // the query returns.
        if (cancelWhileGathering)
            cancel.cancel();
        if (cancel.isCancelled())
            return IndexAnswer::cancelled();
        return probe ? probeAnswer : searchAnswer;
    }

    // Both answers start as none, so a test that sets neither has an index that gives no answer.
    IndexAnswer searchAnswer;
    IndexAnswer probeAnswer;
    bool cancelWhileGathering = false;
    QStringList asked;
    QStringList scopes;
};

class IndexedProject : public Project {
protected:
    void SetUp() override
    {
        Project::SetUp();
        // By reading, only Trip.md holds both trip and plan, one in its title and one in its text.
        // Work/Plan.md has plan in its title alone, and Other.md is empty.
        notes = {note("Trip.md", "plan"), note("Work/Plan.md", "no match in this text"), note("Other.md", "")};
    }

    // Uses the canonical path, which is the scope the index is given; `dir.path()` can differ from
    // it when the temporary folder lies behind a link.
    QString absolute(const QString& relative) const { return root->canonicalPath() + u'/' + relative; }

    std::shared_ptr<FakeIndex> index = std::make_shared<FakeIndex>();
    std::unordered_set<NotePath> notes;
};

TEST_F(IndexedProject, IndexHitsAmongTheGivenNotesAreTheAnswerWithoutReading)
{
    // The index knows better than the files here: its answer is taken as it is. A hit in
    // the trash, one outside the project and the root itself are not among the notes.
    index->searchAnswer = IndexAnswer::found({absolute("Work/Plan.md"), absolute(".trash/Trip.md"), "/elsewhere/Trip.md",
                                              root->canonicalPath(), dir.path() + "/Other.md"});
    FolderSearch search(root, dir.path(), index);

    const SearchHits hits = search.search(SearchQuery::parse(u"trip plan"), notes, CancelToken());

    // Reading would have found Trip.md alone. Other.md was named under the path the folder was
    // opened with, and Work/Plan.md under the canonical one.
    EXPECT_EQ(names(hits.notes), (QStringList{"Other.md", "Work/Plan.md"}));
    // A single question shows that an answer with hits needs no probe, even though none has run
    // yet.
    EXPECT_EQ(index->asked, QStringList{*IndexQuery::predicate({"trip", "plan"}, IndexMatch::allWords)});
    EXPECT_EQ(index->scopes, QStringList{root->canonicalPath()});
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: index, 2 found"});
}

TEST_F(IndexedProject, AFolderOutsideTheIndexProbesThenReadsAndStaysUntrusted)
{
    index->searchAnswer = IndexAnswer::found({});
    index->probeAnswer = IndexAnswer::found({});
    FolderSearch search(root, dir.path(), index);

    const SearchHits hits = search.search(SearchQuery::parse(u"trip plan"), notes, CancelToken());

    EXPECT_EQ(names(hits.notes), QStringList{"Trip.md"});
    // The empty search leads to one probe, and its empty list leaves the flag unset, so the notes
    // are read after all.
    EXPECT_EQ(index->asked.size(), 2);
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: read, 1 found"});
    EXPECT_FALSE(search.indexReaches());
}

TEST_F(IndexedProject, AnIndexedFolderWithNoMatchAnswersEmptyAndProbesOnlyOnce)
{
    index->searchAnswer = IndexAnswer::found({});
    index->probeAnswer = IndexAnswer::found({absolute("Trip.md")});
    FolderSearch search(root, dir.path(), index);

    // Trip.md would match by reading, so an empty result shows that the index was believed once
    // the probe had found a file.
    EXPECT_TRUE(search.search(SearchQuery::parse(u"trip plan"), notes, CancelToken()).notes.empty());
    EXPECT_TRUE(search.indexReaches());
    // The flag is set by now, so this empty answer stands without a second probe.
    EXPECT_TRUE(search.search(SearchQuery::parse(u"trip"), notes, CancelToken()).notes.empty());

    EXPECT_EQ(index->asked.size(), 3);  // two searches, one probe
    EXPECT_EQ(searchLog(), (std::vector<QString>{"search: index, 0 found", "search: index, 0 found"}));
}

TEST_F(IndexedProject, NoIndexAnswerFallsBackToReading)
{
    FolderSearch search(root, dir.path(), index);  // answers none
    EXPECT_EQ(names(search.search(SearchQuery::parse(u"plan"), notes, CancelToken()).notes),
              (QStringList{"Trip.md", "Work/Plan.md"}));
    // A missing answer differs from an empty one: it leads straight to reading, with no probe.
    EXPECT_EQ(index->asked.size(), 1);
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: read, 2 found"});
}

TEST_F(IndexedProject, CancelledWhileTheIndexGathersAnswersNothingAndLogsNothing)
{
    index->cancelWhileGathering = true;
    FolderSearch search(root, dir.path(), index);
    // The token is live when the search starts and is cancelled within the query, so the check
    // after indexHits ends the search before the reading.
    EXPECT_TRUE(search.search(SearchQuery::parse(u"trip"), notes, CancelToken()).notes.empty());
    EXPECT_TRUE(searchLog().empty());
}

TEST_F(IndexedProject, AProbeWithoutAnAnswerLeavesWhatWasKnown)
{
    index->probeAnswer = IndexAnswer::found({absolute("Trip.md")});
    FolderSearch search(root, dir.path(), index);
    search.probe(CancelToken());
    ASSERT_TRUE(search.indexReaches());

    index->probeAnswer = IndexAnswer::none();
    search.probe(CancelToken());
    EXPECT_TRUE(search.indexReaches());

    // An empty list is still an answer, so it takes back what the first probe recorded, which the
    // missing answer above did not.
    index->probeAnswer = IndexAnswer::found({});
    search.probe(CancelToken());
    EXPECT_FALSE(search.indexReaches());
}

TEST_F(IndexedProject, ARelocationsLinkSearchAsksForAnyTermAndTrustsOnlyAnIndexThatReachesTheFolder)
{
    index->searchAnswer = IndexAnswer::found({absolute("Work/Plan.md"), absolute(".trash/Trip.md")});
    FolderSearch search(root, dir.path(), index);
    // The hit is taken although no probe has run, and the path in the trash is dropped because it
    // is not in `notes`.
    EXPECT_EQ(search.notesNamingAny({"Trip", "plan"}, notes, CancelToken()),
              (std::unordered_set<NotePath>{pathOf("Work/Plan.md")}));
    EXPECT_EQ(index->asked, QStringList{*IndexQuery::predicate({"Trip", "plan"}, IndexMatch::anyWord)});

    // Nothing found in a folder the index does not reach: every note must be read.
    index->searchAnswer = IndexAnswer::found({});
    index->probeAnswer = IndexAnswer::found({});
    EXPECT_EQ(search.notesNamingAny({"Trip"}, notes, CancelToken()), std::nullopt);
    // Once a probe saw the folder indexed, nothing found means no note links there.
    index->probeAnswer = IndexAnswer::found({absolute("Trip.md")});
    // The flag was still unset, so this empty answer probes again and now finds a file.
    EXPECT_EQ(search.notesNamingAny({"Trip"}, notes, CancelToken()), std::unordered_set<NotePath>{});

    index->searchAnswer = IndexAnswer::none();
    // The flag set by the last probe does not turn a missing answer into an empty one.
    EXPECT_EQ(search.notesNamingAny({"Trip"}, notes, CancelToken()), std::nullopt);
    // Taken before the call without terms, which must return before it reaches the index.
    const qsizetype asked = index->asked.size();
    EXPECT_EQ(search.notesNamingAny({}, notes, CancelToken()), std::nullopt);
    EXPECT_EQ(index->asked.size(), asked);
    // The count is logged by search alone, so these lookups leave no line.
    EXPECT_TRUE(searchLog().empty());
}

TEST_F(IndexedProject, WithoutAContentIndexEveryNoteIsRead)
{
    FolderSearch search(root, dir.path());
    EXPECT_EQ(names(search.search(SearchQuery::parse(u"plan"), notes, CancelToken()).notes),
              (QStringList{"Trip.md", "Work/Plan.md"}));
    EXPECT_EQ(search.notesNamingAny({"Trip"}, notes, CancelToken()), std::nullopt);
    // With no index, probe returns before asking anything and the flag stays false.
    search.probe(CancelToken());
    EXPECT_FALSE(search.indexReaches());
    EXPECT_EQ(searchLog(), std::vector<QString>{"search: read, 2 found"});
}

}  // namespace
