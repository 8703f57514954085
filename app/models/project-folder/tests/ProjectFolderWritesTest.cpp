/*
 * Checks the requests that change a project: making notes and folders, saving text, colouring and
 * revealing. Each test sends a request, awaits its answer where it has one, and compares that with
 * the files on disk and, in several tests, with the events a listener received. Failures and races
 * with other programs are staged through setFileFaults, whose hook runs at a named step and either
 * returns an errno value or 0 to go on.
 */
#include "app/models/project-folder/tests/PortContract.h"
#include "app/models/project-folder/tests/ProjectFolderTestSupport.h"

#include "platform/note-label/NoteLabel.h"
#include "platform/reveal/Revealer.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>

namespace pennwick {
namespace projectFolderWritesTest {

using namespace testing;
using port_contract::await;

class ProjectFolderWritesTest : public ProjectFixture {
protected:
    NotePath note(const FolderPath& f, const char* name) const { return NotePath(f, QString::fromUtf8(name)); }
    QString pathOf(const RootedPath& path) const { return root + u'/' + path.description(); }
    int labelOf(const QString& relative) const
    {
        // The leading colons are needed because the fixture's own open() hides the system call.
        const int fd = ::open(at(relative).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        // -1 means that the file could not be opened, which keeps it apart from 0, the value the
        // tests expect for a note without a colour.
        const int label = fd >= 0 ? NoteLabel::read(fd) : -1;
        if (fd >= 0)
            ::close(fd);
        return label;
    }
    QStringList names(const QString& relative = {}) const
    {
        // Hidden entries are included so that a temporary file left behind by a write would show
        // up.
        return QDir(relative.isEmpty() ? root : at(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(ProjectFolderWritesTest, ANameTakenByAnotherProgramMeanwhileGivesWayToTheNextFreeOne)
{
    write(QStringLiteral("Ideas/ideas.md"), "old");
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());

    // Another program creates each chosen name just before the folder does, `races` times.
    for (const int races : {1, 10}) {
        SCOPED_TRACE(races);
        int raced = 0;
        // The hook makes the very file the folder is about to create and returns 0, so the folder
        // goes on and meets a real name clash. It holds raced and races by reference, which is why
        // it is taken off again in the same round.
        project->setFileFaults([&](FileStep step, const RootedPath& path) {
            if (step == FileStep::create && raced < races) {
                ++raced;
                QFile taken(pathOf(path));
                EXPECT_TRUE(taken.open(QIODevice::WriteOnly));
            }
            return 0;
        });
        const QString title = races == 1 ? QStringLiteral("Ideas") : QStringLiteral("Trip");
        const auto made = await(project->createNote(folder({"Ideas"}), title, NoteNaming::nextFree, {}));
        project->setFileFaults({});
        EXPECT_EQ(raced, races);
        if (races == 1) {
            ASSERT_TRUE(made);
            // ideas.md was there before; Ideas 2.md went to the other program.
            EXPECT_EQ(made->path, note(folder({"Ideas"}), "Ideas 3.md"));
            EXPECT_EQ(QFileInfo(at(QStringLiteral("Ideas/Ideas 3.md"))).size(), 0);
            EXPECT_TRUE(listener.saw(noteRead(made->path)));
        } else {
            // Ten tries use up Trip.md and Trip 2.md to Trip 10.md. The hook would let an eleventh
            // through, so the absence of Trip 11.md shows that the folder gave up after ten.
            ASSERT_FALSE(made);
            EXPECT_EQ(made.error(), WriteFailure::nameTaken);
            EXPECT_FALSE(QFile::exists(at(QStringLiteral("Ideas/Trip 11.md"))));
        }
    }
    EXPECT_EQ(QFile(at(QStringLiteral("Ideas/ideas.md"))).size(), 3);  // never overwritten

    int raced = 0;
    project->setFileFaults([&](FileStep step, const RootedPath& path) {
        // Only the first makeFolder step is raced: "Archive" is taken and "Archive 2" is free.
        if (step == FileStep::makeFolder && raced++ == 0)
            QDir().mkdir(pathOf(path));
        return 0;
    });
    const auto madeFolder = await(project->createFolder(FolderPath::root(), QStringLiteral("Archive"), {}));
    ASSERT_TRUE(madeFolder);
    EXPECT_EQ(*madeFolder, folder({"Archive 2"}));
    // Looked up without waiting, so the event has to be there by the time the answer is.
    EXPECT_TRUE(listener.saw(folderRead(*madeFolder)));
}

TEST_F(ProjectFolderWritesTest, AnExistingNoteIsReusedAsItIsSpelledOnDisk)
{
    write(QStringLiteral("IDEAS.md"), "kept");
    write(QStringLiteral("Plan.md/inside.md"), "a folder named like a note");
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    listener.clear();

    const auto reused = await(project->createNote(FolderPath::root(), QStringLiteral("Ideas"), NoteNaming::existing, {}));
    ASSERT_TRUE(reused);
    // The title asked for was "Ideas"; the match ignores case and the answer carries the spelling
    // on disk.
    EXPECT_EQ(reused->path, note(FolderPath::root(), "IDEAS.md"));
    EXPECT_EQ(reused->preview, NotePreview::text(QStringLiteral("kept")));
    // The listener was cleared after loading, so this one event comes from the reuse.
    EXPECT_EQ(listener.flat().size(), 1u);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("IDEAS.md"), QStringLiteral("Plan.md")}));

    const auto folderNamed = await(project->createNote(FolderPath::root(), QStringLiteral("Plan"), NoteNaming::existing, {}));
    // Plan.md is taken by a folder, which cannot be reused as a note, and with this naming no
    // other name is tried.
    ASSERT_FALSE(folderNamed);
    EXPECT_EQ(folderNamed.error(), WriteFailure::nameTaken);
}

TEST_F(ProjectFolderWritesTest, AFolderThatCannotBeListedOrWrittenRefusesTheNewItem)
{
    QDir().mkpath(at(QStringLiteral("Locked")));
    auto project = open();
    const struct {
        FileStep step;
        int error;
        WriteFailure failure;
    } cases[] = {
        {FileStep::list, EACCES, WriteFailure::notPermitted},
        {FileStep::create, EROFS, WriteFailure::notPermitted},
        {FileStep::create, ENOSPC, WriteFailure::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        project->setFileFaults([&](FileStep step, const RootedPath&) { return step == c.step ? c.error : 0; });
        const auto made = await(project->createNote(folder({"Locked"}), QStringLiteral("New"), NoteNaming::nextFree, {}));
        ASSERT_FALSE(made);
        EXPECT_EQ(made.error(), c.failure);
    }
    project->setFileFaults({});
    // None of the refused requests may leave a file behind, not even an empty one.
    EXPECT_TRUE(names(QStringLiteral("Locked")).isEmpty());
}

TEST_F(ProjectFolderWritesTest, SavingTextReplacesTheWholeNoteAndKeepsItsColourAndBirth)
{
    write(QStringLiteral("Note.md"), "first version");
    auto project = open();
    // The colour is set before the save, so the new content has to take it over from the old file.
    ASSERT_TRUE(await(project->setColor(NoteColor::green, {NotePath(FolderPath::root(), QStringLiteral("Note.md"))}, {})));
    const NotePath path = note(FolderPath::root(), "Note.md");
    // A reader of its own, which looks at the disk and not at what the project may remember.
    FolderReader reader(*RootedFolder::open(root));
    const auto first = reader.readNote(path);
    ASSERT_TRUE(first);

    ASSERT_TRUE(project->saveText(path, "second"));
    const auto second = reader.readNote(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->preview, NotePreview::text(QStringLiteral("second")));
    EXPECT_EQ(second->color, NoteColor::green);
    EXPECT_EQ(second->created, first->created);

    // Fails at the replace step, after the first save went through. The note must still hold
    // "second", and names() must show no other file beside it.
    project->setFileFaults([](FileStep step, const RootedPath&) { return step == FileStep::replace ? ENOSPC : 0; });
    const auto failed = project->saveText(path, "third");
    ASSERT_FALSE(failed);
    EXPECT_EQ(WriteFailures::from(failed.error()), WriteFailure::failed);
    QFile file(at(QStringLiteral("Note.md")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "second");
    EXPECT_EQ(names(), QStringList{QStringLiteral("Note.md")});  // nothing left behind
}

TEST_F(ProjectFolderWritesTest, AColourIsTheFilesLabelAndArrivesAsOneBatch)
{
    write(QStringLiteral("A.md"), "a");
    write(QStringLiteral("Work/B.md"), "b");
    auto project = open();
    FolderListener listener(*project);
    ASSERT_TRUE(listener.waitForLoaded());
    const std::unordered_set<NotePath> both = {note(FolderPath::root(), "A.md"), note(folder({"Work"}), "B.md")};

    listener.clear();
    ASSERT_TRUE(await(project->setColor(NoteColor::red, both, {})));
    EXPECT_EQ(labelOf(QStringLiteral("A.md")), 6);
    EXPECT_EQ(labelOf(QStringLiteral("Work/B.md")), 6);
    // seen is used and not flat(), so that two notes coloured by one request must arrive as a
    // single batch.
    ASSERT_EQ(listener.seen.size(), 1u);
    ASSERT_EQ(listener.seen.front().kind(), LibraryEvent::Kind::batch);
    for (const LibraryEvent& e : listener.seen.front().events()) {
        ASSERT_EQ(e.kind(), LibraryEvent::Kind::noteRead);
        EXPECT_EQ(e.entry().color, NoteColor::red);
    }

    ASSERT_TRUE(await(project->setColor(NoteColor::none, {note(FolderPath::root(), "A.md")}, {})));
    EXPECT_EQ(labelOf(QStringLiteral("A.md")), 0);

    // A cancelled request colours nothing more and is no failure.
    CancelToken cancelled;
    cancelled.cancel();
    // The token is cancelled before the request starts, so neither file changes: A.md stays at 0
    // and B.md keeps the 6 from before.
    ASSERT_TRUE(await(project->setColor(NoteColor::blue, both, cancelled)));
    EXPECT_EQ(labelOf(QStringLiteral("A.md")), 0);
    EXPECT_EQ(labelOf(QStringLiteral("Work/B.md")), 6);
}

struct RecordingRevealer final : Revealer {
    void reveal(const QList<QUrl>& items) override { calls.append(items); }
    QList<QList<QUrl>> calls;
};

TEST_F(ProjectFolderWritesTest, RevealingShowsTheItemsOfOneRequestTogether)
{
    auto project = open();
    auto revealer = std::make_shared<RecordingRevealer>();
    project->setRevealer(revealer);
    // An empty request must not reach the revealer, so the count below is 1 after two calls.
    project->reveal({});
    project->reveal({ProjectItem::folder(folder({"Work"})), ProjectItem::note(note(FolderPath::root(), "Gone.md"))});
    ASSERT_EQ(revealer->calls.size(), 1);
    // Neither item exists on disk, yet both are passed on: the URLs come from the paths alone. The
    // folder's URL ends in a slash and the note's does not.
    EXPECT_EQ(revealer->calls.front(), (QList<QUrl>{QUrl::fromLocalFile(root + QStringLiteral("/Work/")),
                                                    QUrl::fromLocalFile(root + QStringLiteral("/Gone.md"))}));
}

}  // namespace projectFolderWritesTest
}  // namespace pennwick
