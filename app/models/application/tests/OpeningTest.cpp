/*
 * Drives an application model over temporary folders and checks what opening, restoring and
 * switching projects leave behind: the project's state, the stored bookmark, the log and the notes
 * on disk. A test starts a task with chooseFolder or restoreFolder, runs it to its end with
 * finish, then compares. StateLog catches the states passed through on the way, which the final
 * state cannot show. Where the order of steps matters, a Gate holds one step so that the test can
 * look at the model in the middle of a switch.
 */
#include "app/models/application/tests/AppModelHarness.h"
#include "app/models/application/DiskFolderOpener.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "platform/app-log/AppLog.h"
#include "platform/app-log/RecordingSink.h"
#include "platform/bookmark/FolderBookmark.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace pennwick;
using namespace pennwick::testing;

namespace openingTest {

// Project folders on disk, each with one note.
struct Folders {
    // Locals are destroyed in reverse order, so the tests declare Folders before the model: the
    // model goes first, and the directory is deleted under nobody.
    QTemporaryDir dir;
    QString make(const QString& name, const QByteArray& note = "# First\n")
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        QFile file(path + QStringLiteral("/First.md"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed as it leaves scope, so the bytes are written out by the time the
        // caller has the path.
        file.write(note);
        return path;
    }
};

// A file that cannot be read gives the same empty bytes as an empty file, so only a comparison
// with text proves that the file was there.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Every state the project passes through.
struct StateLog {
    explicit StateLog(Project& project)
    {
        // The context object is the receiver, so the connection ends with the log and a later
        // change cannot reach a destroyed vector. The state at construction is not recorded: an
        // empty list means that no change was signalled.
        QObject::connect(&project, &Project::stateChanged, &context, [&] { seen.push_back(project.state()); });
    }
    QObject context;
    std::vector<ProjectState> seen;
};

// The disk's answers, the opening of one path held until the test lets it go on.
class GatedOpener final : public FolderOpener {
public:
    // Compared as text, so it has to be spelled just as the path given to chooseFolder.
    QString heldPath;
    Gate gate;
    QCoro::Task<ProjectFolder::Opening> open(QString path) override
    {
        // The wait comes before the disk is asked, so a held folder has not been touched while the
        // gate is shut.
        if (path == heldPath)
            co_await gate.wait();
        co_return co_await disk_.open(path);
    }
    QCoro::Task<ProjectFolder::BookmarkOpening> openBookmark(QByteArray bytes) override
    {
        return disk_.openBookmark(std::move(bytes));
    }
    QCoro::Task<Expected<QByteArray, QString>> bookmark(std::shared_ptr<ProjectFolder> folder) override
    {
        return disk_.bookmark(std::move(folder));
    }

private:
    DiskFolderOpener disk_;
};

TEST(Opening, RestoringWithoutABookmarkStaysClosed)
{
    ModelFixture f;
    StateLog states(f.model->project());
    finish(f.model->restoreFolder());
    EXPECT_EQ(f.model->project().state(), ProjectState::closed());
    // The closed state alone would also fit a run that went to reopening and back; the empty log
    // rules that out.
    EXPECT_TRUE(states.seen.empty()) << "never reopening";
    EXPECT_FALSE(f.model->opening());
}

TEST(Opening, AChosenFolderOpensAndIsRemembered)
{
    Folders folders;
    const QString path = folders.make(QStringLiteral("Notes"));
    ModelFixture f;
    finish(f.model->chooseFolder(path));
    EXPECT_EQ(f.model->project().state(), ProjectState::open(QStringLiteral("Notes"), FolderAccess::readWrite));
    const auto stored = f.defaults.data(AppModel::bookmarkKey());
    ASSERT_TRUE(stored);
    const auto resolved = FolderBookmark::resolve(*stored);
    ASSERT_TRUE(resolved.hasValue());
    // A temporary directory may be reached through a symbolic link, which gives one folder two
    // spellings. Canonical paths compare the folder itself.
    EXPECT_EQ(QDir(resolved->path).canonicalPath(), QDir(path).canonicalPath());
    // An open project does not yet mean listed notes, so the entry is looked up only after the
    // library is ready.
    EXPECT_TRUE(waitUntil([&] { return f.model->library().state().phase() == LibraryState::Phase::ready(); }));
    EXPECT_TRUE(f.model->library().entry(NotePath(FolderPath::root(), QStringLiteral("First.md"))));
}

TEST(Opening, ReopeningTheOpenFolderMakesANewPortAndStoresTheBookmarkAgain)
{
    Folders folders;
    const QString path = folders.make(QStringLiteral("Notes"));
    ModelFixture f;
    finish(f.model->chooseFolder(path));
    const auto first = f.model->project().port();
    // With the key removed, finding it again at the end proves that the second opening stored it,
    // and not the first.
    f.defaults.remove(AppModel::bookmarkKey());
    finish(f.model->chooseFolder(path));
    EXPECT_NE(f.model->project().port(), first);
    EXPECT_TRUE(f.defaults.data(AppModel::bookmarkKey()));
}

TEST(Opening, AFolderThatCannotOpenMakesTheProjectUnavailableAndKeepsTheBookmark)
{
    Folders folders;
    ModelFixture f;
    AppLog::RecordingSink log;
    // These bytes are no real bookmark. They need not be, as the test only checks that the failed
    // choice leaves them as they were.
    f.defaults.setData(AppModel::bookmarkKey(), QByteArray("kept"));
    // The slash at the end is deliberate: the state must still name the folder "Nowhere", and not
    // an empty last part of the path.
    finish(f.model->chooseFolder(folders.dir.filePath(QStringLiteral("Nowhere/"))));
    EXPECT_EQ(f.model->project().state(), ProjectState::unavailable(QStringLiteral("Nowhere"), LibraryFailure::missing));
    EXPECT_EQ(f.defaults.data(AppModel::bookmarkKey()), QByteArray("kept"));
    const auto lines = log.messages(AppLog::Category::app);
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("folder did not open: LibraryFailure::missing")), lines.end());
}

TEST(Opening, ABookmarkWhoseFolderWasDeletedGoesThroughReopeningToUnavailable)
{
    Folders folders;
    const QString path = folders.make(QStringLiteral("Gone"));
    // The bookmark is made while the folder exists and the folder is deleted afterwards, which
    // leaves bytes that are well formed but lead nowhere.
    const auto bytes = FolderBookmark::make(path);
    ASSERT_TRUE(bytes.hasValue());
    ASSERT_TRUE(QDir(path).removeRecursively());

    ModelFixture f;
    f.defaults.setData(AppModel::bookmarkKey(), *bytes);
    AppLog::RecordingSink log;
    StateLog states(f.model->project());
    finish(f.model->restoreFolder());

    // Asserted and not just expected, because the lines below index both entries.
    ASSERT_EQ(states.seen.size(), 2u);
    EXPECT_EQ(states.seen[0], ProjectState::reopening());
    EXPECT_EQ(states.seen[1].kind(), ProjectState::Kind::unavailable);
    // The model was given only the bookmark's bytes, so the name of the deleted folder has to come
    // from them.
    EXPECT_EQ(states.seen[1].name(), std::optional(QStringLiteral("Gone")));
    // The test leaves open which failure a deleted folder gives: the expected line is built from
    // the reason in the state, so log and state must agree.
    const QString expected = QStringLiteral("folder did not open: ") + AppLog::debugText(*states.seen[1].reason());
    const auto lines = log.messages(AppLog::Category::app);
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    EXPECT_EQ(f.defaults.data(AppModel::bookmarkKey()), *bytes) << "the next launch tries it again";
}

TEST(Opening, AStaleBookmarkIsReplacedOnceItsFolderIsOpen)
{
    Folders folders;
    const QString path = folders.make(QStringLiteral("Before"));
    const auto bytes = FolderBookmark::make(path);
    ASSERT_TRUE(bytes.hasValue());
    // The folder keeps its identity but loses its path. The bookmark made for "Before" must still
    // lead to it under the name "After".
    ASSERT_TRUE(QDir().rename(path, folders.dir.filePath(QStringLiteral("After"))));

    ModelFixture f;
    f.defaults.setData(AppModel::bookmarkKey(), *bytes);
    finish(f.model->restoreFolder());
    EXPECT_EQ(f.model->project().state(), ProjectState::open(QStringLiteral("After"), FolderAccess::readWrite));
    const auto stored = f.defaults.data(AppModel::bookmarkKey());
    ASSERT_TRUE(stored);
    // Different bytes alone would not be enough: the new bookmark must also resolve without being
    // stale, or each launch would have to replace it again.
    EXPECT_NE(*stored, *bytes);
    const auto resolved = FolderBookmark::resolve(*stored);
    ASSERT_TRUE(resolved.hasValue());
    EXPECT_FALSE(resolved->stale);
}

TEST(Opening, ASecondChoiceCancelsTheFirstAndWaitsForItsEnd)
{
    Folders folders;
    const QString first = folders.make(QStringLiteral("First"));
    const QString second = folders.make(QStringLiteral("Second"));
    auto opener = std::make_shared<GatedOpener>();
    opener->heldPath = first;

    // The model is built by hand here so that it gets the gated opener. It takes the stores by
    // pointer, so they are declared before it and outlive it.
    application<QGuiApplication>();
    MemoryDefaultsStore defaults;
    NoCloudStore cloud;
    NoAccount account;
    AppModel model(AppModel::Environment{&defaults, &cloud, &account, PreferencesReach::thisComputerOnly, {}, opener, {}});
    StateLog states(model.project());

    auto one = model.chooseFolder(first);
    // The first choice must have reached the opener before the second is made; otherwise the test
    // would not cancel an opening under way.
    waitUntil([&] { return opener->gate.isWaitedFor(); });
    auto two = model.chooseFolder(second);
    EXPECT_TRUE(one->isCancelled());
    // This gives the second choice time to finish too early. Without it the next check would pass
    // merely because nothing had run yet.
    runFor(50);
    EXPECT_FALSE(two->isFinished()) << "the second waits for the first";
    opener->gate.open();
    finish(two);
    EXPECT_TRUE(one->isFinished());
    // Had the first choice switched the project before giving way, there would be two entries,
    // "First" and then "Second".
    ASSERT_EQ(states.seen.size(), 1u) << "the first never switched";
    EXPECT_EQ(states.seen[0], ProjectState::open(QStringLiteral("Second"), FolderAccess::readWrite));
    const auto resolved = FolderBookmark::resolve(*defaults.data(AppModel::bookmarkKey()));
    EXPECT_EQ(QDir(resolved->path).canonicalPath(), QDir(second).canonicalPath());
    runFor(1);
}

TEST(Opening, SwitchingSavesTheOpenNoteFirst)
{
    Folders folders;
    const QString first = folders.make(QStringLiteral("First"), "# First\n");
    const QString second = folders.make(QStringLiteral("Second"));
    ModelFixture f;
    finish(f.model->chooseFolder(first));
    waitUntil([&] { return f.model->library().state().phase() == LibraryState::Phase::ready(); });
    const NotePath note(FolderPath::root(), QStringLiteral("First.md"));
    f.model->library().select(Selection(FolderSelection::allNotes(), {note}));
    f.settle();
    ASSERT_TRUE(f.model->openNote().state().isOpen(note));

    // The edit goes into the document in memory only, so at this point the file still holds "#
    // First\n" and the typed line can be lost.
    QTextCursor cursor(f.model->openNote().state().document()->textDocument());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("typed just now\n"));

    // Well before the autosave: the switch itself must save the text.
    finish(f.model->chooseFolder(second));
    EXPECT_EQ(f.model->project().state(), ProjectState::open(QStringLiteral("Second"), FolderAccess::readWrite));
    EXPECT_EQ(fileBytes(first + QStringLiteral("/First.md")), QByteArray("# First\ntyped just now\n"));
    // Both folders hold a First.md, yet the old selection must not open the new project's note of
    // the same path.
    EXPECT_EQ(f.model->openNote().state().kind(), OpenNote::State::Kind::none);
}

TEST(Opening, SwitchingWaitsForTheRunningWriteAndClearsTheOldProjectsTraces)
{
    Folders folders;
    const QString second = folders.make(QStringLiteral("Second"));
    ModelFixture f;
    auto port = f.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("ship it"), 1}});
    // A step of the organizer's, and one of another owner's that stays.
    QObject other;
    // Steps are told apart by their owner. The organizer's is added last, so undoName would give
    // "Move" if the switch left it in place.
    f.model->undo().add(&other, QStringLiteral("Other"), [] {});
    f.model->undo().add(&f.model->organizer(), QStringLiteral("Move"), [] {});
    // The search, its focus and the find command each leave something set, so that the checks at
    // the end cannot pass on values that were empty all along.
    f.model->setSearchText(QStringLiteral("ship"));
    f.model->search().setFocused(true);
    f.openNote(NotePath(FolderPath::root(), QStringLiteral("Trip.md")));
    f.model->find(FindAction::show);

    Gate gate;
    // Holds the new note's creation, so the write is still running when the other folder is
    // chosen.
    port->createGate = &gate;
    auto write = f.model->organizer().newNote();
    ASSERT_TRUE(write);
    auto opening = f.model->chooseFolder(second);
    runFor(50);
    // Cancelling only asks the write to stop. It still waits at the gate, and the old port must
    // stay in use and unclosed until it has really ended.
    EXPECT_TRUE(write->isCancelled());
    EXPECT_EQ(f.model->project().port(), port) << "nothing changes before the write ended";
    EXPECT_EQ(port->closed, 0);

    gate.open();
    finish(opening);
    EXPECT_EQ(port->closed, 1);
    EXPECT_EQ(f.model->project().state(), ProjectState::open(QStringLiteral("Second"), FolderAccess::readWrite));
    EXPECT_EQ(f.model->undo().undoName(), QStringLiteral("Other")) << "the organizer's steps go with the project";
    EXPECT_FALSE(f.model->pendingFind());
    EXPECT_EQ(f.model->search().text(), QString());
    EXPECT_FALSE(f.model->search().state().query.isActive());
    EXPECT_FALSE(f.model->search().isFocused());
    EXPECT_GE(f.pictures->emptied, 1);
}

TEST(Opening, TheSampleProjectLeavesTheBookmarkAlone)
{
    ModelFixture f;
    f.defaults.setData(AppModel::bookmarkKey(), QByteArray("kept"));
    // This project is built from note specs and has no folder to remember, so the bookmark of the
    // last real folder must survive it.
    f.openProject({{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("text"), 1}});
    EXPECT_EQ(f.defaults.data(AppModel::bookmarkKey()), QByteArray("kept"));
}

}  // namespace openingTest
