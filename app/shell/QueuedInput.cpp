#include "app/shell/QueuedInput.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstring>

namespace pennwick {

namespace {

// What the program's own mark carries, to tell it from any other client message.
constexpr std::uint32_t markWord = 0x50574b31;  // "PWK1"

// How long the mark may take before `then` runs without it.
constexpr int markPatienceMs = 1000;

// One wait for the mark, a child of the window: it goes with the window, and takes its
// filter out of the application as it goes.
class MarkWait final : public QObject, public QAbstractNativeEventFilter {
public:
    MarkWait(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        static std::uint32_t serials = 0;
        serial_ = ++serials;
        window_ = static_cast<xcb_window_t>(window->winId());
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (!sendMark()) {
            QTimer::singleShot(0, this, &MarkWait::finish);
            return;
        }
        QTimer::singleShot(markPatienceMs, this, &MarkWait::finish);
    }

    ~MarkWait() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        if (client->window != window_ || client->format != 32 || client->data.data32[0] != markWord
            || client->data.data32[1] != serial_)
            return false;
        // Every event before the mark has been handed on by now; they are delivered first.
        QTimer::singleShot(0, this, &MarkWait::finish);
        return true;
    }

private:
    // Sends the mark to the window through the server; false without an X connection.
    bool sendMark() const
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection || xcb_connection_has_error(connection))
            return false;
        xcb_client_message_event_t mark;
        std::memset(&mark, 0, sizeof mark);
        mark.response_type = XCB_CLIENT_MESSAGE;
        mark.format = 32;
        mark.window = window_;
        mark.type = XCB_ATOM_NONE;
        mark.data.data32[0] = markWord;
        mark.data.data32[1] = serial_;
        xcb_send_event(connection, false, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mark));
        xcb_flush(connection);
        return true;
    }

    void finish()
    {
        if (!then_)
            return;
        const std::function<void()> then = std::exchange(then_, nullptr);
        QCoreApplication::instance()->removeNativeEventFilter(this);
        deleteLater();
        // The window system's events already handed to Qt, delivered.
        const QPointer<QObject> window = parent();
        QGuiApplication::sync();
        if (window)
            then();
    }

    std::function<void()> then_;
    xcb_window_t window_ = 0;
    std::uint32_t serial_ = 0;
};

}  // namespace

void afterQueuedInput(QWidget* window, std::function<void()> then) { new MarkWait(window, std::move(then)); }

}  // namespace pennwick
