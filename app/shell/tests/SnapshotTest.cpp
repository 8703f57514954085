/*
 * Tests the snapshot mode at two levels: its parsing and selecting helpers are called in this
 * process, and the built program is run as a child that draws a picture. The child runs go through
 * Program, which points the configuration and runtime folders into a temporary home and uses Qt's
 * offscreen platform, so no display is needed. What a run did is then judged by its exit code, its
 * standard output and the files left behind.
 */
#include "app/shell/SnapshotDriver.h"
#include "app/shell/tests/ShellHarness.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace pennwick;
using namespace pennwick::testing;

namespace snapshotTest {

TEST(Snapshot, ExcerptLinesTakeAnOptionallySignedDecimal)
{
    const std::vector<std::pair<const char*, std::optional<long long>>> cases = {
        {"2", 2}, {"+2", 2}, {"-1", -1}, {"0", 0}, {" 2", std::nullopt}, {"2 ", std::nullopt},
        {"", std::nullopt}, {"+", std::nullopt}, {"two", std::nullopt}, {"0x2", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Snapshot::parseInteger(QString::fromUtf8(text)), expected) << text;
}

TEST(Snapshot, NoteTitlesDropEmptyPiecesAndKeepSpaces)
{
    // Splitting at the commas gives five pieces, three of them empty. The two left keep their
    // order, and the space after Groceries stays because it may belong to the title.
    EXPECT_EQ(Snapshot::titles(QStringLiteral(",Launch plan,,Groceries ,")),
              (QStringList{QStringLiteral("Launch plan"), QStringLiteral("Groceries ")}));
    EXPECT_TRUE(Snapshot::titles(QStringLiteral(",,")).isEmpty());
}

TEST(Snapshot, SelectingByTitlesChoosesTheirFolderOrAllNotes)
{
    const FolderPath a = testpaths::folder({"A"});
    const FolderPath b = testpaths::folder({"B"});
    WindowFixture f;
    // One is a title in folder A alone, while Two exists in both A and B, so the two lookups below
    // must end in different folder choices.
    f.openProject({{a, QStringLiteral("One"), QStringLiteral("1"), 1},
                   {a, QStringLiteral("Two"), QStringLiteral("2"), 2},
                   {b, QStringLiteral("Two"), QStringLiteral("2"), 3}});
    finish(Snapshot::selectNotesNamed({QStringLiteral("One")}, f.model->library()));
    EXPECT_EQ(f.model->library().selection().folder, FolderSelection::folder(a));
    EXPECT_EQ(f.model->library().selection().notes, std::unordered_set{NotePath(a, QStringLiteral("One.md"))});

    finish(Snapshot::selectNotesNamed({QStringLiteral("Two")}, f.model->library()));
    // Neither folder holds both matches, so the selection moves to all notes, where the two can be
    // selected together.
    EXPECT_EQ(f.model->library().selection().folder, FolderSelection::allNotes());
    EXPECT_EQ(f.model->library().selection().notes.size(), 2u);

    // A title that matches nothing must leave folder and notes as they were, not clear them.
    const Selection before = f.model->library().selection();
    finish(Snapshot::selectNotesNamed({QStringLiteral("Nobody")}, f.model->library()));
    EXPECT_EQ(f.model->library().selection(), before);
}

// Runs the program in a home of its own.
struct Program {
    QTemporaryDir home;
    QByteArray out;
    // Returns the program's exit code, or -1 when it did not start, ran longer than a minute or
    // crashed. The output is replaced only by a run that finished, so check the code before
    // reading it.
    int run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Must match the settings path the first program test builds,
        // config/Pennwick/Pennwick.conf under the home.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QString::fromUtf8(PENNWICK_PROGRAM), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            return -1;
        }
        out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    QString path(const char* name) const { return home.filePath(QString::fromUtf8(name)); }
};

TEST(SnapshotProgram, DrawsEachSurfaceAndLeavesTheUsersSettingsAlone)
{
    Program program;
    const QString settings = program.path("config/Pennwick/Pennwick.conf");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    {
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A value the program could have written itself, so that a run has something of the user's
        // to lose.
        file.write("[General]\nlastFolderBookmark=@ByteArray(mine)\n");
    }

    struct Case {
        QStringList arguments;
        // An empty size asks just for a picture with some area, for surfaces whose size follows
        // from their content.
        std::optional<QSize> size;  // none: the surface's own
    };
    const std::vector<Case> cases = {
        {{}, QSize(1024, 720)},
        {{"--snapshot-main", "--snapshot-layout", "board"}, QSize(1024, 720)},
        {{"--snapshot-main", "--snapshot-note", "Launch plan", "--snapshot-appearance", "dark"}, QSize(1024, 720)},
        {{"--snapshot-preferences", "--snapshot-main"}, std::nullopt},
        {{"--snapshot-daily-sheet"}, std::nullopt},
        {{"--snapshot-name-sheet", "--snapshot-appearance", "dark"}, std::nullopt},
        {{"--snapshot-main", "--snapshot-note", "Launch plan", "--snapshot-mode", "read"}, QSize(1024, 720)},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // A new name for each run, so a picture left by an earlier case cannot pass for this
        // one's.
        const QString png = program.path("shot") + QString::number(index++) + QStringLiteral(".png");
        EXPECT_EQ(program.run(c.arguments + QStringList{"--snapshot-file", png}), 0);
        QImage image(png);
        ASSERT_FALSE(image.isNull());
        if (c.size)
            EXPECT_EQ(image.size(), *c.size);
        else
            EXPECT_GT(image.width() * image.height(), 0);
    }
    QFile file(settings);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte after the whole series, so even a rewrite with the same meaning would
    // show.
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nlastFolderBookmark=@ByteArray(mine)\n"));
}

TEST(SnapshotProgram, ABadPathWritesNothingAndFails)
{
    Program program;
    const QString png = program.path("no/such/folder/shot.png");
    // Exactly 1 is the program's own report of failure; a crash or a timeout would give -1 here.
    EXPECT_EQ(program.run({"--snapshot-main", "--snapshot-file", png}), 1);
    EXPECT_FALSE(QFile::exists(png));
}

TEST(SnapshotProgram, ADashWritesThePictureToStandardOutput)
{
    Program program;
    EXPECT_EQ(program.run({"--snapshot-file", "-"}), 0);
    // The eight-byte PNG signature has to come first: a line of text printed before the picture
    // would spoil the stream for its reader.
    EXPECT_TRUE(program.out.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_FALSE(QFile::exists(program.path("-")));
}

}  // namespace snapshotTest
