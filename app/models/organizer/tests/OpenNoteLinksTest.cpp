#include "app/models/organizer/tests/OrganizerOnDisk.h"
#include "app/models/project-folder/RelocationRecord.h"
#include "app/models/project-folder/tests/FreshStateFolder.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace openNoteLinksTest {

using namespace pennwick;
using namespace pennwick::testing;
using testpaths::folder;
using testpaths::note;

class OpenNoteLinks : public OrganizerOnDisk {
protected:
    // The note the moves below hold up on disk, open and linking to itself.
    void showTrip()
    {
        write(QStringLiteral("A/Trip.md"), "Up to [top](Trip.md#top)");
        openDisk();
        showOnDisk(note("A/Trip.md"));
    }
};

// Holds a thread of the project until `until`, and never for ever, so that a failing test
// cannot hold the folder's thread past its end.
void waitOnDisk(const std::atomic<bool>& until)
{
    for (int waited = 0; !until && waited < 20'000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct LinkCase {
    const char* name;
    std::function<Organizer::Task(Organizer&)> write;
    const char* openAfter;  // where the open note lives once the write is done
    QByteArray expected;
};

const LinkCase linkCases[] = {
    {"Renamed", [](Organizer& o) { return o.rename(ProjectItem::note(note("A/Trip.md")), QStringLiteral("Journey")); },
     "A/Journey.md", "Up to [top](Journey.md#top), see [inbox](../Inbox.md)"},
    {"FolderMoved", [](Organizer& o) { return o.moveFolder(folder("A"), folder("B")); }, "B/A/Trip.md",
     "Up to [top](Trip.md#top), see [inbox](../../Inbox.md)"},
    {"LinkedNoteRenamed",
     [](Organizer& o) { return o.rename(ProjectItem::note(note("Inbox.md")), QStringLiteral("Tray")); }, "A/Trip.md",
     "Up to [top](Trip.md#top), see [inbox](../Tray.md)"},
};

class OpenNoteLinksCase : public OpenNoteLinks, public ::testing::WithParamInterface<std::tuple<std::size_t, bool>> {};

// A rename or a move that changes the open note's own links goes through its document:
// the editor shows the new links at once, an edit typed before the move (not yet on
// disk) stays, and what the user types afterwards keeps being saved.
TEST_P(OpenNoteLinksCase, TheOpenNoteTakesItsNewLinksInItsDocumentAndKeepsSaving)
{
    const auto [index, pendingEdit] = GetParam();
    const LinkCase& c = linkCases[index];
    write(QStringLiteral("Inbox.md"), "in");
    write(QStringLiteral("A/Trip.md"), "Up to [top](Trip.md#top), see [inbox](../Inbox.md)");
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();
    showOnDisk(note("A/Trip.md"));

    QByteArray expected = c.expected;
    if (pendingEdit) {
        // The save before the move fails, so the edit is still only in the editor.
        auto saves = std::make_shared<int>(0);
        noteFolder->setFaults([saves](FileStep step, const RootedPath&) {
            return step == FileStep::replace && (*saves)++ == 0 ? ENOSPC : 0;
        });
        typeAtEnd(QStringLiteral(" (typed)"));
        expected += " (typed)";
    }
    runWrite(c.write(organizer));
    noteFolder->setFaults({});

    const QString after = QString::fromUtf8(c.openAfter);
    ASSERT_TRUE(openNote.state().isOpen(note(after)));
    EXPECT_EQ(document().text(), QString::fromUtf8(expected));
    EXPECT_EQ(contents(after), expected);
    EXPECT_EQ(document().saveProblem(), NoteDocument::SaveProblem::none);
    EXPECT_EQ(document().undoName(), Organizer::linksActionName());

    typeAtEnd(QStringLiteral("!"));
    EXPECT_TRUE(QCoro::waitFor(openNote.saveNow()));
    EXPECT_EQ(contents(after), expected + "!");
    EXPECT_EQ(document().saveProblem(), NoteDocument::SaveProblem::none);
}

INSTANTIATE_TEST_SUITE_P(Moves, OpenNoteLinksCase,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(linkCases)), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(linkCases[std::get<0>(info.param)].name)
                                    + (std::get<1>(info.param) ? "WithAnUnsavedEdit" : "");
                         });

// The file moves on the folder's thread while the user keeps typing: a link typed then
// follows the rename with the note's other links, since they are rewritten in the text
// the editor holds once the move is done, not in what the disk or an index knew when it
// began.
TEST_F(OpenNoteLinks, ALinkTypedWhileTheFileMovesFollowsTheRename)
{
    showTrip();
    struct Gate {
        std::atomic<bool> reached = false;
        std::atomic<bool> open = false;
    };
    const auto gate = std::make_shared<Gate>();
    disk->setFileFaults([gate](FileStep step, const RootedPath& path) {
        const bool theNote = path.name() == u"Trip.md" || path.name() == u"Journey.md";
        if (step == FileStep::move && theNote && !gate->reached.exchange(true))
            waitOnDisk(gate->open);
        return 0;
    });

    const Organizer::Task renaming = organizer.rename(ProjectItem::note(note("A/Trip.md")), QStringLiteral("Journey"));
    ASSERT_TRUE(waitUntil([&] { return gate->reached.load(); }));
    typeAtEnd(QStringLiteral(", [again](Trip.md)"));
    gate->open = true;
    runWrite(renaming);
    disk->setFileFaults({});

    const QByteArray expected = "Up to [top](Journey.md#top), [again](Journey.md)";
    ASSERT_TRUE(openNote.state().isOpen(note("A/Journey.md")));
    EXPECT_EQ(document().text(), QString::fromUtf8(expected));
    EXPECT_EQ(contents(QStringLiteral("A/Journey.md")), expected);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("A/Trip.md"))));
    EXPECT_EQ(document().saveProblem(), NoteDocument::SaveProblem::none);
}


// A save that began while the move held the file looks for it at the old place only after
// the move is done and the document already points at the new one: the save goes there,
// and the note is not taken for deleted.
TEST_F(OpenNoteLinks, ASaveThatFindsTheFileGoneAfterTheMoveEndedWritesToTheNewPlace)
{
    showTrip();
    struct Gate {
        std::atomic<bool> reached = false;
        std::atomic<bool> open = false;
        std::atomic<bool> looking = false;   // the save is about to look at the old place
        std::atomic<bool> followed = false;  // the document points at the new place
    };
    const auto gate = std::make_shared<Gate>();
    disk->setFileFaults([gate](FileStep step, const RootedPath& path) {
        if (step == FileStep::move && path.name() == u"Trip.md" && !gate->reached.exchange(true))
            waitOnDisk(gate->open);
        return 0;
    });
    const Organizer::Task renaming = organizer.rename(ProjectItem::note(note("A/Trip.md")), QStringLiteral("Journey"));
    ASSERT_TRUE(waitUntil([&] { return gate->reached.load(); }));
    typeAtEnd(QStringLiteral(" typed"));
    // The save's thread comes to the file only once the window has moved on.
    noteFolder->setFaults([gate](FileStep step, const RootedPath& path) {
        if (step == FileStep::open && path == RootedPath({QStringLiteral("A"), QStringLiteral("Trip.md")})
            && !gate->looking.exchange(true))
            waitOnDisk(gate->followed);
        return 0;
    });
    auto saving = document().save();
    gate->open = true;
    ASSERT_TRUE(waitUntil([&] {
        if (document().location() && document().location()->path.name() == u"Journey.md")
            gate->followed = true;
        return renaming->isFinished();
    }));
    const auto saved = QCoro::waitFor(std::move(saving));
    noteFolder->setFaults({});
    disk->setFileFaults({});

    EXPECT_TRUE(gate->looking.load());
    EXPECT_TRUE(saved.hasValue());
    EXPECT_EQ(document().saveProblem(), NoteDocument::SaveProblem::none);
    EXPECT_EQ(contents(QStringLiteral("A/Journey.md")), "Up to [top](Journey.md#top) typed");
    typeAtEnd(QStringLiteral("!"));
    EXPECT_TRUE(QCoro::waitFor(openNote.saveNow()));
    EXPECT_EQ(contents(QStringLiteral("A/Journey.md")), "Up to [top](Journey.md#top) typed!");
}

struct PartCase {
    const char* name;
    const char* open;  // the open note, and what it holds before and after the move
    QByteArray before;
    const char* openAfter;
    QByteArray after;
};

const PartCase partCases[] = {
    {"LinkingToThem", "Inbox.md", "[1](A/One.md) [2](A/Two.md) [3](A/Three.md)", "Inbox.md",
     "[1](B/One.md) [2](A/Two.md) [3](A/Three.md)"},
    {"AmongThem", "A/One.md", "See [two](Two.md), [inbox](../Inbox.md)", "B/One.md",
     "See [two](../A/Two.md), [inbox](../Inbox.md)"},
};

void PrintTo(const PartCase& c, std::ostream* out) { *out << c.name; }

class PartlyMoved : public OpenNoteLinks, public ::testing::WithParamInterface<PartCase> {};

// Three notes move and the second of them is refused: the one that moved stays where it
// went, and the open note's links follow it, in its editor and in its file; the user is
// told of the failure, and nothing is left for the next opening to finish.
TEST_P(PartlyMoved, TheOpenNotesLinksFollowWhatMovedAndTheFailureIsShown)
{
    const PartCase& c = GetParam();
    const FreshStateFolder state;
    ASSERT_TRUE(state.isValid());
    write(QStringLiteral("Inbox.md"), "in");
    for (const char* name : {"A/One.md", "A/Two.md", "A/Three.md"})
        write(QString::fromLatin1(name), "note");
    write(QString::fromLatin1(c.open), c.before);
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("B"))));
    openDisk();
    showOnDisk(note(c.open));
    // In the order the moves go, Three.md comes second.
    disk->setFileFaults([](FileStep step, const RootedPath& path) {
        return step == FileStep::move && path.name() == u"Three.md" ? EIO : 0;
    });
    const Organizer::Task moving =
        organizer.moveNotes({note("A/One.md"), note("A/Two.md"), note("A/Three.md")}, folder("B"));
    ASSERT_TRUE(moving);
    ASSERT_TRUE(waitUntil([&] { return moving->isFinished(); }));
    disk->setFileFaults({});

    EXPECT_TRUE(writes.failure().has_value());
    EXPECT_EQ(contents(QStringLiteral("B/One.md")), c.open == QByteArray("A/One.md") ? c.after : "note");
    EXPECT_EQ(contents(QStringLiteral("A/Two.md")), "note");
    EXPECT_EQ(contents(QStringLiteral("A/Three.md")), "note");
    ASSERT_TRUE(openNote.state().isOpen(note(c.openAfter)));
    EXPECT_EQ(document().text(), QString::fromUtf8(c.after));
    EXPECT_EQ(contents(QString::fromLatin1(c.openAfter)), c.after);
    EXPECT_TRUE(QDir(RelocationRecord::stateFolder()).entryList(QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moves, PartlyMoved, ::testing::ValuesIn(partCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace openNoteLinksTest
