#include "app/models/project-folder/tests/DiskMovesFixture.h"

#include <QDirIterator>
#include <QUrl>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <unistd.h>

namespace pennwick {
namespace linkIndexTest {

using namespace testpaths;
using Files = std::vector<std::pair<QString, QByteArray>>;

// A project as it lies on disk when the folder is read, what changes or appears after
// that reading (before the move), and the move.
struct Project {
    Files read;
    Files afterReading;
    Relocation relocation;
};

// What a relocation left on disk and how the rewriting went.
struct Outcome {
    std::map<QString, QByteArray> files;
    QString links;  // the "links:" line
    bool done = false;
    std::string failure;
};

class LinkIndexTest : public testing::DiskMovesFixture {
protected:
    // The relocation performed twice from the same project: once by a folder that has read
    // the project before (its link index naming the notes to look at), once by one that
    // has not (every note scanned).
    std::pair<Outcome, Outcome> bothWays(const Project& p)
    {
        return {perform(p, true), perform(p, false)};
    }

    Outcome perform(const Project& p, bool indexed)
    {
        empty();
        for (const auto& [path, bytes] : p.read)
            write(path, bytes);
        // Moves go into folders that are there.
        if (p.relocation.isFolder())
            QDir().mkpath(at(p.relocation.folderMove().to.parent().value_or(FolderPath::root()).description()));
        for (const auto& [from, to] : p.relocation.isFolder() ? Relocation::NoteMap() : p.relocation.noteMoves())
            QDir().mkpath(at(to.folder.description()));
        FolderReader reading(rooted);
        if (indexed) {
            // A file read within a tick of the file system's clock of its last change is
            // never trusted, so the reading comes a little later, as the program's does.
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            reading.readSubtree(FolderPath::root(), cancel);
        }
        for (const auto& [path, bytes] : p.afterReading)
            write(path, bytes);
        QStringList notes;
        QStringList images;
        for (const Files* files : {&p.read, &p.afterReading})
            for (const auto& [path, bytes] : *files)
                (path.endsWith(u".md") ? notes : images) << path;
        notes.removeDuplicates();
        images.removeDuplicates();
        const std::size_t earlier = linkLines().size();
        const DiskWriting writing{*rooted, reading, cancel, [](std::vector<LibraryEvent>) {}};
        const auto noteMoves = p.relocation.isFolder() ? Relocation::NoteMap() : p.relocation.noteMoves();
        Outcome outcome;
        const auto done = DiskMoves(writing, {}).relocate(itemMoves(p.relocation), {noteMoves.begin(), noteMoves.end()},
                                                          rewriting(p.relocation, notes, images));
        outcome.done = done.hasValue();
        if (!done)
            outcome.failure = ::testing::PrintToString(done.error());
        for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            outcome.files.emplace(QDir(root).relativeFilePath(path), file.readAll());
        }
        const std::vector<QString> lines = linkLines();
        for (std::size_t k = earlier; k < lines.size(); ++k)
            if (lines[k].startsWith(u"links: "))
                outcome.links = lines[k];
        return outcome;
    }

    // The files that differ, for reading in a failure.
    static std::string differences(const Outcome& a, const Outcome& b)
    {
        std::string out;
        std::set<QString> names;
        for (const auto& [name, bytes] : a.files)
            names.insert(name);
        for (const auto& [name, bytes] : b.files)
            names.insert(name);
        for (const QString& name : names) {
            const auto x = a.files.find(name);
            const auto y = b.files.find(name);
            const QByteArray one = x == a.files.end() ? QByteArray("<none>") : x->second;
            const QByteArray two = y == b.files.end() ? QByteArray("<none>") : y->second;
            if (one != two)
                out += name.toStdString() + ":\n" + one.toStdString() + "--- but ---\n" + two.toStdString() + "\n";
        }
        return out;
    }

    // The count of changed notes and of candidates a "links:" line gives.
    static int changed(const QString& line) { return line.section(u' ', 4, 4).toInt(); }
    static int candidates(const QString& line) { return line.section(u' ', 2, 2).toInt(); }
};

std::string describe(const Relocation& relocation)
{
    if (relocation.isFolder())
        return (relocation.folderMove().from.description() + u" → "_qs + relocation.folderMove().to.description())
                   .toStdString() + "\n";
    std::string out;
    for (const auto& [from, to] : relocation.noteMoves())
        out += (from.description() + u" → "_qs + to.description()).toStdString() + "\n";
    return out;
}

Files linkingProject()
{
    return {
        {u"Projects/Plan.md"_qs, "# Plan\n\n![chart](chart.png)\n"},
        {u"Projects/chart.png"_qs, "png"},
        {u"Attachments/diagram.png"_qs, "png"},
        {u"Überblick.md"_qs, "# Überblick\n"},
        {u"Wiki.md"_qs, "See [[Plan|the plan]] and [[Projects/Plan#Goals]].\n"},
        {u"Upper.md"_qs, "Shouted: [[  PLAN  ]]\n"},
        {u"Deep/Down/Relative.md"_qs, "Up [p](../../Projects/Plan.md) here.\n"},
        {u"Encoded.md"_qs, "[p](Projects/Pl%61n.md) and [q](%50rojects/Plan.md#goals)\n"},
        {u"Angled.md"_qs, "[p](<Projects/Plan.md> \"The plan\")\n"},
        {u"Pictures.md"_qs, "![d](Attachments/diagram.png) ![c](Projects/chart.png) ![[diagram.png|300]]\n"},
        {u"Reference.md"_qs, "Use [p].\n\n[p]: Projects/Plan.md \"Plan\"\n"},
        {u"Wrapped.md"_qs, "A [link whose text\nwraps](Projects/Plan.md) over lines.\n"},
        {u"Fenced.md"_qs, "```\n[p](Projects/Plan.md) [[Plan]]\n```\n"},
        {u"Accents.md"_qs, "[[uberblick]] and [u](%C3%9Cberblick.md)\n"},
        {u"Wording.md"_qs, "The plan, in words only: Plan.md, Projects, Überblick.\n"},
        {u"Unrelated.md"_qs, "[x](Wording.md) and [[Wiki]]\n"},
        {u"Plain.md"_qs, "No links at all.\n"},
    };
}

TEST_F(LinkIndexTest, RewritesTheSameNotesAsReadingEveryNote)
{
    struct Case {
        const char* what;
        Relocation relocation;
        Files afterReading;
    };
    const Files changedAfter = {
        {u"Unrelated.md"_qs, "[x](Wording.md) and now [[Plan]] too\n"},
        {u"Fresh/Unread.md"_qs, "[p](../Projects/Plan.md) [[Überblick]] ![c](../Projects/chart.png)\n"},
        {u"Big.md"_qs, QByteArray(5000, 'x') + "\n[p](Projects/Plan.md) [[Plan]]\n"},
    };
    const std::vector<Case> cases = {
        {"a note renamed", renaming({{u"Projects/Plan.md"_qs, u"Projects/Roadmap.md"_qs}}), {}},
        {"a note moved, its picture following", renaming({{u"Projects/Plan.md"_qs, u"Archive/Plan.md"_qs}}), {}},
        {"a folder moved", Relocation::folder(folder(u"Projects"_qs), folder(u"Archive/Projects"_qs)), {}},
        {"a folder of pictures renamed", Relocation::folder(folder(u"Attachments"_qs), folder(u"Media"_qs)), {}},
        {"a note with an accented name renamed", renaming({{u"Überblick.md"_qs, u"Übersicht.md"_qs}}), {}},
        {"a note renamed onto a name links already use", renaming({{u"Überblick.md"_qs, u"Wiki2.md"_qs}}), {}},
        {"notes changed, added and too large to read whole after the reading",
         renaming({{u"Projects/Plan.md"_qs, u"Projects/Roadmap.md"_qs}}), changedAfter},
        {"a folder moved after notes changed", Relocation::folder(folder(u"Projects"_qs), folder(u"Old"_qs)),
         changedAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [indexed, scanned] = bothWays({linkingProject(), c.afterReading, c.relocation});
        ASSERT_TRUE(indexed.done) << indexed.failure;
        ASSERT_TRUE(scanned.done) << scanned.failure;
        EXPECT_TRUE(indexed.files == scanned.files) << differences(indexed, scanned);
        EXPECT_TRUE(indexed.links.startsWith(u"links: index, "_qs)) << indexed.links.toStdString();
        EXPECT_TRUE(scanned.links.startsWith(u"links: read, "_qs)) << scanned.links.toStdString();
        EXPECT_EQ(changed(indexed.links), changed(scanned.links));
        EXPECT_GT(changed(indexed.links), 0);
        // Only notes whose links may name what moves are looked at.
        EXPECT_LT(candidates(indexed.links), candidates(scanned.links));
    }
}

TEST_F(LinkIndexTest, NamesWhatTheReadingCouldNotJudge)
{
    write(u"Plan.md"_qs, "# Plan\n");
    write(u"Linking.md"_qs, "[p](Plan.md)\n");
    write(u"Other.md"_qs, "[o](Elsewhere.md)\n");
    write(u"Large.md"_qs, QByteArray(5000, 'x'));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    reader->readSubtree(FolderPath::root(), cancel);
    write(u"Soon.md"_qs, "[o](Elsewhere.md)\n");
    reader->readNote(note(u"Soon.md"_qs));  // read within a tick of its change

    const Relocation relocation = renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}});
    const LinkRewriting links = rewriting(relocation, {u"Plan.md"_qs, u"Linking.md"_qs, u"Other.md"_qs,
                                                       u"Large.md"_qs, u"Soon.md"_qs, u"Never.md"_qs});
    const auto factsNow = [&](const NotePath& n) { return rooted->plainFacts(DiskWriting::at(n)); };
    const auto named = reader->linkIndex().mayLink(links, {}, factsNow);
    ASSERT_TRUE(named);
    EXPECT_EQ(*named, (LinkRewriting::NoteSet{note(u"Linking.md"_qs), note(u"Large.md"_qs), note(u"Soon.md"_qs),
                                              note(u"Never.md"_qs)}));

    // Changed after the reading, even to the same size: its file's facts tell.
    write(u"Other.md"_qs, "[p](Plan.md)\n");
    const auto later = reader->linkIndex().mayLink(links, {}, factsNow);
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->contains(note(u"Other.md"_qs)));

    // A name without a letter or number cannot be looked up: every note is looked at.
    EXPECT_FALSE(reader->linkIndex().mayLink(
        rewriting(renaming({{u"Plan.md"_qs, u"---.md"_qs}}), {u"Plan.md"_qs, u"Other.md"_qs}), {}, factsNow));
    // Neither can a reader that has read nothing.
    EXPECT_FALSE(FolderReader(rooted).linkIndex().mayLink(links, {}, factsNow));
}

// A note longer than a reading's first bytes is read whole by the first move that asks;
// what that move read leaves it out of the next one, unless it changed meanwhile. (The
// note that moves is always read, for its own links.)
TEST_F(LinkIndexTest, ALongNoteReadByAMoveIsNotReadAgainByTheNext)
{
    QByteArray longNote = "[o](Elsewhere.md)\n";
    longNote += QByteArray(5000, 'x');
    write(u"Long.md"_qs, longNote);
    write(u"Plan.md"_qs, "# Plan\n");
    write(u"Linking.md"_qs, "[p](Plan.md)\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    reader->readSubtree(FolderPath::root(), cancel);

    const auto rename = [&](const QString& from, const QString& to) {
        const Relocation relocation = renaming({{from, to}});
        EXPECT_TRUE(relocate(relocation, rewriting(relocation, {from, u"Linking.md"_qs, u"Long.md"_qs})));
        const std::vector<QString> lines = linkLines();
        return lines.empty() ? QString() : lines.back();
    };
    EXPECT_EQ(rename(u"Plan.md"_qs, u"Roadmap.md"_qs), u"links: index, 3 candidates, 1 changed");
    EXPECT_EQ(rename(u"Roadmap.md"_qs, u"Schedule.md"_qs), u"links: index, 2 candidates, 1 changed");
    EXPECT_EQ(contents(u"Linking.md"_qs), "[p](Schedule.md)\n");
    EXPECT_EQ(contents(u"Long.md"_qs), longNote);

    // Changed since, it is read again.
    write(u"Long.md"_qs, "[o](Schedule.md)\n" + QByteArray(5000, 'x'));
    EXPECT_EQ(rename(u"Schedule.md"_qs, u"Agenda.md"_qs), u"links: index, 3 candidates, 2 changed");
    EXPECT_TRUE(contents(u"Long.md"_qs).startsWith("[o](Agenda.md)\n"));
}

// A witness that vouches for the project as the test says, with the folders it does not
// watch.
class Witness final : public LinkWitness {
public:
    std::optional<std::vector<FolderPath>> catchUp() override { return vouches ? std::optional(unwatched) : std::nullopt; }
    bool isTelling() const override { return telling; }

    bool vouches = true;
    bool telling = true;
    std::vector<FolderPath> unwatched;
};

// Which notes' files a rename of Plan.md has looked at, and which it names, while a
// witness watches: the notes it told of, those below folders it told of or does not
// watch, and all of them once it cannot vouch or has lost track.
TEST_F(LinkIndexTest, OnlyTheFilesAWitnessCannotVouchForAreLookedAt)
{
    const QStringList notes = {u"Plan.md"_qs, u"A.md"_qs, u"B.md"_qs, u"Deep/C.md"_qs, u"Deep/D.md"_qs, u"Far/E.md"_qs};
    const auto reset = [&] {
        empty();
        write(u"Plan.md"_qs, "# Plan\n");
        for (const QString& n : notes.mid(1))
            write(n, "[o](Elsewhere.md)\n");
    };
    const auto told = [](const char* path, bool folder) {
        return std::pair<QByteArray, FolderSignals>(path, folder ? FolderSignals{.isDirectory = true}
                                                                 : FolderSignals{.isFile = true});
    };
    struct Case {
        const char* what;
        std::vector<std::pair<QByteArray, FolderSignals>> tells;
        bool vouches;
        std::vector<FolderPath> unwatched;
        QStringList lookedAt;
        bool secondName = false;  // B.md has another name, outside the project
    };
    const FolderSignals lost{.kernelDropped = true};
    const std::vector<Case> cases = {
        {"nothing told", {}, true, {}, {}},
        {"a note told", {told("A.md", false)}, true, {}, {u"A.md"_qs}},
        {"a folder told", {told("Deep", true)}, true, {}, {u"Deep/C.md"_qs, u"Deep/D.md"_qs}},
        {"a folder on a timer", {}, true, {folder(u"Far"_qs)}, {u"Far/E.md"_qs}},
        {"cannot vouch", {}, false, {}, notes.mid(1)},
        {"lost track", {{QByteArray(), lost}}, true, {}, notes.mid(1)},
        {"a note with another name", {}, true, {}, {u"B.md"_qs}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        QFile::remove(outside + u"/B.md"_qs);
        if (c.secondName) {
            ASSERT_EQ(::link(QFile::encodeName(at(u"B.md"_qs)).constData(),
                             QFile::encodeName(outside + u"/B.md"_qs).constData()),
                      0);
        }
        reader = std::make_unique<FolderReader>(rooted);
        auto witness = std::make_shared<Witness>();
        ASSERT_TRUE(reader->linkIndex().offerWitness(witness));
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        reader->readSubtree(FolderPath::root(), cancel);
        witness->vouches = c.vouches;
        witness->unwatched = c.unwatched;
        for (const auto& [path, flags] : c.tells)
            reader->linkIndex().told(witness.get(), path, flags);
        // A change told of is found, whatever the note's words said.
        const bool changesA = !c.lookedAt.isEmpty() && c.lookedAt.front() == u"A.md"_qs;
        if (changesA)
            write(u"A.md"_qs, "[p](Plan.md)\n");

        const LinkRewriting links = rewriting(renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}}), notes);
        QStringList looked;
        const auto factsNow = [&](const NotePath& n) {
            looked << n.description();
            return rooted->plainFacts(DiskWriting::at(n));
        };
        const auto named = reader->linkIndex().mayLink(links, {}, factsNow);
        ASSERT_TRUE(named);
        looked.sort();
        QStringList expected = c.lookedAt;
        expected.sort();
        EXPECT_EQ(looked, expected);
        EXPECT_EQ(named->contains(note(u"A.md"_qs)), changesA);

        // What was looked at and found as read is trusted again; a note that changed is
        // looked at until it is read again.
        looked.clear();
        ASSERT_TRUE(reader->linkIndex().mayLink(links, {}, factsNow));
        if (c.vouches && c.unwatched.empty() && c.tells.size() == 1 && !c.tells.front().second.kernelDropped) {
            EXPECT_EQ(looked, changesA ? QStringList{u"A.md"_qs} : QStringList());
        }
    }

    // Another witness is not taken while the first still tells, and is once it has stopped;
    // what was read before it took over is looked at.
    reset();
    reader = std::make_unique<FolderReader>(rooted);
    auto first = std::make_shared<Witness>();
    auto second = std::make_shared<Witness>();
    ASSERT_TRUE(reader->linkIndex().offerWitness(first));
    EXPECT_FALSE(reader->linkIndex().offerWitness(second));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    reader->readSubtree(FolderPath::root(), cancel);
    first->telling = false;
    ASSERT_TRUE(reader->linkIndex().offerWitness(second));
    reader->linkIndex().told(first.get(), "A.md", FolderSignals{.isFile = true});  // no longer listened to
    int looked = 0;
    ASSERT_TRUE(reader->linkIndex().mayLink(rewriting(renaming({{u"Plan.md"_qs, u"Roadmap.md"_qs}}), notes), {},
                                            [&](const NotePath& n) {
                                                ++looked;
                                                return rooted->plainFacts(DiskWriting::at(n));
                                            }));
    EXPECT_EQ(looked, notes.size() - 1);
}

TEST_F(LinkIndexTest, WordsNoNoteHoldsAreForgotten)
{
    write(u"A.md"_qs, "[a](Alpha.md) [[Shared]]\n");
    write(u"B.md"_qs, "[b](Beta.md) [[Shared]]\n");
    reader->readSubtree(FolderPath::root(), cancel);
    LinkIndex& index = reader->linkIndex();
    const std::size_t both = index.wordCount();
    // "a", "alpha", "md", "shared", "b", "beta"
    EXPECT_EQ(both, 6u);

    index.forget(note(u"A.md"_qs));
    EXPECT_EQ(index.wordCount(), 4u);
    // Read again with other words, a note gives up its old ones.
    write(u"B.md"_qs, "[g](Gamma.md)\n");
    reader->readNote(note(u"B.md"_qs));
    EXPECT_EQ(index.wordCount(), 3u);  // "g", "gamma", "md"
    index.forgetGone(LibraryEvent::batch({LibraryEvent::folderGone(FolderPath::root())}));
    EXPECT_EQ(index.wordCount(), 0u);
    // Words given up are taken again without harm.
    reader->readSubtree(FolderPath::root(), cancel);
    EXPECT_EQ(index.wordCount(), 6u);
}

// Small random projects: notes in a few folders linking to each other and to pictures in
// every form, some changed or added after the reading, and a random move.
TEST_F(LinkIndexTest, RandomProjectsRewriteTheSameNotesEitherWay)
{
    const QStringList folders = {u""_qs, u"A"_qs, u"A/B"_qs, u"C d"_qs};
    const QStringList titles = {u"Plan"_qs, u"Plan B"_qs, u"Über Uns"_qs, u"2024 Review"_qs, u"x"_qs,
                                u"Notiz 1"_qs, u"a_b"_qs};
    const int rounds = qEnvironmentVariableIntValue("PENNWICK_LINK_INDEX_ROUNDS") > 0
                           ? qEnvironmentVariableIntValue("PENNWICK_LINK_INDEX_ROUNDS")
                           : 24;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::mt19937 random(static_cast<unsigned>(round * 7919 + 1));
        const auto pick = [&](const auto& list) { return list[static_cast<qsizetype>(random() % list.size())]; };
        const auto pathIn = [](const QString& folder, const QString& name) {
            return folder.isEmpty() ? name : folder + u'/' + name;
        };
        std::map<QString, QString> notes;  // path → folder
        while (notes.size() < 7) {
            const QString folder = pick(folders);
            notes.emplace(pathIn(folder, pick(titles) + u".md"_qs), folder);
        }
        const QStringList pictures = {u"A/pic.png"_qs, u"img.png"_qs};
        std::vector<QString> paths;
        for (const auto& [path, folder] : notes)
            paths.push_back(path);
        const auto relative = [&](const QString& from, const QString& to) {
            QString up;
            for (int depth = from.isEmpty() ? 0 : int(from.count(u'/')) + 1; depth > 0; --depth)
                up += u"../"_qs;
            return up + to;
        };
        const auto line = [&](const QString& folder) -> QByteArray {
            const QString target = random() % 4 == 0 ? pick(pictures) : pick(paths);
            const QString title = target.section(u'/', -1).section(u'.', 0, -2);
            const QByteArray encoded = QUrl::toPercentEncoding(relative(folder, target), "/");
            switch (random() % 8) {
            case 0: return "[t](" + encoded + ")\n";
            case 1: return "[t](<" + relative(folder, target).toUtf8() + "> \"t\")\n";
            case 2: return "![p](" + encoded + "#x)\n";
            case 3: return "[[" + title.toUtf8() + "|shown]] and [[" + title.toUpper().toUtf8() + "#h]]\n";
            case 4: return "[[" + target.section(u'.', 0, -2).toUtf8() + "]]\n";
            case 5: return "[r]: " + encoded + "\n";
            case 6: return "words " + title.toUtf8() + " only\n";
            default: return "[a link\nthat wraps](" + encoded + ")\n";
            }
        };
        Files read;
        for (const QString& picture : pictures)
            read.emplace_back(picture, "png");
        for (const auto& [path, folder] : notes) {
            QByteArray text = "# Note\n";
            for (int k = int(random() % 4); k >= 0; --k)
                text += line(folder);
            read.emplace_back(path, text);
        }
        Files after;
        const auto& [changedPath, changedFolder] = *std::next(notes.begin(), random() % notes.size());
        after.emplace_back(changedPath, "# Changed\n" + line(changedFolder));
        after.emplace_back(u"C d/Late.md"_qs, line(u"C d"_qs));

        Relocation relocation = Relocation::folder(folder(u"A"_qs), folder(u"C d/A"_qs));
        const QString moving = pick(paths);
        switch (random() % 3) {
        case 0: relocation = renaming({{moving, pathIn(notes.at(moving), u"Renamed Ünïcode.md"_qs)}}); break;
        case 1: relocation = renaming({{moving, pathIn(u"Z"_qs, moving.section(u'/', -1))}}); break;
        default: break;
        }
        const auto [indexed, scanned] = bothWays({read, after, relocation});
        EXPECT_EQ(indexed.done, scanned.done) << indexed.failure << scanned.failure;
        EXPECT_TRUE(indexed.files == scanned.files) << describe(relocation) << differences(indexed, scanned);
        EXPECT_EQ(changed(indexed.links), changed(scanned.links));
    }
}

}  // namespace linkIndexTest
}  // namespace pennwick
