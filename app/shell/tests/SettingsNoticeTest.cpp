/*
 * Checks the settings file before launch from both ends: a file filled by the program's own
 * writers must pass, and a damaged one must be reported once. Both tests hand
 * SettingsFileCheck::prepare a path in a temporary folder, the table of expected entry types and a
 * fixed launch time. An empty result means there is nothing to tell; otherwise the result goes to
 * tellUnusableSettings, which puts up the message box.
 */
#include "app/shell/SettingsEntries.h"
#include "app/shell/tests/ShellHarness.h"
#include "kit/updates/SettingsUpdateDefaults.h"
#include "platform/defaults/SettingsDefaultsStore.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

using namespace pennwick;
using namespace pennwick::testing;

namespace settingsNoticeTest {

// Fixed and in UTC, because the kept file's name is built from it: 16:50:00 comes back as 16-50-00
// in the box's text.
const QDateTime launch(QDate(2026, 12, 17), QTime(16, 50, 0), Qt::UTC);

TEST(SettingsNotice, EveryEntryAsTheProgramWritesItPassesTheCheck)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    const SettingsEntryTypes types = settingsEntryTypes();
    {
        SettingsDefaultsStore store(path);
        for (auto it = types.keys.cbegin(); it != types.keys.cend(); ++it) {
            // Commas, quotes and brackets have meaning in an INI file. An unquoted 220,300 would
            // be read back by QSettings as a list of two strings, so these values try the
            // escaping.
            if (*it == QMetaType::QByteArray)
                store.setData(it.key(), "a, \"b\" = [c]");
            else if (*it == QMetaType::QString)
                store.setString(it.key(), "220,300");
        }
        for (const auto& [prefix, type] : types.prefixes)
            store.setData(prefix + "pennWick.noteSort", "{\"version\":1,\"revision\":2,\"writer\":\"this-computer\"}");
    }
    {
        // QSettings writes pending changes when destroyed, so this scope must end before the check
        // reads the file.
        QSettings settings(path, QSettings::IniFormat);
        SettingsUpdateDefaults updates(settings);
        for (auto it = types.keys.cbegin(); it != types.keys.cend(); ++it)
            if (*it == QMetaType::QDateTime)
                updates.setDate(it.key(), *Instant::fromDateTime(launch));
    }
    EXPECT_EQ(SettingsFileCheck::prepare(path, types, launch), std::nullopt);
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SettingsNotice, ADamagedFileIsToldOnceWithTheNameItIsKeptUnder)
{
    WidgetsFirst widgets;
    QTemporaryDir dir;
    const QString path = dir.filePath("Pennwick.conf");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A bare value is read back as a string, without the @ByteArray(...) form that QSettings
        // gives bytes.
        file.write("[General]\nlastFolderBookmark=/home/me/Notes\n");
    }
    const auto unusable = SettingsFileCheck::prepare(path, settingsEntryTypes(), launch);
    ASSERT_TRUE(unusable);

    QWidget window;
    window.resize(600, 400);
    window.show();
    QMessageBox* box = tellUnusableSettings(*unusable, &window);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(box->text(), QStringLiteral("Pennwick Could Not Read Its Settings"));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("“Pennwick.conf.unreadable-2026-12-17T16-50-00”")))
        << box->informativeText().toStdString();
    box->close();

    // The next launch finds a fresh file, or none, and says nothing.
    EXPECT_EQ(SettingsFileCheck::prepare(path, settingsEntryTypes(), launch), std::nullopt);
}

}  // namespace settingsNoticeTest
