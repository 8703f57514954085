#pragma once

#include "kit/updates/UpdateFeed.h"

#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <optional>

namespace pennwick {

struct FeedLimits {
    std::chrono::milliseconds idle{15'000};   // longest wait for the connection or for more data
    std::chrono::milliseconds total{30'000};  // the whole transfer
};

// One bounded, private HTTPS GET of the manifest: no cookies, no cache, no redirects,
// fixed headers, the time-outs above, a response head of at most 32 KiB in 100 lines and
// a body of at most UpdateManifest::byteLimit bytes. A certificate that does not verify
// fails the fetch; nothing here ever ignores it.
class SiteUpdateFeed final : public UpdateFeed {
public:
    // "versions.json" in the download site's downloads folder.
    static QUrl manifestURL();

    // The application uses the defaults. Tests point the feed at a loopback server,
    // shorten its time-outs and trust their own certificate through `tls` alone.
    explicit SiteUpdateFeed(QUrl url = manifestURL(), FeedLimits limits = {},
                            std::optional<QSslConfiguration> tls = std::nullopt);

    void fetch(std::function<void(FeedResult)> done) override;

private:
    QUrl url_;
    FeedLimits limits_;
    std::optional<QSslConfiguration> tls_;
};

}  // namespace pennwick
