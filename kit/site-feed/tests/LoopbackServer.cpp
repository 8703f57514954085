/*
 * Creates throwaway TLS certificates by running openssl, and serves scripted HTTP replies on the
 * loopback address. Each accepted connection collects bytes until a request head is complete,
 * records the parsed request, then hands over to answer(), which takes the next scripted reply and
 * writes it. Sockets are driven by signals, so the thread that owns the server must run its event
 * loop for anything to be answered. A reply is chosen only when a head is complete, so the script
 * has to be set before then.
 */
#include "kit/site-feed/tests/LoopbackServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>

namespace pennwick::testing {

namespace {

// Returns an empty string on success and otherwise a description of the failure. It blocks the
// caller, for at most 10 seconds to start and 30 to finish.
QString runOpenssl(const QString& dir, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    // Error output is merged in so that readAll() below can put openssl's own message into the
    // result.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForStarted(10'000))
        return QStringLiteral("openssl did not start (scripts/deps.sh installs it)");
    // The wait comes first because the exit status and code mean something only once the process
    // has ended.
    if (!openssl.waitForFinished(30'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QStringLiteral("openssl %1 failed: %2").arg(arguments.join(u' '), QString::fromLocal8Bit(openssl.readAll()));
    return {};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestCertificates makeCertificates()
{
    TestCertificates made;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        made.problem = QStringLiteral("no temporary folder");
        return made;
    }
    const QString d = dir.path();
    {
        // The inner scope closes the file, which flushes it to disk before openssl reads it in the
        // last step.
        QFile ext(d + QStringLiteral("/server.ext"));
        if (!ext.open(QIODevice::WriteOnly)
            || ext.write("basicConstraints=critical,CA:FALSE\n"
                         "keyUsage=critical,digitalSignature\n"
                         "extendedKeyUsage=serverAuth\n"
                         "subjectAltName=IP:127.0.0.1\n") < 0) {
            made.problem = QStringLiteral("cannot write the extension file");
            return made;
        }
    }
    // -nodes leaves the keys unencrypted, so openssl asks for no passphrase and QSslKey can load
    // the key without one.
    const QStringList ec = {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The order matters: the authority's key and certificate, then the server's key and signing
    // request, then the authority signing that request with the extensions written above.
    const QList<QStringList> steps = {
        QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Pennwick test authority")},
        QStringList{QStringLiteral("req")} + ec
            + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"), QStringLiteral("server.csr"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
        QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")},
    };
    for (const QStringList& step : steps) {
        made.problem = runOpenssl(d, step);
        if (!made.problem.isEmpty())
            return made;
    }
    // Everything is loaded into memory here, because the folder and its files are removed when
    // `dir` goes out of scope.
    made.authority = QSslCertificate(readFile(d + QStringLiteral("/ca.pem")));
    made.server = QSslCertificate(readFile(d + QStringLiteral("/server.pem")));
    made.key = QSslKey(readFile(d + QStringLiteral("/server.key")), QSsl::Ec);
    if (made.authority.isNull() || made.server.isNull() || made.key.isNull())
        made.problem = QStringLiteral("openssl's output did not load");
    return made;
}

}  // namespace

const TestCertificates& TestCertificates::shared()
{
    // Built on first use and kept for the whole process. A failure is kept too: later callers get
    // the same `problem` and openssl is not run again.
    static const TestCertificates made = makeCertificates();
    return made;
}

QList<QByteArray> RecordedRequest::values(QByteArrayView name) const
{
    QList<QByteArray> found;
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            found.append(value);
    return found;
}

LoopbackServer::LoopbackServer(const TestCertificates* tls) : tls_(tls)
{
    // Port 0 lets the system pick a free port, which url() reads back through serverPort().
    listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer()
{
    close();
}

QUrl LoopbackServer::url(const QString& path) const
{
    QUrl url;
    url.setScheme(tls_ ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    url.setPath(path);
    return url;
}

void LoopbackServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket* socket = nullptr;
    if (tls_) {
        auto* ssl = new QSslSocket(this);
        if (!ssl->setSocketDescriptor(socketDescriptor)) {
            delete ssl;
            return;
        }
        ssl->setLocalCertificate(tls_->server);
        ssl->setPrivateKey(tls_->key);
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            return;
        }
    }
    // A head may arrive in several pieces, so the bytes gather in a buffer that lives as long as
    // the handler holding it.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // One request per connection: every answer closes it.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Lines are split at '\n' alone, and the '\r' left at their ends goes with trimmed(). "GET
        // /a HTTP/1.1" gives the method "GET" and the target "/a".
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        // Bytes that arrive after the head are not read as a second request.
        disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
        RecordedRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            // A line without a colon, or with nothing before it, is left out of the record.
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // Recorded before answering, so a client that has its reply can already find its request
        // here.
        requests_.append(request);
        answer(socket, request);
    });
    // When a reply leaves the connection open, the socket stays until the client hangs up or the
    // server is destroyed.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackServer::answer(QTcpSocket* socket, const RecordedRequest&)
{
    // Without a script the answer is a default reply: status 200 with an empty body.
    if (replies_.empty())
        replies_.push_back({});
    // A copy, since pop_front() destroys the element it came from.
    const ScriptedReply reply = replies_.front();
    if (replies_.size() > 1)
        replies_.pop_front();
    using Mode = ScriptedReply::Mode;
    if (reply.mode == Mode::silent)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (reply.mode == Mode::chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    switch (reply.mode) {
    case Mode::normal:
        socket->write(reply.body);
        break;
    case Mode::chunked:
        // A body of 10000 bytes goes out as chunks of 4096, 4096 and 1808 bytes, with the
        // hexadecimal sizes 1000, 1000 and 710. An empty body sends just the closing zero chunk.
        for (qsizetype at = 0; at < reply.body.size(); at += 4096) {
            const QByteArray chunk = reply.body.mid(at, 4096);
            socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
        }
        socket->write("0\r\n\r\n");
        break;
    case Mode::closeEarly:
        // For a body of 101 bytes the head promises 101 and 50 are sent, so the client sees the
        // connection end too soon.
        socket->write(reply.body.left(reply.body.size() / 2));
        break;
    // Returning here skips the disconnect below, which leaves the client waiting for a body.
    case Mode::headersOnly:
    case Mode::silent:
        return;
    }
    // Closes only after the queued bytes have been written, where abort() would drop them.
    socket->disconnectFromHost();
}

}  // namespace pennwick::testing
