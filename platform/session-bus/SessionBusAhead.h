#pragma once

#include <QStringList>

#include <thread>

namespace pennwick {

// The desktop's session bus, connected on a thread of its own from the program's start.
// Qt connects to it the first time a window asks whether a global menu is offered or a
// screen reader listens, and the asking thread waits the while: for the handshake with
// the bus and, where no bus address is set, for the launcher of a bus that is looked for
// in a process of its own, a copy of the whole program. Connected while Qt starts, the bus
// is there when the window first asks, and the window asks as before.
//
// A connection made off the window's thread takes in messages from the start, not from
// when the event loop first runs; the window's objects still get them from its loop.
class SessionBusAhead final {
public:
    // Whether the platform the program runs on asks for the bus: the one named by a
    // "-platform" argument or QT_QPA_PLATFORM, or Qt's own choice on a desktop. Pictures
    // drawn for no desktop (offscreen, minimal) never ask, and connecting would only cost.
    static bool askedFor(const QStringList& arguments);

    // Made on the thread that then makes the application, before it.
    SessionBusAhead();
    // Waits for the connecting, if it was not waited for.
    ~SessionBusAhead();
    SessionBusAhead(const SessionBusAhead&) = delete;
    SessionBusAhead& operator=(const SessionBusAhead&) = delete;

    // Returns once the bus is connected, or found out of reach; at once after the first time.
    void wait();

private:
    std::thread connecting_;
};

}  // namespace pennwick
