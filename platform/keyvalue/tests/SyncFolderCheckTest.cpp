/*
 * Checks the verdict on a sync folder twice: directly, on a table of paths built in a temporary
 * folder, and through CloudServices, where a refusal must lead to a store that keeps nothing and
 * to a log line. Both compare the folder with a project folder, since the same path may be fine
 * for one project and refused for another.
 */
#include "platform/app-log/RecordingSink.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/CloudServices.h"
#include "platform/keyvalue/NoCloudStore.h"
#include "platform/keyvalue/SyncFolderCheck.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace pennwick;

TEST(SyncFolderCheck, RefusesWhatCannotHoldTheStore)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString notes = root + "/Notes";
    ASSERT_TRUE(QDir().mkpath(notes + "/Journal"));
    ASSERT_TRUE(QDir().mkpath(root + "/Sync"));
    {
        // The inner scope closes the file; only its being there matters.
        QFile file(root + "/file");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600), 0);
    // Lets a path that looks ordinary lead into the system's folders, so comparing the text alone
    // would miss it.
    ASSERT_TRUE(QFile::link("/proc", root + "/kernel"));
    ASSERT_TRUE(QFile::link(notes, root + "/NotesLink"));

    using P = SyncFolderProblem;
    // Each row fits one rule or its near miss. "Notes-sync" shares its first letters with "Notes"
    // yet lies beside it, a 300-byte name exceeds the 255 allowed though the whole path is short
    // enough, and rows "not there yet" are judged by their nearest existing parent.
    const struct {
        const char* what;
        QString path;
        std::optional<P> problem;
    } cases[] = {
        {"empty", "", P::notAbsolute},
        {"relative", "Sync/Pennwick", P::notAbsolute},
        {"relative to here", "./Sync", P::notAbsolute},
        {"a regular file", root + "/file", P::notAFolder},
        {"a pipe", root + "/pipe", P::notAFolder},
        {"a device", "/dev/null", P::notAFolder},
        {"/proc/self", "/proc/self", P::systemFolder},
        {"the kernel's objects", "/sys/kernel", P::systemFolder},
        {"a link to /proc", root + "/kernel", P::systemFolder},
        {"not there yet, in /proc", "/proc/pennwick-sync", P::systemFolder},
        {"20,000 characters", "/" + QString(20'000, 'a'), P::tooLong},
        {"a name of 300 characters", root + "/" + QString(300, 'n'), P::tooLong},
        {"the notes folder", notes, P::projectFolder},
        {"the notes folder, written loosely", notes + "/./Journal/..//", P::projectFolder},
        {"the notes folder through a link", root + "/NotesLink", P::projectFolder},
        {"inside the notes folder", notes + "/Journal", P::insideProject},
        {"not there yet, inside the notes folder", notes + "/.sync", P::insideProject},
        {"holding the notes folder", root, P::holdsProject},
        {"a folder of its own", root + "/Sync", std::nullopt},
        {"not there yet", root + "/Sync/Pennwick", std::nullopt},
        {"beside the notes, a name that starts alike", root + "/Notes-sync", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the row in a failure message, as the loop's line is the same for all.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(syncFolderProblem(c.path, notes), c.problem);
    }
    // With no project open, the project's own rules wait until one is.
    EXPECT_EQ(syncFolderProblem(notes, std::nullopt), std::nullopt);
}

// The project folder is what tips the verdict: the setting stays the same in both halves.
TEST(SyncFolderCheck, ARefusedFolderGivesNoCloudAndALogLine)
{
    QTemporaryDir dir;
    MemoryDefaultsStore settings;
    settings.setString(CloudServices::folderKey, dir.path());
    AppLog::RecordingSink log;

    const CloudServices refused = CloudServices::fromSettings(settings, dir.path());
    EXPECT_NE(dynamic_cast<NoCloudStore*>(refused.store.get()), nullptr);
    EXPECT_EQ(log.messages(AppLog::Category::app), std::vector<QString>{"sync folder refused: projectFolder"});

    // This path only starts like the sync folder and is neither in it nor above it, so the folder
    // is accepted.
    const CloudServices used = CloudServices::fromSettings(settings, dir.path() + "-notes");
    EXPECT_EQ(dynamic_cast<NoCloudStore*>(used.store.get()), nullptr);
    // The setting itself is still read back as it was, whatever the verdict on it.
    EXPECT_EQ(CloudServices::syncFolder(settings), dir.path());
}
