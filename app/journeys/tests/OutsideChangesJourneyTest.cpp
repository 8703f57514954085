// Other programs change many notes at once while the open note has typing that is not
// saved yet: a git checkout, an rsync of another tree, the note deleted and written again.
// The typing stays on screen and the user is asked which version to keep, as for one
// outside change of the open note.
#include "app/journeys/tests/Journey.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/browsing/Library.h"
#include "app/shell/PennwickWindow.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/note-editor/NoteTextView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace pennwick;
using namespace pennwick::journeys;

namespace outsideChangesJourney {

const QString open = QStringLiteral("Open.md");
const QByteArray openOnOther = "# Open\n\nThe note on the other branch.\n";
const QByteArray openOnMain = "# Open\n\nThe note as main has it.\n";

// Enough notes that the change of the open note comes in one burst with many others.
constexpr int folders = 10;
constexpr int notesPerFolder = 30;

QString noteFile(int folder, int note) { return QStringLiteral("Folder %1/Note %2.md").arg(folder).arg(note); }

// The project as the branch `other` has it: the open note and many notes in folders.
std::vector<ProjectFile> otherTree()
{
    std::vector<ProjectFile> files{{open, openOnOther}};
    for (int f = 0; f < folders; ++f)
        for (int n = 0; n < notesPerFolder; ++n)
            files.push_back({noteFile(f, n), QByteArray("# Note\n\nOn other, ") + QByteArray::number(n) + ".\n"});
    return files;
}

// The same project as `main` has it: nearly every note changed, some gone, some new.
std::vector<ProjectFile> mainTree()
{
    std::vector<ProjectFile> files{{open, openOnMain}};
    for (int f = 0; f < folders; ++f)
        for (int n = 0; n < notesPerFolder; ++n) {
            if (n % 7 == 3)
                continue;  // gone on main
            QByteArray bytes = n % 10 == 9 ? QByteArray("# Note\n\nOn other, ") + QByteArray::number(n) + ".\n"
                                           : QByteArray("# Note\n\nOn main, ") + QByteArray::number(n) + ".\n";
            files.push_back({noteFile(f, n), bytes});
        }
    for (int f = 0; f < folders; ++f)
        for (int n = 0; n < notesPerFolder / 8; ++n)
            files.push_back({QStringLiteral("Folder %1/New %2.md").arg(f).arg(n), "# New\n\nOnly on main.\n"});
    return files;
}

void writeTree(const QString& root, const std::vector<ProjectFile>& files)
{
    for (const ProjectFile& file : files) {
        const QString path = root + u'/' + file.path;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(file.bytes);
    }
}

// Runs a program to its end; its output when it fails.
::testing::AssertionResult run(const QString& program, const QStringList& arguments, const QString& in = {},
                               const QStringList& environment = {})
{
    QProcess process;
    if (!in.isEmpty())
        process.setWorkingDirectory(in);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Journey"));
    env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("journey@example.org"));
    env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Journey"));
    env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("journey@example.org"));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // The window goes on while the other program works, as it does for the user.
    Journey::waitFor([&] { return process.state() == QProcess::NotRunning; }, 120000);
    if (process.state() != QProcess::NotRunning || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return ::testing::AssertionFailure() << program.toStdString() << ' ' << arguments.join(u' ').toStdString()
                                             << ": " << process.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

QString gitOutput(const QStringList& arguments, const QString& in, const QStringList& environment = {})
{
    QProcess process;
    process.setWorkingDirectory(in);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("git"), arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Makes the project folder a git repository on the branch `other`, with a branch `main`
// beside it whose tree is `mainTree()`, without touching the project's files.
void makeRepository(const QString& root, const QString& mainDir)
{
    ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"),
                                            QStringLiteral("other")},
                    root));
    ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("add"), QStringLiteral("-A")}, root));
    ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("commit"), QStringLiteral("-q"), QStringLiteral("-m"),
                                            QStringLiteral("other")},
                    root));
    writeTree(mainDir, mainTree());
    const QStringList elsewhere{QStringLiteral("GIT_INDEX_FILE=") + mainDir + QStringLiteral(".index"),
                                QStringLiteral("GIT_WORK_TREE=") + mainDir};
    ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("add"), QStringLiteral("-A")}, root, elsewhere));
    const QString tree = gitOutput({QStringLiteral("write-tree")}, root, elsewhere);
    ASSERT_FALSE(tree.isEmpty());
    QProcess commit;
    commit.setWorkingDirectory(root);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GIT_AUTHOR_NAME"), QStringLiteral("Journey"));
    env.insert(QStringLiteral("GIT_AUTHOR_EMAIL"), QStringLiteral("journey@example.org"));
    env.insert(QStringLiteral("GIT_COMMITTER_NAME"), QStringLiteral("Journey"));
    env.insert(QStringLiteral("GIT_COMMITTER_EMAIL"), QStringLiteral("journey@example.org"));
    commit.setProcessEnvironment(env);
    commit.start(QStringLiteral("git"), {QStringLiteral("commit-tree"), tree, QStringLiteral("-m"), QStringLiteral("main")});
    ASSERT_TRUE(commit.waitForFinished(120000));
    const QString id = QString::fromUtf8(commit.readAllStandardOutput()).trimmed();
    ASSERT_FALSE(id.isEmpty()) << commit.readAllStandardError().toStdString();
    ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("update-ref"), QStringLiteral("refs/heads/main"), id}, root));
}

bool bannerSays(const Journey& j, const QString& words)
{
    for (QLabel* label : j.detail().findChildren<QLabel*>())
        if (label->isVisible() && label->text().contains(words))
            return true;
    return false;
}

// The open note has typing not yet saved; `change` changes it and many notes beside it in
// one burst; then the typing is on screen, the user is asked about the file on disk, and
// quitting does not end the program with the typing lost.
void typingSurvives(Journey& j, const std::function<void()>& change, const QString& expectedBanner,
                    const QByteArray& onDiskAfter, const QString& aNoteThatCame)
{
    ASSERT_TRUE(j.clickNoteAndWait(open));
    ASSERT_TRUE(j.focusText());
    const QString typed = QStringLiteral(" typedbeforethechange");
    j.type(typed);
    ASSERT_TRUE(j.textView()->noteDocument()->text().contains(typed));

    change();
    // The library has seen the whole change.
    ASSERT_TRUE(Journey::waitFor([&] { return j.model().library().entry(Journey::note(aNoteThatCame)).has_value(); },
                                 30000));
    EXPECT_TRUE(Journey::waitFor([&] { return bannerSays(j, expectedBanner); }, 15000))
        << "no banner; the open note is "
        << (j.model().openNote().state().isOpen(Journey::note(open)) ? "open" : "not open");
    ASSERT_NE(j.textView(), nullptr);
    EXPECT_TRUE(j.model().openNote().state().isOpen(Journey::note(open)));
    EXPECT_TRUE(j.textView()->noteDocument()->text().contains(typed)) << j.textView()->noteDocument()->text().toStdString();
    EXPECT_EQ(j.read(open), onDiskAfter);
    j.shot(QStringLiteral("outside-burst"));

    // Quitting saves nothing over the other version and keeps the window, with the typing.
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_FALSE(j.waitUntilTheWindowCloses(3000));
    EXPECT_TRUE(j.window().isVisible());
    EXPECT_EQ(j.read(open), onDiskAfter);
}

TEST(OutsideChangesJourney, ACheckoutOfManyNotesKeepsTheTyping)
{
    QTemporaryDir mainDir;
    Journey j(otherTree());
    makeRepository(j.root(), mainDir.filePath(QStringLiteral("main")));
    typingSurvives(
        j,
        [&] {
            ASSERT_TRUE(run(QStringLiteral("git"), {QStringLiteral("checkout"), QStringLiteral("-q"), QStringLiteral("main")},
                            j.root()));
        },
        QStringLiteral("changed on disk"), openOnMain, QStringLiteral("Folder 9/New 0.md"));
}

TEST(OutsideChangesJourney, AnRsyncOfAnotherTreeKeepsTheTyping)
{
    QTemporaryDir mainDir;
    const QString source = mainDir.filePath(QStringLiteral("main"));
    writeTree(source, mainTree());
    Journey j(otherTree());
    typingSurvives(
        j,
        [&] {
            ASSERT_TRUE(run(QStringLiteral("rsync"),
                            {QStringLiteral("-a"), QStringLiteral("--delete"), source + u'/', j.root() + u'/'}));
        },
        QStringLiteral("changed on disk"), openOnMain, QStringLiteral("Folder 9/New 0.md"));
}

TEST(OutsideChangesJourney, TheOpenNoteDeletedAndWrittenAgainAmongManyKeepsTheTyping)
{
    Journey j(otherTree());
    typingSurvives(
        j,
        [&] {
            ASSERT_TRUE(QFile::remove(j.pathOf(open)));
            writeTree(j.root(), mainTree());
        },
        QStringLiteral("changed on disk"), openOnMain, QStringLiteral("Folder 9/New 0.md"));
}

// As a checkout of thousands of notes does: the other program found the open note
// unchanged when it began, writes note after note for longer than the autosave waits, and
// writes the open note last, over whatever is there by then.
TEST(OutsideChangesJourney, TheOpenNoteRewrittenAtTheEndOfALongBurstKeepsTheTyping)
{
    Journey j(otherTree());
    typingSurvives(
        j,
        [&] {
            NoteDocument* document = j.textView()->noteDocument();
            QElapsedTimer burst;
            burst.start();
            const int longerThanTheAutosave = NoteDocument::autosaveDelayMs + 1500;
            for (int n = 0; burst.elapsed() < longerThanTheAutosave && document->isEdited(); ++n) {
                const QString file = noteFile(n % folders, n / folders % notesPerFolder);
                const QByteArray bytes = "# Note\n\nRewritten " + QByteArray::number(n) + ".\n";
                j.writeOutside(file, bytes);
                ASSERT_TRUE(Journey::waitFor([&] {
                    const auto entry = j.model().library().entry(Journey::note(file));
                    return entry && entry->preview.excerpt().contains(QString::fromUtf8(bytes.mid(8).trimmed()));
                }));
            }
            writeTree(j.root(), mainTree());
        },
        QStringLiteral("changed on disk"), openOnMain, QStringLiteral("Folder 9/New 0.md"));
}

}  // namespace outsideChangesJourney

namespace outsideChangesJourney {

// A checkout that deletes the open note and writes it again only after a long while: the
// library sees the note gone in between, and the typing must still come through.
TEST(OutsideChangesJourney, TheOpenNoteGoneForAWhileKeepsTheTyping)
{
    Journey j(otherTree());
    typingSurvives(
        j,
        [&] {
            ASSERT_TRUE(QFile::remove(j.pathOf(open)));
            ASSERT_TRUE(Journey::waitFor([&] { return !j.model().library().entry(Journey::note(open)).has_value(); },
                                         15000));
            Journey::waitFor([] { return false; }, NoteDocument::autosaveDelayMs + 1500);
            writeTree(j.root(), mainTree());
        },
        QStringLiteral("changed on disk"), openOnMain, QStringLiteral("Folder 9/New 0.md"));
}

}  // namespace outsideChangesJourney
