#include "kit/site-feed/SiteUpdateFeed.h"

#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/core/UpdateManifest.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QThread>
#include <QTimer>

#include <zlib.h>

#include <algorithm>

namespace pennwick {

namespace {

// A response's head (status line and headers) and a chunked body's trailers are read a
// line at a time into a bounded buffer, never into Qt's own parser, which keeps however
// much a server sends before the blank line that ends them.
struct HeadLimits {
    // An ordinary head is well under a kilobyte; large sites send a few kilobytes of
    // security and caching headers. 32 KiB leaves room for all of that.
    static constexpr qsizetype bytes = 32 * 1024;
    static constexpr int lines = 100;
    // A chunk's size line: hexadecimal digits and perhaps an extension.
    static constexpr qsizetype chunkLine = 1024;
};

// What is taken from the socket at a time. Qt reads what the system holds for the socket
// (its receive buffer, a few megabytes at most) ahead of that, and every arrival is
// handled at once, so a head over its limit ends the fetch before more is read. (A limit
// on Qt's own buffer would hold back the data behind a closing connection.)
constexpr qint64 readStep = 16 * 1024;

bool isHttpUrl(const QUrl& url)
{
    return (url.scheme() == u"https" || url.scheme() == u"http") && !url.host().isEmpty();
}

// One fetch over a socket of its own, so nothing (connections, cookies, caches, TLS
// sessions) outlives it, and nothing is followed: a redirect is a status that is not
// 200. It deletes itself once it has answered.
class ManifestFetch final : public QObject {
public:
    ManifestFetch(std::function<void(FeedResult)> done, QObject* parent) : QObject(parent), done_(std::move(done)) {}

    ~ManifestFetch() override
    {
        if (inflating_)
            inflateEnd(&zlib_);
    }

    void start(const QUrl& url, const FeedLimits& limits, const std::optional<QSslConfiguration>& tls)
    {
        // Anything but HTTP gives no HTTP response to judge (a file: address would even
        // read a local file), so it fails like one.
        if (!isHttpUrl(url)) {
            settle(Unexpected(UpdateFailure::unreachable));
            return;
        }
        const bool https = url.scheme() == u"https";
        const int port = url.port(https ? 443 : 80);
        request_ = requestFor(url, port, https);

        socket_ = new QSslSocket(this);
        if (https) {
            QSslConfiguration config = tls ? *tls : QSslConfiguration::defaultConfiguration();
            // A certificate that does not verify fails the handshake: no error is ignored.
            config.setPeerVerifyMode(QSslSocket::VerifyPeer);
            config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
            socket_->setSslConfiguration(config);
        }
        idle_.setSingleShot(true);
        idle_.setInterval(limits.idle);
        connect(&idle_, &QTimer::timeout, this, [this] { settle(Unexpected(UpdateFailure::unreachable)); });
        total_.setSingleShot(true);
        connect(&total_, &QTimer::timeout, this, [this] { settle(Unexpected(UpdateFailure::unreachable)); });
        const auto send = [this] {
            idle_.start();
            socket_->write(request_);
        };
        connect(socket_, https ? &QSslSocket::encrypted : &QSslSocket::connected, this, send);
        connect(socket_, &QSslSocket::bytesWritten, this, [this] { idle_.start(); });
        connect(socket_, &QSslSocket::readyRead, this, &ManifestFetch::readSome);
        connect(socket_, &QSslSocket::disconnected, this, &ManifestFetch::ended);
        connect(socket_, &QSslSocket::errorOccurred, this, &ManifestFetch::ended);
        idle_.start();
        total_.start(limits.total);
        if (https)
            socket_->connectToHostEncrypted(url.host(), quint16(port));
        else
            socket_->connectToHost(url.host(), quint16(port));
    }

private:
    enum class Stage { head, length, chunkSize, chunkData, chunkEnd, trailers, untilClosed };

    static QByteArray requestFor(const QUrl& url, int port, bool https)
    {
        QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
        if (target.isEmpty())
            target = "/";
        if (url.hasQuery())
            target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
        QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        if (port != (https ? 443 : 80))
            host += ':' + QByteArray::number(port);
        // Exactly these headers: no cookies, no languages of the system, no cached answer.
        return "GET " + target + " HTTP/1.1\r\nHost: " + host +
               "\r\nUser-Agent: Corvalo\r\nAccept: application/json\r\nAccept-Language: *\r\n"
               "Accept-Encoding: gzip, deflate\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n"
               "Connection: close\r\n\r\n";
    }

    void readSome()
    {
        idle_.start();
        while (!settled_ && socket_->bytesAvailable() > 0) {
            const QByteArray bytes = socket_->read(readStep);
            if (bytes.isEmpty())
                break;
            pending_ += bytes;
            advance();
        }
    }

    // The next line of `pending_`, without its line end; none until it has arrived. A line
    // longer than `limit` fails the fetch.
    std::optional<QByteArray> takeLine(qsizetype limit)
    {
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0 || end > limit) {
            if (end > limit || pending_.size() > limit)
                settle(Unexpected(UpdateFailure::unreachable));
            return std::nullopt;
        }
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    // A line of the head or of the trailers, counted against their limits.
    std::optional<QByteArray> takeHeadLine()
    {
        auto line = takeLine(HeadLimits::bytes - headBytes_);
        if (!line)
            return std::nullopt;
        headBytes_ += line->size() + 2;
        if (++headLines_ > HeadLimits::lines + 1) {
            settle(Unexpected(UpdateFailure::unreachable));
            return std::nullopt;
        }
        return line;
    }

    void advance()
    {
        while (!settled_) {
            switch (stage_) {
            case Stage::head: {
                const auto line = takeHeadLine();
                if (!line)
                    return;
                if (line->isEmpty() && headLines_ > 1) {
                    beginBody();
                } else if (headLines_ == 1) {
                    // "HTTP/1.1 200 OK": anything but 200, redirects included, fails.
                    const QList<QByteArray> parts = line->split(' ');
                    if (parts.size() < 2 || !parts[0].startsWith("HTTP/1.") || parts[1] != "200")
                        settle(Unexpected(UpdateFailure::unreachable));
                } else {
                    header(*line);
                }
                break;
            }
            case Stage::length:
                if (takeCounted())
                    complete();
                else
                    return;
                break;
            case Stage::chunkSize: {
                const auto line = takeLine(HeadLimits::chunkLine);
                if (!line)
                    return;
                bool ok = false;
                const qsizetype extension = line->indexOf(';');
                const QByteArray digits = (extension < 0 ? *line : line->first(extension)).trimmed();
                remaining_ = digits.toLongLong(&ok, 16);
                if (!ok || remaining_ < 0 || digits.isEmpty())
                    settle(Unexpected(UpdateFailure::unreachable));
                else
                    stage_ = remaining_ == 0 ? Stage::trailers : Stage::chunkData;
                break;
            }
            case Stage::chunkData:
                if (takeCounted())
                    stage_ = Stage::chunkEnd;
                else
                    return;
                break;
            case Stage::chunkEnd: {
                const auto line = takeLine(HeadLimits::chunkLine);
                if (!line)
                    return;
                if (!line->isEmpty())
                    settle(Unexpected(UpdateFailure::unreachable));
                stage_ = Stage::chunkSize;
                break;
            }
            case Stage::trailers: {
                const auto line = takeHeadLine();
                if (!line)
                    return;
                if (line->isEmpty())
                    complete();
                break;
            }
            case Stage::untilClosed:
                decode(pending_);
                pending_.clear();
                return;
            }
        }
    }

    // Up to `remaining_` bytes of the body as sent; whether all of them have arrived.
    bool takeCounted()
    {
        const qsizetype n = qsizetype(std::min<qint64>(remaining_, pending_.size()));
        const QByteArray part = pending_.left(n);
        pending_.remove(0, n);
        remaining_ -= n;
        decode(part);
        return remaining_ == 0;
    }

    void header(const QByteArray& line)
    {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "transfer-encoding")
            chunked_ = value.contains("chunked");
        else if (name == "content-length")
            length_ = value;
        else if (name == "content-encoding")
            encoding_ = value;
    }

    void beginBody()
    {
        if (encoding_ == "gzip" || encoding_ == "x-gzip" || encoding_ == "deflate") {
            // 32 added to the window bits reads the zlib and the gzip wrapper alike.
            if (inflateInit2(&zlib_, 15 + 32) != Z_OK) {
                settle(Unexpected(UpdateFailure::unreachable));
                return;
            }
            inflating_ = true;
        } else if (!encoding_.isEmpty() && encoding_ != "identity") {
            settle(Unexpected(UpdateFailure::unreadable));
            return;
        }
        if (chunked_) {
            stage_ = Stage::chunkSize;
            headBytes_ = 0;
            headLines_ = 1;
        } else if (!length_.isNull()) {
            bool ok = false;
            remaining_ = length_.toLongLong(&ok);
            if (!ok || remaining_ < 0) {
                settle(Unexpected(UpdateFailure::unreachable));
                return;
            }
            stage_ = Stage::length;
            if (remaining_ == 0)
                complete();
        } else {
            stage_ = Stage::untilClosed;
        }
    }

    // Bytes of the body as sent; what they stand for goes into `body_`, never more than
    // one byte past the manifest's limit.
    void decode(const QByteArray& bytes)
    {
        if (settled_ || bytes.isEmpty())
            return;
        if (!inflating_) {
            body_.append(bytes.left(UpdateManifest::byteLimit + 1 - body_.size()));
        } else {
            zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
            zlib_.avail_in = uInt(bytes.size());
            while (zlib_.avail_in > 0 && !inflated_ && body_.size() <= UpdateManifest::byteLimit) {
                char out[16 * 1024];
                const qsizetype room = std::min<qsizetype>(sizeof out, UpdateManifest::byteLimit + 1 - body_.size());
                zlib_.next_out = reinterpret_cast<Bytef*>(out);
                zlib_.avail_out = uInt(room);
                const int status = inflate(&zlib_, Z_NO_FLUSH);
                if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                    settle(Unexpected(UpdateFailure::unreachable));
                    return;
                }
                body_.append(out, room - qsizetype(zlib_.avail_out));
                inflated_ = status == Z_STREAM_END;
                if (status == Z_BUF_ERROR)
                    break;
            }
        }
        if (body_.size() > UpdateManifest::byteLimit)
            settle(Unexpected(UpdateFailure::unreadable));
    }

    void complete()
    {
        if (settled_)
            return;
        if (inflating_ && !inflated_) {
            settle(Unexpected(UpdateFailure::unreachable));
            return;
        }
        settle(std::move(body_));
    }

    // The connection closed or failed: the end of a body read until then, else too early.
    void ended()
    {
        if (settled_)
            return;
        readSome();
        if (settled_)
            return;
        const auto error = socket_->error();
        const bool closed = error == QAbstractSocket::RemoteHostClosedError
                            || (error == QAbstractSocket::UnknownSocketError
                                && socket_->state() == QAbstractSocket::UnconnectedState);
        if (stage_ == Stage::untilClosed && closed)
            complete();
        else
            settle(Unexpected(UpdateFailure::unreachable));
    }

    void settle(FeedResult result)
    {
        if (settled_)
            return;
        settled_ = true;
        idle_.stop();
        total_.stop();
        if (socket_) {
            disconnect(socket_, nullptr, this, nullptr);
            socket_->abort();
        }
        pending_.clear();
        // The socket goes with this object, before the caller hears the result.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)]() mutable {
                auto done = std::move(done_);
                deleteLater();
                done(std::move(result));
            },
            Qt::QueuedConnection);
    }

    std::function<void(FeedResult)> done_;
    QSslSocket* socket_ = nullptr;
    QByteArray request_;
    QTimer idle_;
    QTimer total_;
    Stage stage_ = Stage::head;
    QByteArray pending_;
    qsizetype headBytes_ = 0;
    int headLines_ = 0;
    bool chunked_ = false;
    QByteArray length_;
    QByteArray encoding_;
    qint64 remaining_ = 0;
    z_stream zlib_{};
    bool inflating_ = false;
    bool inflated_ = false;
    QByteArray body_;
    bool settled_ = false;
};

}  // namespace

QUrl SiteUpdateFeed::manifestURL()
{
    static const QUrl url = downloadsFolder().resolved(QUrl(QStringLiteral("versions.json")));
    return url;
}

SiteUpdateFeed::SiteUpdateFeed(QUrl url, FeedLimits limits, std::optional<QSslConfiguration> tls)
    : url_(std::move(url)), limits_(limits), tls_(std::move(tls))
{
}

void SiteUpdateFeed::fetch(std::function<void(FeedResult)> done)
{
    // Owned by the application object where it can be, so a fetch still running when
    // the program ends is cleaned up with it rather than left behind.
    QCoreApplication* app = QCoreApplication::instance();
    auto* fetch = new ManifestFetch(std::move(done), app && app->thread() == QThread::currentThread() ? app : nullptr);
    fetch->start(url_, limits_, tls_);
}

}  // namespace pennwick
