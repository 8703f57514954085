#include "kit/site-feed/SiteUpdateFeed.h"
#include "kit/updates/tests/QtTestApp.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>

#include <optional>

using namespace pennwick;
using namespace pennwick::testing;
using namespace std::chrono_literals;

namespace {

// A server that answers "200 OK" and then a head that never ends: `line` again and again
// while the client takes it, up to `most` bytes, keeping the connection open after. It
// counts what it handed to the connection until the client went away.
class EndlessHead final : public QTcpServer {
public:
    EndlessHead(QByteArray line, qint64 most) : line_(std::move(line)), most_(most)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/downloads/versions.json").arg(serverPort())); }
    qint64 written() const { return written_; }
    bool clientLeft() const { return clientLeft_; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            socket->readAll();
            if (started_)
                return;
            started_ = true;
            socket->write("HTTP/1.1 200 OK\r\n");
            more(socket);
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket](qint64 n) {
            written_ += n;
            more(socket);
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this] { clientLeft_ = true; });
    }

private:
    // A little ahead of what the connection has taken, so the server itself stays small.
    void more(QTcpSocket* socket)
    {
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * line_.size()
               && queued_ < most_) {
            socket->write(line_);
            queued_ += line_.size();
        }
    }

    QByteArray line_;
    qint64 most_;
    qint64 queued_ = 0;
    qint64 written_ = 0;
    bool started_ = false;
    bool clientLeft_ = false;
};

}  // namespace

TEST(SiteFeedHead, AHeadBeyondItsLimitEndsTheFetchEarly)
{
    // What the system may hold between the two ends of a loopback connection (send and
    // receive buffers), with the head's own limit well inside it.
    constexpr qint64 inFlight = 16 * 1024 * 1024;
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"lines of 65,000 bytes", "X-Filler: " + QByteArray(64'988, 'a') + "\r\n"},
        {"a single line without end", QByteArray(65'000, 'b')},
        {"many short lines", "X-A: b\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EndlessHead server(c.line, 4 * inFlight);
        ASSERT_TRUE(server.isListening());
        // Neither time limit can end the fetch while the test waits: only the head's can.
        SiteUpdateFeed feed(server.url(), FeedLimits{120'000ms, 120'000ms});
        std::optional<FeedResult> result;
        feed.fetch([&](FeedResult r) { result = std::move(r); });
        ASSERT_TRUE(runUntil([&] { return result.has_value(); }, 60'000));
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error(), UpdateFailure::unreachable);
        ASSERT_TRUE(runUntil([&] { return server.clientLeft(); }, 20'000));
        EXPECT_LT(server.written(), inFlight);
    }
}
