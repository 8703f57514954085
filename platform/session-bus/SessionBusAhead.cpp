#include "platform/session-bus/SessionBusAhead.h"

#include <QDBusConnection>
#include <QThread>

namespace pennwick {

namespace {

// The platform named for this run, "" where Qt picks its own.
QString namedPlatform(const QStringList& arguments)
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

}  // namespace

bool SessionBusAhead::askedFor(const QStringList& arguments)
{
    const QString named = namedPlatform(arguments);
    if (named.isEmpty())
        return true;
    // The first of a list of platforms is tried first; options follow a colon.
    const QString first = named.section(u';', 0, 0).section(u':', 0, 0).trimmed();
    return first == QLatin1String("xcb") || first.startsWith(QLatin1String("wayland"));
}

SessionBusAhead::SessionBusAhead()
{
    // Qt takes the first thread that asks for its thread data for its main thread: this
    // one, which makes the application, asks before the connecting thread can.
    (void)QThread::currentThread();
    connecting_ = std::thread([] { (void)QDBusConnection::sessionBus(); });
}

SessionBusAhead::~SessionBusAhead() { wait(); }

void SessionBusAhead::wait()
{
    if (connecting_.joinable())
        connecting_.join();
}

}  // namespace pennwick
