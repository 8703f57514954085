/*
 * Runs SiteUpdateFeed mainly against scripted loopback servers and checks what its callback
 * receives: the body of a 200 within the size limit, otherwise unreadable or unreachable. A test
 * scripts the replies, builds a feed on the server's URL and passes it to fetchOnce, which turns
 * the asynchronous answer into a return value; outcome then reduces that to text, so success and
 * failure compare alike. The requests the server recorded show the other side. Replies have to be
 * scripted before the fetch, since the event loop runs inside fetchOnce.
 */
#include "kit/site-feed/SiteUpdateFeed.h"
#include "kit/updates/core/DownloadSite.h"
#include "kit/updates/core/UpdateManifest.h"
#include "kit/site-feed/tests/LoopbackServer.h"
#include "kit/updates/tests/QtTestApp.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using namespace pennwick;
using namespace pennwick::testing;
using namespace std::chrono_literals;
using Mode = ScriptedReply::Mode;

namespace {

// Long enough never to fire while a loopback server answers, even on a loaded machine.
constexpr FeedLimits patient{10'000ms, 20'000ms};

// Starts one fetch and runs the event loop until the callback has come, so a caller can test the
// answer on its next line. Its checks cover the callback's contract: not before fetch() returns,
// but at some point, and not twice. The optional stays empty if the wait runs out.
std::optional<FeedResult> fetchOnce(UpdateFeed& feed)
{
    std::optional<FeedResult> result;
    int calls = 0;
    feed.fetch([&](FeedResult r) {
        ++calls;
        result = std::move(r);
    });
    EXPECT_FALSE(result) << "answered from within fetch()";
    EXPECT_TRUE(runUntil([&] { return result.has_value(); })) << "no answer";
    runUntil([] { return false; }, 20);  // a second answer would arrive meanwhile
    EXPECT_EQ(calls, 1);
    return result;
}

QByteArray spaces(qsizetype n) { return QByteArray(n, ' '); }

// The body compressed for "Content-Encoding: deflate" (a zlib stream).
QByteArray deflated(const QByteArray& bytes) { return qCompress(bytes).mid(4); }

// What the fetch gave, as one comparable text: "bytes" or the failure's name.
std::string outcome(const std::optional<FeedResult>& r)
{
    if (!r)
        return "no answer";
    if (*r)
        return "bytes";
    return toString(r->error()).toStdString();
}

}  // namespace

TEST(SiteUpdateFeed, AnswersByWhatTheServerSends)
{
    // The explicit length keeps what follows the embedded NUL, where a plain C string would end.
    // 25 bytes of JSON, CR, LF, NUL, 0xFF, 0xFE and the literal's own closing NUL make 31.
    QByteArray exact("{\"format\": 1, \"apps\": {}}\r\n\0\xff\xfe", 31);
    struct Case {
        const char* what;
        ScriptedReply reply;
        std::optional<QByteArray> bytes;  // none: the failure below
        // Rows that expect no bytes and name no failure mean unreachable; where bytes are given,
        // this field is not read.
        UpdateFailure failure = UpdateFailure::unreachable;
    };
    // The limit is 65,536 bytes and counts inflated data: 65,537 spaces deflate to far fewer bytes
    // on the wire and still end as unreadable. Chunked replies announce no length, so there the
    // excess shows while the body arrives. Too large is unreadable, while the statuses other than
    // 200 and a body shorter than promised are unreachable.
    const Case cases[] = {
        {"200 gives its bytes untouched", {200, "OK", {}, exact}, exact},
        {"exactly the limit", {200, "OK", {}, spaces(65'536)}, spaces(65'536)},
        {"one byte more", {200, "OK", {}, spaces(65'537)}, std::nullopt, UpdateFailure::unreadable},
        {"chunked, exactly the limit", {200, "OK", {}, spaces(65'536), Mode::chunked}, spaces(65'536)},
        {"chunked, one byte more", {200, "OK", {}, spaces(65'537), Mode::chunked}, std::nullopt, UpdateFailure::unreadable},
        {"chunked, far more", {200, "OK", {}, spaces(1'000'000), Mode::chunked}, std::nullopt, UpdateFailure::unreadable},
        {"deflated to fit, inflating to one byte more", {200, "OK", {{"Content-Encoding", "deflate"}}, deflated(spaces(65'537))},
         std::nullopt, UpdateFailure::unreadable},
        {"deflated, inflating to the limit", {200, "OK", {{"Content-Encoding", "deflate"}}, deflated(spaces(65'536))}, spaces(65'536)},
        {"empty body", {200, "OK", {}, {}}, QByteArray()},
        {"301", {301, "Moved Permanently", {{"Location", "/other"}}, "{}"}, std::nullopt},
        {"302", {302, "Found", {{"Location", "/other"}}, "{}"}, std::nullopt},
        {"307", {307, "Temporary Redirect", {{"Location", "/other"}}, {}}, std::nullopt},
        {"308", {308, "Permanent Redirect", {{"Location", "/other"}}, {}}, std::nullopt},
        {"304", {304, "Not Modified", {}, {}}, std::nullopt},
        {"404", {404, "Not Found", {}, "missing"}, std::nullopt},
        {"500", {500, "Internal Server Error", {}, {}}, std::nullopt},
        {"201 is not 200", {201, "Created", {}, "{}"}, std::nullopt},
        {"body cut short", {200, "OK", {}, spaces(100), Mode::closeEarly}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each row, so the single request counted below belongs to this row.
        LoopbackServer server;
        ASSERT_TRUE(server.isListening());
        server.script({c.reply});
        SiteUpdateFeed feed(server.url(), patient);
        const auto result = fetchOnce(feed);
        if (c.bytes) {
            // Asserted, not just expected: the double dereference below needs an answer that holds
            // bytes.
            ASSERT_EQ(outcome(result), "bytes");
            EXPECT_EQ(**result, *c.bytes);
        } else {
            EXPECT_EQ(outcome(result), toString(c.failure).toStdString());
        }
        // Redirects included: one request, none for the redirect's target.
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].target, "/downloads/versions.json");
    }
}

// Zero bytes with a 200 are a good answer as far as the feed is concerned; refusing them is left
// to the manifest parser.
TEST(SiteUpdateFeed, AnEmptyBodyIsThenAnUnreadableManifest)
{
    LoopbackServer server;
    server.script({{200, "OK", {}, {}}});
    SiteUpdateFeed feed(server.url(), patient);
    const auto result = fetchOnce(feed);
    ASSERT_TRUE(result && *result);
    const auto manifest = UpdateManifest::parse(**result);
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.error(), UpdateFailure::unreadable);
}

TEST(SiteUpdateFeed, SilenceTimesOutAsUnreachable)
{
    struct Case { const char* what; Mode mode; FeedLimits limits; };
    // The idle limit comes first in FeedLimits, the total one second. Each row sets one to 300 ms
    // and the other to 60 s, so that the short one is what ends the fetch.
    const Case cases[] = {
        {"no answer, idle limit", Mode::silent, {300ms, 60'000ms}},
        {"head then silence, idle limit", Mode::headersOnly, {300ms, 60'000ms}},
        {"no answer, total limit", Mode::silent, {60'000ms, 300ms}},
        {"head then silence, total limit", Mode::headersOnly, {60'000ms, 300ms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server;
        server.script({{200, "OK", {}, spaces(100), c.mode}});
        SiteUpdateFeed feed(server.url(), c.limits);
        EXPECT_EQ(outcome(fetchOnce(feed)), "unreachable");
    }
}

TEST(SiteUpdateFeed, UnreachableWithoutAnHttpServer)
{
    QUrl closedPort;
    {
        // The server is destroyed at the end of this block, which frees its port while the URL
        // still names it.
        LoopbackServer gone;
        closedPort = gone.url();
    }
    // Qt's network classes can answer file and data URLs without HTTP; the feed has to report
    // these as unreachable too.
    const QUrl urls[] = {closedPort, QUrl(QStringLiteral("file:///etc/hostname")),
                         QUrl(QStringLiteral("data:application/json,{}"))};
    for (const QUrl& url : urls) {
        SCOPED_TRACE(url.toString().toStdString());
        SiteUpdateFeed feed(url, patient);
        EXPECT_EQ(outcome(fetchOnce(feed)), "unreachable");
    }
}

TEST(SiteUpdateFeed, SendsExactlyItsOwnHeaders)
{
    LoopbackServer server;
    server.script({{200, "OK", {}, "{}"}});
    SiteUpdateFeed feed(server.url(), patient);
    ASSERT_TRUE(fetchOnce(feed));
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest& request = server.requests()[0];
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.values("User-Agent"), QList<QByteArray>{"Corvalo"});
    EXPECT_EQ(request.values("Accept"), QList<QByteArray>{"application/json"});
    EXPECT_EQ(request.values("Accept-Language"), QList<QByteArray>{"*"});
    EXPECT_TRUE(request.values("Cookie").isEmpty());
    // Nothing else but what HTTP itself needs and the request not to be served from a cache.
    const QList<QByteArray> allowed = {"host", "user-agent", "accept", "accept-language", "accept-encoding",
                                       "connection", "cache-control", "pragma"};
    // Header names are case-insensitive in HTTP, so they are lowered before the lookup in the
    // lower-case list.
    for (const auto& [name, value] : request.headers)
        EXPECT_TRUE(allowed.contains(name.toLower())) << name.toStdString() << ": " << value.toStdString();
    EXPECT_EQ(request.values("Cache-Control"), QList<QByteArray>{"no-cache"});
}

TEST(SiteUpdateFeed, KeepsNoCookieAndNoCachedAnswer)
{
    LoopbackServer server;
    // The first reply invites both kinds of memory: a cookie for all paths and an hour (3600 s) of
    // caching. The second body differs, so a cached answer would show as "first" again.
    server.script({
        {200, "OK", {{"Set-Cookie", "session=abc; Path=/"}, {"Cache-Control", "max-age=3600"}}, "first"},
        {200, "OK", {}, "second"},
    });
    SiteUpdateFeed feed(server.url(), patient);
    const auto first = fetchOnce(feed);
    const auto second = fetchOnce(feed);
    ASSERT_TRUE(first && *first && second && *second);
    EXPECT_EQ(**first, "first");
    EXPECT_EQ(**second, "second");  // from the server, not from a cache
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[1].values("Cookie").isEmpty());
}

TEST(SiteUpdateFeed, HttpsVerifiesTheServer)
{
    const TestCertificates& certificates = TestCertificates::shared();
    ASSERT_TRUE(certificates.problem.isEmpty()) << certificates.problem.toStdString();
    // A copy of the default configuration in which the test authority replaces the list of
    // authorities; the default itself must stay as it was, which the last check confirms.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates({certificates.authority});

    struct Case { const char* what; std::optional<QSslConfiguration> tls; QString host; bool answers; };
    const Case cases[] = {
        {"the test authority trusted", trusting, QStringLiteral("127.0.0.1"), true},
        {"the system's authorities only", std::nullopt, QStringLiteral("127.0.0.1"), false},
        {"a name the certificate does not hold", trusting, QStringLiteral("localhost"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackServer server(&certificates);
        server.script({{200, "OK", {}, "{\"format\": 1}"}});
        // Only the host changes, while scheme and port stay the server's. With "localhost" the
        // authority is trusted but the name does not match, so the name is what must be refused.
        QUrl url = server.url();
        url.setHost(c.host);
        SiteUpdateFeed feed(url, patient, c.tls);
        const auto result = fetchOnce(feed);
        if (c.answers) {
            ASSERT_EQ(outcome(result), "bytes");
            EXPECT_EQ(**result, "{\"format\": 1}");
        } else {
            EXPECT_EQ(outcome(result), "unreachable");
        }
    }
    // The trust given to one request stays with it.
    EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(certificates.authority));
}

TEST(SiteUpdateFeed, ManifestIsVersionsJsonInTheDownloadsFolder)
{
    const QUrl url = SiteUpdateFeed::manifestURL();
    EXPECT_EQ(url.scheme(), u"https");
    EXPECT_EQ(url.host(), downloadsFolder().host());
    // No slash is added between the two parts, so the folder's path has to end with one.
    EXPECT_EQ(url.path(), downloadsFolder().path() + QStringLiteral("versions.json"));
}
