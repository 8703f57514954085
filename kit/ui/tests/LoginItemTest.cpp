/*
 * Checks the login item at two levels: LoginItem against a fake service whose answers are set by
 * hand, and XdgAutostartService against real files in a temporary folder. A write goes through
 * LoginItem to the service, and what the item then shows comes from the status the service
 * reports, not from the value asked for. A failure is expected as a log line at the first level
 * and as a returned value at the second. The quoting helpers are also checked alone, since the
 * Exec line depends on them.
 */
#include "kit/ui/LoginItem.h"
#include "kit/ui/XdgAutostartService.h"
#include "kit/ui/tests/FakeLoginItemService.h"
#include "kit/ui/tests/KitTestApp.h"

#include "testing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pennwick {
namespace loginItemTest {

using FakeService = testing::FakeLoginItemService;

// Replaces Qt's message handler while the object lives and puts the earlier one back at the end.
// The handler is shared by the whole process, so captures may nest but must end in reverse order.
struct LogCapture {
    LogCapture() { previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous); }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        lines() << QStringLiteral("%1|%2|%3").arg(int(type)).arg(QString::fromLatin1(context.category), message);
    }
    // Qt takes a plain function pointer, which can carry no object, so the lines sit in a static
    // list. It outlives each capture and keeps growing until a test clears it.
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
    QtMessageHandler previous;
};

TEST(LoginItemTest, WritesThenShowsWhatTheSystemReports)
{
    testing::kitTestApp();
    struct Case {
        LoginItemStatus before;
        LoginItemStatus afterRegister;
        std::optional<QString> refusal;
        bool write;
        bool enabledAfter;
        int notifications;
        bool logged;
    };
    // Asking for on when it is already on still calls the service but notifies nobody (row 2).
    // Pending approval counts as off, without a log line (row 3). A refusal keeps the old status
    // and is logged: in the last row off is asked for and refused, so the item stays on with 0
    // notifications.
    const Case cases[] = {
        {LoginItemStatus::notRegistered, LoginItemStatus::enabled, {}, true, true, 1, false},
        {LoginItemStatus::enabled, LoginItemStatus::enabled, {}, true, true, 0, false},
        {LoginItemStatus::notRegistered, LoginItemStatus::requiresApproval, {}, true, false, 0, false},
        {LoginItemStatus::notRegistered, LoginItemStatus::enabled, QString("Operation not permitted"), true, false, 0,
         true},
        {LoginItemStatus::enabled, LoginItemStatus::enabled, {}, false, false, 1, false},
        {LoginItemStatus::enabled, LoginItemStatus::enabled, QString("Read-only file system"), false, true, 0, true},
    };
    for (const Case& c : cases) {
        auto service = std::make_unique<FakeService>();
        // Taken before the move below empties the unique_ptr; it stays usable while the item owns
        // the service.
        FakeService* fake = service.get();
        fake->current = c.before;
        fake->afterRegister = c.afterRegister;
        fake->refusal = c.refusal;
        LoginItem item(std::move(service));
        QSignalSpy changes(&item, &LoginItem::enabledChanged);
        LogCapture::lines().clear();
        {
            LogCapture capture;
            item.setOpensAtLogin(c.write);
        }
        EXPECT_EQ(fake->calls, 1);
        EXPECT_EQ(item.enabled(), c.enabledAfter);
        EXPECT_EQ(item.opensAtLogin(), c.enabledAfter);
        EXPECT_EQ(changes.count(), c.notifications);
        if (c.logged) {
            ASSERT_EQ(LogCapture::lines().size(), 1);
            EXPECT_EQ(LogCapture::lines().front(),
                      QStringLiteral("%1|app.corvalo.login|login item change failed: %2").arg(int(QtCriticalMsg)).arg(*c.refusal));
        } else {
            EXPECT_TRUE(LogCapture::lines().isEmpty());
        }
    }
}

TEST(LoginItemTest, RefreshReadsTheStatusAgain)
{
    testing::kitTestApp();
    auto service = std::make_unique<FakeService>();
    FakeService* fake = service.get();
    fake->current = LoginItemStatus::enabled;
    LoginItem item(std::move(service));
    EXPECT_TRUE(item.enabled());
    fake->current = LoginItemStatus::notRegistered; // switched off in the desktop's settings
    // The item answers from what it read earlier, so an outside change goes unseen until
    // refresh().
    EXPECT_TRUE(item.enabled());
    QSignalSpy changes(&item, &LoginItem::enabledChanged);
    item.refresh();
    EXPECT_FALSE(item.enabled());
    // Nothing changed since the last refresh, so this one must not notify and the count stays 1.
    item.refresh();
    EXPECT_EQ(changes.count(), 1);
}

TEST(DesktopEntryQuoting, ExecArgumentsAndStrings)
{
    struct Case {
        const char* argument;
        const char* exec;
    };
    // A space, or the $, backtick and backslash of row 5, brings quotes around the argument;
    // inside them those three and the double quote get a backslash. A percent sign is doubled but
    // needs no quotes by itself. An empty argument becomes a pair of quotes, or it would vanish
    // from the command line.
    const Case cases[] = {
        {"/usr/bin/pennwick", "/usr/bin/pennwick"},
        {"/opt/My Apps/pennwick", "\"/opt/My Apps/pennwick\""},
        {"/opt/100%/pennwick", "/opt/100%%/pennwick"},
        {"/opt/say \"hi\"/app", "\"/opt/say \\\"hi\\\"/app\""},
        {"/opt/a$b`c\\d", "\"/opt/a\\$b\\`c\\\\d\""},
        {"", "\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExecArgument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.exec)) << c.argument;
    EXPECT_EQ(desktopStringValue("a\\b\nc"), QString("a\\\\b\\nc"));
}

TEST(XdgAutostart, WritesReadsAndRemovesTheEntry)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    XdgAutostartService service(config.path(), "app.corvalo.pennwick", "Pennwick",
                                "/home/me/My Apps/100% \"real\"/pennwick");
    EXPECT_EQ(service.entryPath(), config.filePath("autostart/app.corvalo.pennwick.desktop"));
    EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);

    EXPECT_EQ(service.registerItem(), std::nullopt);
    EXPECT_EQ(service.status(), LoginItemStatus::enabled);
    QFile file(service.entryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The path is escaped twice: as an argument each inner quote gets one backslash, then as a
    // string value that backslash is doubled, so the file holds two. The percent sign is doubled
    // once.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              QString("[Desktop Entry]\nType=Application\nName=Pennwick\n"
                      "Exec=\"/home/me/My Apps/100%% \\\\\"real\\\\\"/pennwick\"\n"
                      "Terminal=false\nX-GNOME-Autostart-enabled=true\n"));
    // QFile refuses to open a file that is already open, so it must be closed before the append
    // below.
    file.close();

    // Switched off in the desktop's settings.
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Hidden=true\n");
    file.close();
    EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);

    EXPECT_EQ(service.unregisterItem(), std::nullopt);
    EXPECT_FALSE(QFile::exists(service.entryPath()));
    EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);
    // Removing an entry that is already gone counts as success.
    EXPECT_EQ(service.unregisterItem(), std::nullopt);
}

TEST(XdgAutostart, FailuresAreDescribedNotThrown)
{
    QTemporaryDir config;
    // A file where the autostart folder should be.
    QFile blocker(config.filePath("autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    XdgAutostartService service(config.path(), "app.corvalo.pennwick", "Pennwick", "/usr/bin/pennwick");
    EXPECT_NE(service.registerItem(), std::nullopt);
    EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);

    // The id becomes part of the file name, so one that climbs out of the autostart folder is
    // refused and reported as notFound, not as notRegistered.
    XdgAutostartService unnamed(config.path(), "../escape", "Pennwick", "/usr/bin/pennwick");
    EXPECT_NE(unnamed.registerItem(), std::nullopt);
    EXPECT_EQ(unnamed.status(), LoginItemStatus::notFound);
    EXPECT_FALSE(QFile::exists(config.filePath("escape.desktop")));
}

} // namespace loginItemTest
} // namespace pennwick
