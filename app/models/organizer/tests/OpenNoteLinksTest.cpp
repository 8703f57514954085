#include "app/models/organizer/tests/OrganizerOnDisk.h"
#include "platform/rooted-fs/tests/RootedFolderTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cerrno>

namespace openNoteLinksTest {

using namespace pennwick;
using namespace pennwick::testing;
using testpaths::folder;
using testpaths::note;

class OpenNoteLinks : public OrganizerOnDisk {};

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

}  // namespace openNoteLinksTest
