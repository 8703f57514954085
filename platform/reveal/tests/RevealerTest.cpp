/*
 * Tests revealing at two levels. Recording fakes show which URIs the revealer asks for and which
 * folder it falls back to; then the real D-Bus service talks to a fake file manager on a bus
 * daemon started for each test. In the bus tests client and server share one thread, so calls and
 * answers move only while waitUntil lets events run. The last test uses a connection that was
 * never made.
 */
#include "platform/reveal/FileManagerRevealer.h"
#include "platform/reveal/FreedesktopFileManager.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <vector>

namespace pennwick {
namespace {

using testing::waitUntil;

// Answers inside the call with whatever `takes` says, so tests using it can check the outcome
// right after reveal() with no event loop.
struct RecordingService final : FileManagerService {
    bool takes = true;
    std::vector<QStringList> requests;
    void showItems(const QStringList& uris, std::function<void(bool)> done) override
    {
        requests.push_back(uris);
        done(takes);
    }
};

// Counts the answers a real service gives, so that a test can wait for the last of them.
struct AnswerCounting final : FileManagerService {
    explicit AnswerCounting(std::shared_ptr<FileManagerService> inner) : inner(std::move(inner)) {}
    std::shared_ptr<FileManagerService> inner;
    std::vector<bool> answers;
    void showItems(const QStringList& uris, std::function<void(bool)> done) override
    {
        // The callback keeps a bare pointer to this object, so a test must hold the object until
        // the answer has come.
        inner->showItems(uris, [this, done = std::move(done)](bool taken) {
            // Recording and passing on happen in one callback, so a test that sees the answer
            // after waiting also sees any folder the fallback opened.
            answers.push_back(taken);
            done(taken);
        });
    }
};

struct RecordingOpener final : FolderLauncher {
    std::vector<QUrl> opened;
    void openFolder(const QUrl& folder) override { opened.push_back(folder); }
};

TEST(Revealer, AsksTheFileManagerForAllItemsInOrder)
{
    auto service = std::make_shared<RecordingService>();
    auto opener = std::make_shared<RecordingOpener>();
    FileManagerRevealer revealer(service, opener);

    // An empty list must return before the service is asked, as there is no first item to take a
    // folder from.
    revealer.reveal({});
    EXPECT_TRUE(service->requests.empty());

    revealer.reveal({QUrl::fromLocalFile(QStringLiteral("/home/ann/Notes/Travel/")),
                     QUrl::fromLocalFile(QStringLiteral("/home/ann/Notes/Été #1.md"))});
    ASSERT_EQ(service->requests.size(), 1u);
    // The folder keeps its trailing slash. É becomes its two UTF-8 bytes %C3%89, the space %20,
    // and # becomes %23, since a bare # would start a URL fragment and cut the name short.
    EXPECT_EQ(service->requests[0], (QStringList{QStringLiteral("file:///home/ann/Notes/Travel/"),
                                                  QStringLiteral("file:///home/ann/Notes/%C3%89t%C3%A9%20%231.md")}));
    EXPECT_TRUE(opener->opened.empty());
}

TEST(Revealer, OpensTheFolderHoldingTheFirstItemWhenNoFileManagerTakesIt)
{
    auto service = std::make_shared<RecordingService>();
    service->takes = false;
    auto opener = std::make_shared<RecordingOpener>();
    FileManagerRevealer revealer(service, opener);
    revealer.reveal({QUrl::fromLocalFile(QStringLiteral("/home/ann/Notes/Travel/Rome.md")),
                     QUrl::fromLocalFile(QStringLiteral("/home/ann/Notes/Inbox.md"))});
    // Just the first item decides: Rome.md gives Notes/Travel/, and the folder of Inbox.md is not
    // opened as well.
    EXPECT_EQ(opener->opened, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/ann/Notes/Travel/"))});
}

TEST(Revealer, ContainingFolder)
{
    // A folder written with or without its last slash gives the same parent, and an item directly
    // under the root gives the root itself.
    const std::vector<std::pair<QString, QString>> cases = {
        {"/a/b/c.md", "/a/b/"},
        {"/a/b/c/", "/a/b/"},
        {"/a/b/c", "/a/b/"},
        {"/a", "/"},
    };
    for (const auto& [item, folder] : cases)
        EXPECT_EQ(FileManagerRevealer::containingFolder(QUrl::fromLocalFile(item)), QUrl::fromLocalFile(folder)) << item.toStdString();
}

// A file manager on a private bus that records what it was asked to show.
class FakeFileManager final : public QDBusVirtualObject {
public:
    std::vector<QList<QVariant>> calls;
    QString introspect(const QString&) const override
    {
        return QStringLiteral(R"(<interface name="org.freedesktop.FileManager1">
  <method name="ShowItems"><arg type="as" name="URIs" direction="in"/><arg type="s" name="StartupId" direction="in"/></method>
</interface>)");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // Returning false tells QtDBus the message was not handled, so the caller gets an error
        // reply.
        if (message.member() != QLatin1String("ShowItems"))
            return false;
        // The arguments are stored before the reply goes out, so `calls` is filled by the time the
        // client has its answer.
        calls.push_back(message.arguments());
        // An empty reply is enough: the client looks only at whether it is an error, so this
        // counts as taken.
        connection.send(message.createReply());
        return true;
    }
};

// A bus of our own, so that no real file manager is started by a test.
class PrivateBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        testing::application();
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(dir.isValid());
        const QString config = dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The socket goes into the temporary directory, put in for %1. Any connection may own any
        // name, which lets a test claim the file manager's, and no service directories are listed,
        // so the bus has nothing to start for a name without an owner.
        file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(dir.path()).toUtf8());
        file.close();
        // With --nofork the daemon stays the very process that QProcess started, so TearDown can
        // kill it; --print-address makes it write its address to the output read below.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        ASSERT_TRUE(daemon.waitForStarted());
        // The address is printed once the daemon is listening, so having it means the connections
        // below can be made.
        ASSERT_TRUE(daemon.waitForReadyRead(10000));
        const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Two connection names are needed: connecting again under the same name would hand back
        // the first connection, and the call would not pass between two bus clients.
        client.emplace(QDBusConnection::connectToBus(address, QStringLiteral("reveal-client")));
        server.emplace(QDBusConnection::connectToBus(address, QStringLiteral("reveal-server")));
        ASSERT_TRUE(client->isConnected());
        ASSERT_TRUE(server->isConnected());
    }
    void TearDown() override
    {
        // Our copies go first, because QtDBus keeps a connection open after disconnectFromBus()
        // while a QDBusConnection still refers to it.
        client.reset();
        server.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("reveal-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("reveal-server"));
        // TearDown also runs after a skipped or failed SetUp, when the daemon may never have
        // started.
        if (daemon.state() != QProcess::NotRunning) {
            daemon.kill();
            daemon.waitForFinished();
        }
    }

    // Declared first and so destroyed last, after the daemon whose socket lives in it.
    QTemporaryDir dir;
    QProcess daemon;
    std::optional<QDBusConnection> client, server;
};

TEST_F(PrivateBus, ShowItemsReachesTheFileManagerWithoutWaiting)
{
    FakeFileManager fileManager;
    // The object is registered before the name is claimed, so whoever finds the name also finds
    // something at the path.
    ASSERT_TRUE(server->registerVirtualObject(QString::fromLatin1(FreedesktopFileManager::path), &fileManager));
    ASSERT_TRUE(server->registerService(QString::fromLatin1(FreedesktopFileManager::service)));

    auto opener = std::make_shared<RecordingOpener>();
    auto service = std::make_shared<AnswerCounting>(std::make_shared<FreedesktopFileManager>(*client));
    FileManagerRevealer revealer(service, opener);
    const QList<QUrl> items = {QUrl::fromLocalFile(QStringLiteral("/n/Travel/")), QUrl::fromLocalFile(QStringLiteral("/n/a b.md"))};
    revealer.reveal(items);
    EXPECT_TRUE(fileManager.calls.empty());  // asked, not yet answered: reveal did not wait

    // The fake lives on this thread, so it cannot receive the call until the waiting lets events
    // through.
    ASSERT_TRUE(waitUntil([&] { return !fileManager.calls.empty(); }));
    // ShowItems takes two arguments, the URI array and a startup id, which is sent empty.
    ASSERT_EQ(fileManager.calls[0].size(), 2);
    EXPECT_EQ(fileManager.calls[0][0].toStringList(), (QStringList{QStringLiteral("file:///n/Travel/"), QStringLiteral("file:///n/a%20b.md")}));
    EXPECT_EQ(fileManager.calls[0][1].toString(), QString());
    // The file manager's answer comes back before the bus goes: a busy machine may take
    // longer over it than over the call itself.
    ASSERT_TRUE(waitUntil([&] { return !service->answers.empty(); }));
    EXPECT_EQ(service->answers, std::vector<bool>{true});
    EXPECT_TRUE(opener->opened.empty());
    // The fake is a local that dies at the end of this body, before TearDown closes the connection
    // that would still point at it.
    server->unregisterObject(QString::fromLatin1(FreedesktopFileManager::path));
}

TEST_F(PrivateBus, WithoutAFileManagerTheFolderOpens)
{
    auto opener = std::make_shared<RecordingOpener>();
    FileManagerRevealer revealer(std::make_shared<FreedesktopFileManager>(*client), opener);
    // Nobody owns the file manager's name on this bus, so the call comes back as an error and the
    // fallback gets /n/Travel/.
    revealer.reveal({QUrl::fromLocalFile(QStringLiteral("/n/Travel/Rome.md"))});
    // The error reply is delivered through the event loop, so nothing can have opened yet.
    EXPECT_TRUE(opener->opened.empty());
    ASSERT_TRUE(waitUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(opener->opened, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/n/Travel/"))});
}

TEST(Revealer, WithoutABusTheFolderOpens)
{
    testing::application();
    auto opener = std::make_shared<RecordingOpener>();
    // A name that was never connected gives a connection whose isConnected() is false, so the
    // service answers "not taken" without sending a message.
    FileManagerRevealer revealer(std::make_shared<FreedesktopFileManager>(QDBusConnection(QStringLiteral("no-such-bus"))), opener);
    revealer.reveal({QUrl::fromLocalFile(QStringLiteral("/n/Rome.md"))});
    ASSERT_TRUE(waitUntil([&] { return !opener->opened.empty(); }));
    EXPECT_EQ(opener->opened, std::vector<QUrl>{QUrl::fromLocalFile(QStringLiteral("/n/"))});
}

}  // namespace
}  // namespace pennwick
