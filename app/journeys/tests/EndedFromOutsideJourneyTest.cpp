// The program told to end from outside (a signal: the session ends, a kill) while the disk
// that holds the notes is full: no one may be there to answer a question, so the typing
// goes into a copy in the home folder and the log says where.
#include "app/journeys/tests/Journey.h"
#include "app/models/application/DiskFolderOpener.h"
#include "app/models/application/Quitting.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/shell/PennwickWindow.h"
#include "platform/app-log/AppLog.h"
#include "platform/quit-signals/QuitSignals.h"
#include "testing/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <mutex>

using namespace pennwick;
using namespace pennwick::journeys;
using pennwick::testing::SmallDisk;

namespace endedFromOutsideJourney {

// Opens the project on the small disk whatever folder the journey names.
class SmallDiskOpener final : public DiskFolderOpener {
public:
    explicit SmallDiskOpener(QString path) : path_(std::move(path)) {}
    QCoro::Task<ProjectFolder::Opening> open(QString) override { return DiskFolderOpener::open(path_); }

private:
    QString path_;
};

// The home folder, for as long as a journey runs.
class HomeFolder {
public:
    explicit HomeFolder(const QString& path) : before_(qgetenv("HOME"))
    {
        QDir().mkpath(path);
        qputenv("HOME", path.toUtf8());
    }
    ~HomeFolder() { qputenv("HOME", before_); }

private:
    QByteArray before_;
};

// The application's log lines, while it lives.
class LogLines final : public AppLog::Sink {
public:
    LogLines() : before_(AppLog::setSink(this)) {}
    ~LogLines() override { AppLog::setSink(before_); }
    void record(const AppLog::Record& record) override
    {
        const std::lock_guard lock(mutex_);
        lines_.push_back(record.message);
    }
    bool has(const QString& line) const
    {
        const std::lock_guard lock(mutex_);
        return lines_.contains(line);
    }
    bool hasStarting(const QString& start) const
    {
        const std::lock_guard lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(), [&](const QString& line) { return line.startsWith(start); });
    }

private:
    AppLog::Sink* before_;
    mutable std::mutex mutex_;
    QStringList lines_;
};

struct Case {
    const char* name;
    bool quitFirst;         // Ctrl+Q before the signal, whose question is then open
    bool homeOnTheDisk;     // the home folder is on the full disk too
    bool nameTaken;         // the home folder already holds a file of the note's name
    const char* copy;       // the copy's name in the home folder; none when it fails too
};

TEST(EndedFromOutsideJourney, TypingThatCannotBeSavedIsKeptAsACopyInTheHomeFolder)
{
    for (const Case& c : {
             Case{"a copy under the note's name", false, false, false, "Errands.md"},
             Case{"a copy beside a file of that name", false, false, true, "Errands 2.md"},
             Case{"the question of a quit is taken back", true, false, false, "Errands.md"},
             Case{"no room for a copy either: the question stays", false, true, false, nullptr},
         }) {
        SCOPED_TRACE(c.name);
        QTemporaryDir place;
        SmallDisk disk(place.filePath(QStringLiteral("disk")));
        if (!disk.isMounted())
            GTEST_SKIP() << "a full disk needs a tmpfs, which only root may mount: " << disk.why();
        QDir().mkpath(disk.path(QStringLiteral("Notes")));
        {
            QFile note(disk.path(QStringLiteral("Notes/Errands.md")));
            ASSERT_TRUE(note.open(QIODevice::WriteOnly));
            note.write("# Errands\n");
        }
        const QString home = c.homeOnTheDisk ? disk.path(QStringLiteral("home")) : place.filePath(QStringLiteral("home"));
        HomeFolder homeFolder(home);
        const QString taken = QDir(home).filePath(QStringLiteral("Errands.md"));
        if (c.nameTaken) {
            QFile other(taken);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("someone else's\n");
        }
        LogLines log;

        Journey j({}, {1024, 720}, std::make_shared<SmallDiskOpener>(disk.path(QStringLiteral("Notes"))));
        ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Errands.md")));
        ASSERT_TRUE(j.focusText());
        ASSERT_TRUE(disk.fill());
        j.type(QStringLiteral("milk and eggs"));
        NoteDocument* document = j.model().openNote().state().document();
        ASSERT_TRUE(document);
        const QByteArray typed = document->fileBytes();
        ASSERT_TRUE(typed.contains("milk and eggs"));

        if (c.quitFirst) {
            j.press(QKeySequence(Qt::CTRL | Qt::Key_Q));
            ASSERT_TRUE(Journey::waitFor([&] { return j.window().unsavedQuestion(); })) << "quitting never asked";
        }
        QuitSignals quitSignals;
        j.window().followQuitSignals(quitSignals);
        ASSERT_EQ(std::raise(SIGTERM), 0);

        if (!c.copy) {
            // Nowhere to keep the text: it stays in the note, and the user is asked.
            ASSERT_TRUE(Journey::waitFor([&] { return j.window().unsavedQuestion(); })) << "nothing was said";
            EXPECT_TRUE(j.window().isVisible());
            EXPECT_TRUE(j.model().openNote().state().document()->text().contains(QStringLiteral("milk and eggs")));
            EXPECT_TRUE(log.hasStarting(QStringLiteral("note copy failed: ")));
            EXPECT_FALSE(log.hasStarting(QStringLiteral("note kept as a copy: ")));
            j.window().quitting().quitWithoutSaving();
            j.window().close();
            EXPECT_TRUE(j.waitUntilTheWindowCloses());
            j.endProgram();
            continue;
        }
        EXPECT_TRUE(j.waitUntilTheWindowCloses()) << "the program never ended";
        j.endProgram();
        const QString copy = QDir(home).filePath(QString::fromUtf8(c.copy));
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << copy.toStdString();
        EXPECT_EQ(kept.readAll(), typed);
        EXPECT_TRUE(log.has(QStringLiteral("note kept as a copy: ") + copy));
        if (c.nameTaken) {
            QFile other(taken);
            ASSERT_TRUE(other.open(QIODevice::ReadOnly));
            EXPECT_EQ(other.readAll(), "someone else's\n");
        }
        // The note itself is as the disk last took it.
        QFile note(disk.path(QStringLiteral("Notes/Errands.md")));
        ASSERT_TRUE(note.open(QIODevice::ReadOnly));
        EXPECT_EQ(note.readAll(), "# Errands\n");
    }
}

}  // namespace endedFromOutsideJourney
