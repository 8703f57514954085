#include "platform/session-bus/SessionBusAhead.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace pennwick {
namespace {

// Sets an environment variable for the length of a scope, and puts back what was there.
class Environment {
public:
    Environment(const char* name, const char* value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            before_ = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~Environment()
    {
        if (before_)
            qputenv(name_, *before_);
        else
            qunsetenv(name_);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> before_;
};

TEST(SessionBusAhead, IsAskedForOnlyWhereWindowsGoOnADesktop)
{
    struct Case {
        const char* environment;
        QStringList arguments;
        bool asked;
    };
    const QString program = QStringLiteral("pennwick");
    for (const Case& c : {
             Case{nullptr, {program}, true},
             Case{"", {program}, true},
             Case{"xcb", {program}, true},
             Case{"wayland", {program}, true},
             Case{"wayland-egl;xcb", {program}, true},
             Case{"offscreen", {program}, false},
             Case{"offscreen:fontengine=freetype", {program}, false},
             Case{"minimal", {program}, false},
             Case{"xcb", {program, QStringLiteral("-platform"), QStringLiteral("offscreen")}, false},
             Case{"offscreen", {program, QStringLiteral("--platform"), QStringLiteral("xcb")}, true},
             // A trailing "-platform" names nothing: Qt then goes by the environment.
             Case{"offscreen", {program, QStringLiteral("-platform")}, false},
         }) {
        const Environment platform("QT_QPA_PLATFORM", c.environment);
        EXPECT_EQ(SessionBusAhead::askedFor(c.arguments), c.asked)
            << (c.environment ? c.environment : "(unset)") << " " << c.arguments.join(u' ').toStdString();
    }
}

// A session bus of the test's own, started without Qt: in the process that tests, Qt's
// first thread must be the one the test makes it meet first.
class PrivateBus {
public:
    PrivateBus()
    {
        char folder[] = "/tmp/session-bus-XXXXXX";
        if (!::mkdtemp(folder))
            return;
        folder_ = folder;
        const std::string config = folder_ + "/bus.conf";
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << folder_
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                                 "<allow own=\"*\"/></policy></busconfig>\n";
        const std::string command = "dbus-daemon --fork --print-address=1 --print-pid=1 --config-file=" + config;
        FILE* said = ::popen(command.c_str(), "r");
        if (!said)
            return;
        char line[512];
        if (std::fgets(line, sizeof line, said))
            address_ = std::string(line, std::strcspn(line, "\n"));
        if (std::fgets(line, sizeof line, said))
            pid_ = std::atoi(line);
        ::pclose(said);
    }
    ~PrivateBus()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGTERM);
        if (!folder_.empty())
            std::system(("rm -rf " + folder_).c_str());
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }

private:
    std::string folder_;
    std::string address_;
    int pid_ = 0;
};

struct GuiApplication {
    int argc = 1;
    char name[4] = "bus";
    char* argv[2] = {name, nullptr};
    QGuiApplication app {argc, argv};
};

bool waitFor(const std::function<bool()>& done)
{
    for (QDeadlineTimer deadline(10000); !done() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// What the program does: the bus connected ahead (here waited for before the application
// is made, so that the connecting thread has met Qt before it), the application made
// after on this thread, which stays Qt's main thread; the application then finds the bus
// connected, and the bus's news reach an object of its thread.
int connectAheadOf(const std::string& address)
{
    const Environment bus("DBUS_SESSION_BUS_ADDRESS", address.c_str());
    SessionBusAhead ahead;
    ahead.wait();
    static bool madeElsewhere = false;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        madeElsewhere = madeElsewhere || text.contains(QLatin1String("not created in the main() thread"));
    });
    GuiApplication app;
    qInstallMessageHandler(before);
    if (madeElsewhere)
        return 2;
    if (!QDBusConnection::sessionBus().isConnected())
        return 3;
    const QString name = QStringLiteral("app.corvalo.pennwick.SessionBusTest");
    bool registered = false;
    QDBusServiceWatcher watcher(name, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&registered] { registered = true; });
    {
        QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("other"));
        if (!other.registerService(name))
            return 4;
        if (!waitFor([&registered] { return registered; }))
            return 5;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    return 0;
}

TEST(SessionBusAhead, TheApplicationMadeAfterFindsTheBusConnectedAndStaysOnItsThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (std::system("command -v dbus-daemon >/dev/null") != 0)
        GTEST_SKIP() << "dbus-daemon is not installed";
    // Each run in a process of its own: Qt connects a process to its session bus once.
    EXPECT_EXIT(
        {
            int code = 1;
            {
                const PrivateBus bus;
                if (!bus.address().empty())
                    code = connectAheadOf(bus.address());
            }
            std::exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

// With no bus to be had, the connecting ends, and the application starts without one.
TEST(SessionBusAhead, WithoutABusTheApplicationStartsWithoutOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const Environment bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
            int code = 0;
            {
                SessionBusAhead ahead;
                ahead.wait();
                GuiApplication app;
                code = QDBusConnection::sessionBus().isConnected() ? 1 : 0;
            }
            std::exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pennwick
