#include "app/models/application/OpenNoteFollower.h"
#include "app/models/application/tests/AppModelHarness.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

using namespace pennwick;
using namespace pennwick::testing;

namespace openNoteFollowerTest {

const NotePath trip(FolderPath::root(), QStringLiteral("Trip.md"));
const NotePath plans(FolderPath::root(), QStringLiteral("Plans.md"));

std::vector<NoteSpec> notes()
{
    return {{FolderPath::root(), QStringLiteral("Trip"), QStringLiteral("# Trip\n"), 1},
            {FolderPath::root(), QStringLiteral("Plans"), QStringLiteral("# Plans\n"), 2}};
}

void select(AppModel& model, std::unordered_set<NotePath> chosen)
{
    model.library().select(Selection(FolderSelection::folder(FolderPath::root()), std::move(chosen)));
}

std::optional<NotePath> openPath(AppModel& model)
{
    const auto& state = model.openNote().state();
    if (state.kind() != OpenNote::State::Kind::open)
        return std::nullopt;
    return state.path();
}

// The model's own policy, with no window: nobody asks it to open the selection.
TEST(OpenNoteFollower, TheOpenNoteFollowsTheSelectionAndTheLayout)
{
    struct Case {
        const char* name;
        std::function<void(AppModel&)> arrange;
        std::optional<NotePath> open;
    };
    const std::vector<Case> cases = {
        {"one note selected", [](AppModel& m) { select(m, {trip}); }, trip},
        {"another note selected", [](AppModel& m) {
             select(m, {trip});
             waitUntil([&] { return openPath(m) == trip; });
             select(m, {plans});
         }, plans},
        {"two notes selected", [](AppModel& m) {
             select(m, {trip});
             waitUntil([&] { return openPath(m) == trip; });
             select(m, {trip, plans});
         }, std::nullopt},
        {"the board shows no open note", [](AppModel& m) {
             select(m, {trip});
             waitUntil([&] { return openPath(m) == trip; });
             m.library().setLayout(NotesLayout::board);
         }, std::nullopt},
        {"back from the board", [](AppModel& m) {
             select(m, {trip});
             m.library().setLayout(NotesLayout::board);
             waitUntil([&] { return !m.openNoteFollower().showing() || m.openNoteFollower().showing()->isFinished(); });
             m.library().setLayout(NotesLayout::list);
         }, trip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.openProject(notes());
        c.arrange(*f.model);
        EXPECT_TRUE(waitUntil([&] {
            const auto& showing = f.model->openNoteFollower().showing();
            return showing && showing->isFinished() && openPath(*f.model) == c.open;
        })) << "open: " << (openPath(*f.model) ? openPath(*f.model)->filename.toStdString() : "none");
    }
}

TEST(OpenNoteFollower, AnotherProjectShowsItsOwnSelection)
{
    ModelFixture f;
    f.openProject(notes());
    select(*f.model, {trip});
    ASSERT_TRUE(waitUntil([&] { return openPath(*f.model) == trip; }));
    const QPointer<NoteDocument> before(f.model->openNote().state().document());

    f.openProject(notes());
    // The new project starts with no note chosen; choosing the same path opens the new
    // project's note, not the old document.
    select(*f.model, {trip});
    ASSERT_TRUE(waitUntil([&] {
        return openPath(*f.model) == trip && f.model->openNote().state().document() != before.data();
    }));
}

// A note on disk that another program rewrites: the library sees the newer date, and the
// open note reads its file again.
TEST(OpenNoteFollower, ANewerDateOfTheOpenNoteReloadsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Trip.md"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Trip\n");
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime);
    }
    ModelFixture f;
    finish(f.model->chooseFolder(dir.path()));
    ASSERT_TRUE(waitUntil([&] { return f.model->library().state().phase() == LibraryState::Phase::ready(); }));
    select(*f.model, {trip});
    ASSERT_TRUE(waitUntil([&] { return openPath(*f.model) == trip; }));
    EXPECT_FALSE(f.model->openNoteFollower().reloading()) << "nothing changed yet";

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("# Trip\n\nWritten elsewhere.\n");
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(waitUntil([&] {
        const auto document = f.model->openNote().state().document();
        return document && document->text() == QStringLiteral("# Trip\n\nWritten elsewhere.\n");
    }, 10000));
    EXPECT_TRUE(f.model->openNoteFollower().reloading());
}

// The system stamps files from a clock that moves in steps of milliseconds: another
// program's write right after a save can carry the same date, and some programs put the
// old date back. The open note reads its file again all the same, whether or not the
// change shows in the note's excerpt.
TEST(OpenNoteFollower, ARewriteUnderTheSameDateReloadsTheOpenNote)
{
    QByteArray longNote("# Trip\n\n");
    for (int line = 0; line < 60; ++line)
        longNote += "A line of the trip's plans that the excerpt does not reach.\n";
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    const std::vector<Case> cases = {
        {"a change the excerpt shows", "# Trip\n", "# Trip\n\nWritten elsewhere.\n"},
        {"a change past the excerpt", longNote + "The end.\n", longNote + "The new end.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Trip.md"));
        const QDateTime date = QDateTime::currentDateTimeUtc().addSecs(-600);
        const auto write = [&](const QByteArray& bytes) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            // The date is set after the bytes are written out, or writing them out sets it again.
            ASSERT_TRUE(file.flush());
            ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
        };
        write(c.before);
        ModelFixture f;
        finish(f.model->chooseFolder(dir.path()));
        ASSERT_TRUE(waitUntil([&] { return f.model->library().state().phase() == LibraryState::Phase::ready(); }));
        select(*f.model, {trip});
        ASSERT_TRUE(waitUntil([&] { return openPath(*f.model) == trip; }));

        write(c.after);
        EXPECT_TRUE(waitUntil([&] {
            const auto document = f.model->openNote().state().document();
            return document && document->text() == QString::fromUtf8(c.after);
        }, 10000));
        EXPECT_EQ(QFileInfo(path).lastModified(), date);
    }
}

}  // namespace openNoteFollowerTest
