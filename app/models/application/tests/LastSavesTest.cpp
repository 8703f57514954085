#include "app/models/application/LastSaves.h"
#include "app/models/application/tests/AppModelHarness.h"
#include "platform/app-log/RecordingSink.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <atomic>
#include <thread>

using namespace pennwick;
using namespace pennwick::testing;

namespace lastSavesTest {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A notes folder on disk with its note open, and a home folder for copies; the program's
// end is called as the window's thread makes it, with no event loop after it.
struct LastSavesFixture {
    LastSavesFixture()
    {
        EXPECT_TRUE(QDir().mkpath(notes()));
        EXPECT_TRUE(QDir().mkpath(home()));
        writeFile(notePath(), "# Trip\n\npack\n");
        finish(f.model->chooseFolder(notes()));
        EXPECT_TRUE(waitUntil([&] { return f.model->library().state().phase() == LibraryState::Phase::ready(); }));
        f.model->library().select(Selection(FolderSelection::folder(note.folder), {note}));
        EXPECT_TRUE(waitUntil([&] { return f.model->openNote().state().isOpen(note); }));
    }
    QString notes() const { return dir.filePath(QStringLiteral("notes")); }
    QString home() const { return dir.filePath(QStringLiteral("home")); }
    QString notePath() const { return notes() + QStringLiteral("/Trip.md"); }
    NoteDocument& document() { return *f.model->openNote().state().document(); }
    void typeAtEnd(const QString& text)
    {
        QTextCursor cursor(document().textDocument());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    void end(std::chrono::milliseconds patience = std::chrono::seconds(5))
    {
        saveBeforeEnd(f.model->openNote(), home(), patience);
    }
    QStringList copies() const { return QDir(home()).entryList(QDir::Files); }

    QTemporaryDir dir;
    ModelFixture f;
    const NotePath note{FolderPath::root(), QStringLiteral("Trip.md")};
};

TEST(LastSaves, TheTypedTextReachesTheNotesFile)
{
    LastSavesFixture fixture;
    fixture.typeAtEnd(QStringLiteral("passport"));
    fixture.end();
    EXPECT_EQ(fileBytes(fixture.notePath()), "# Trip\n\npack\npassport");
    EXPECT_TRUE(fixture.copies().isEmpty());
}

// A save already on the writer's thread holds an older text: it must not land last.
TEST(LastSaves, ASaveOnItsWayLandsBeforeTheLastText)
{
    LastSavesFixture fixture;
    std::atomic<bool> held{true};
    NoteDocument::writer().post([&held] {
        while (held.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    fixture.typeAtEnd(QStringLiteral("passport"));
    auto saving = fixture.document().save();  // its write waits behind the held one
    fixture.typeAtEnd(QStringLiteral(", tickets"));
    std::thread releasing([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held.store(false);
    });
    fixture.end();
    releasing.join();
    EXPECT_TRUE(finish(std::move(saving)));
    EXPECT_EQ(fileBytes(fixture.notePath()), "# Trip\n\npack\npassport, tickets");
    EXPECT_TRUE(fixture.copies().isEmpty()) << "the earlier save's version is the one expected";
}

TEST(LastSaves, ANoteWhoseFileCannotTakeTheTextIsKeptAsACopy)
{
    struct Case {
        const char* name;
        std::function<void(LastSavesFixture&)> spoil;
        QByteArray onDisk;  // what the note's place holds afterwards
    };
    const std::vector<Case> cases = {
        {"a folder in the note's place",
         [](LastSavesFixture& f) {
             ASSERT_TRUE(QFile::remove(f.notePath()));
             ASSERT_TRUE(QDir().mkpath(f.notePath()));
         },
         QByteArray()},
        // Someone else's version is never written over unasked.
        {"changed on disk by another program",
         [](LastSavesFixture& f) {
             writeFile(f.notePath(), "# Trip\n\ntheirs\n");
             finish(f.f.model->openNote().reload());
             ASSERT_TRUE(f.document().hasConflict());
         },
         "# Trip\n\ntheirs\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LastSavesFixture fixture;
        fixture.typeAtEnd(QStringLiteral("passport"));
        c.spoil(fixture);
        AppLog::RecordingSink log;
        fixture.end();
        EXPECT_EQ(fileBytes(fixture.notePath()), c.onDisk);
        const QString copy = fixture.home() + QStringLiteral("/Trip.md");
        EXPECT_EQ(fileBytes(copy), "# Trip\n\npack\npassport");
        const auto lines = log.messages(AppLog::Category::app);
        EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("note kept as a copy: ") + copy), lines.end());
    }
}

// A disk that hangs the writer's thread does not hold the end: the text goes to a copy.
TEST(LastSaves, AWriteThatTakesTooLongIsCopiedInstead)
{
    LastSavesFixture fixture;
    auto held = std::make_shared<std::atomic<bool>>(true);
    NoteDocument::writer().post([held] {
        while (held->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    fixture.typeAtEnd(QStringLiteral("passport"));
    fixture.end(std::chrono::milliseconds(100));
    EXPECT_EQ(fileBytes(fixture.home() + QStringLiteral("/Trip.md")), "# Trip\n\npack\npassport");
    held->store(false);
    EXPECT_TRUE(waitUntil([&] { return fileBytes(fixture.notePath()) == "# Trip\n\npack\npassport"; }));
}

// The user left an edited note for another one, and the program ends before the first
// note's closing save has so much as started: its text still reaches its file.
TEST(LastSaves, ANoteJustLeftForAnotherIsSavedToo)
{
    LastSavesFixture fixture;
    writeFile(fixture.notes() + QStringLiteral("/Other.md"), "# Other\n");
    // The closing save first looks on the writer's thread whether the file moved; the
    // program ends while that look still waits there.
    auto held = std::make_shared<std::atomic<bool>>(true);
    NoteDocument::writer().post([held] {
        while (held->load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    fixture.typeAtEnd(QStringLiteral("passport"));
    const NotePath other{FolderPath::root(), QStringLiteral("Other.md")};
    fixture.f.model->library().select(Selection(FolderSelection::folder(other.folder), {other}));
    ASSERT_TRUE(waitUntil([&] { return !fixture.f.model->openNote().state().isOpen(fixture.note); }));
    std::thread releasing([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held->store(false);
    });
    fixture.end();
    releasing.join();
    EXPECT_EQ(fileBytes(fixture.notePath()), "# Trip\n\npack\npassport");
    EXPECT_TRUE(fixture.copies().isEmpty());
}

}  // namespace lastSavesTest
