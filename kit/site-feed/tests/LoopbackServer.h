#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <deque>
#include <optional>

namespace pennwick::testing {

// A certificate authority and a server certificate for 127.0.0.1 made with openssl for
// this test run only; nothing is stored outside a temporary folder.
struct TestCertificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey key;
    QString problem;  // why making them failed, or empty

    static const TestCertificates& shared();
};

struct ScriptedReply {
    enum class Mode {
        normal,         // status, headers, Content-Length and the body
        chunked,        // the body in chunks, without a length
        silent,         // reads the request and never answers
        headersOnly,    // the head with a Content-Length, then silence
        closeEarly,     // the head with the full Content-Length, half the body, then closes
    };
    int status = 200;
    QByteArray reason = "OK";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    Mode mode = Mode::normal;
};

struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;

    // Every value sent under the name, compared without case.
    QList<QByteArray> values(QByteArrayView name) const;
};

// An HTTP/1.1 server on 127.0.0.1 only, answering every request from a script and
// recording what it was sent. With certificates it speaks HTTPS. It closes its
// connections when it is destroyed.
class LoopbackServer final : public QTcpServer {
public:
    explicit LoopbackServer(const TestCertificates* tls = nullptr);
    ~LoopbackServer() override;

    // Replies are used in order; the last one answers every later request.
    void script(std::deque<ScriptedReply> replies) { replies_ = std::move(replies); }
    QUrl url(const QString& path = QStringLiteral("/downloads/versions.json")) const;
    const QList<RecordedRequest>& requests() const { return requests_; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void answer(QTcpSocket* socket, const RecordedRequest& request);

    const TestCertificates* tls_;
    std::deque<ScriptedReply> replies_;
    QList<RecordedRequest> requests_;
};

}  // namespace pennwick::testing
