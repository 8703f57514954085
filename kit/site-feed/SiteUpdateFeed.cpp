#include "kit/site-feed/SiteUpdateFeed.h"

#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/core/UpdateManifest.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

namespace pennwick {

namespace {

// A jar that never gives or keeps a cookie, so no cookie of an earlier answer can ride
// along with a later request.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// One fetch with an access manager of its own, so nothing (connections, cookies, TLS
// sessions) outlives it. It deletes itself once it has answered.
class ManifestFetch final : public QObject {
public:
    ManifestFetch(std::function<void(FeedResult)> done, QObject* parent) : QObject(parent), done_(std::move(done)) {}

    void start(const QUrl& url, const FeedLimits& limits, const std::optional<QSslConfiguration>& tls)
    {
        // Anything but HTTP gives no HTTP response to judge (a file: address would even
        // read a local file), so it fails like one.
        if (url.scheme() != u"https" && url.scheme() != u"http") {
            settle(Unexpected(UpdateFailure::unreachable));
            return;
        }
        nam_ = new QNetworkAccessManager(this);
        nam_->setCookieJar(new NoCookies(nam_));
        // Qt 6 follows redirects unless told otherwise.
        nam_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        nam_->setStrictTransportSecurityEnabled(false);

        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        // Always the network, and ask caches on the way to go to the site as well.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // Qt's transfer time-out counts inactivity, connecting included.
        request.setTransferTimeout(static_cast<int>(limits.idle.count()));
        // Set explicitly, or Qt sends its own user agent and the system's languages.
        request.setRawHeader("User-Agent", "Corvalo");
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Accept-Language", "*");
        if (tls)
            request.setSslConfiguration(*tls);

        reply_ = nam_->get(request);
        // Keeps Qt from buffering more than the manifest may hold ahead of our reads.
        reply_->setReadBufferSize(UpdateManifest::byteLimit + 1);
        connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
            if (statusIsKnownAndNot200())
                settle(Unexpected(UpdateFailure::unreachable));
        });
        connect(reply_, &QNetworkReply::readyRead, this, &ManifestFetch::readBody);
        connect(reply_, &QNetworkReply::finished, this, &ManifestFetch::finish);
        // Certificate errors are deliberately left unanswered: the handshake fails.

        total_.setSingleShot(true);
        connect(&total_, &QTimer::timeout, this, [this] { settle(Unexpected(UpdateFailure::unreachable)); });
        total_.start(limits.total);
    }

private:
    bool statusIsKnownAndNot200() const
    {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && status.toInt() != 200;
    }

    void readBody()
    {
        if (settled_ || statusIsKnownAndNot200())
            return;
        // Never take more than one byte past the limit, however much has arrived.
        while (reply_->bytesAvailable() > 0) {
            const QByteArray chunk = reply_->read(UpdateManifest::byteLimit + 1 - body_.size());
            if (chunk.isEmpty())
                break;
            body_.append(chunk);
            if (body_.size() > UpdateManifest::byteLimit) {
                settle(Unexpected(UpdateFailure::unreadable));
                return;
            }
        }
    }

    void finish()
    {
        if (settled_)
            return;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (reply_->error() != QNetworkReply::NoError || !status.isValid() || status.toInt() != 200) {
            settle(Unexpected(UpdateFailure::unreachable));
            return;
        }
        readBody();
        if (!settled_)
            settle(std::move(body_));
    }

    void settle(FeedResult result)
    {
        if (settled_)
            return;
        settled_ = true;
        total_.stop();
        if (reply_) {
            disconnect(reply_, nullptr, this, nullptr);
            // Qt fails an error status on its own a moment later; an abort before then
            // makes it report the failure twice. Deleting the access manager below ends
            // that request all the same.
            if (reply_->isRunning() && !statusIsKnownAndNot200())
                reply_->abort();
        }
        // The access manager and its connections go with this object, before the
        // caller hears the result.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)]() mutable {
                auto done = std::move(done_);
                deleteLater();
                done(std::move(result));
            },
            Qt::QueuedConnection);
        if (nam_)
            nam_->deleteLater();
    }

    std::function<void(FeedResult)> done_;
    QNetworkAccessManager* nam_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QTimer total_;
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
