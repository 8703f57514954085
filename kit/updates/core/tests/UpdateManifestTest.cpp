/*
 * Pins down how a manifest's bytes become either a set of application ids with versions or an
 * UpdateFailure. Most tests feed JSON through UpdateManifest::parse and then look at the versions
 * or the error, while the equality test builds manifests directly from pairs of id and version. An
 * entry without a usable version is left out by itself, whereas a fault in the outer structure
 * fails the whole parse.
 */
#include "kit/updates/core/UpdateManifest.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// Dereferences the result unchecked, so it takes only texts that AppVersion::parse accepts.
AppVersion v(const char16_t* text) { return *AppVersion::parse(QString::fromUtf16(text)); }

// Valid JSON of exactly `size` bytes: the manifest padded with spaces before its end.
QByteArray paddedManifest(qsizetype size)
{
    QByteArray json = R"({"format": 1, "apps": {"pennwick": "1.3"}})";
    // JSON allows spaces before the closing brace, so the padding keeps the document valid. The
    // size must be at least the length of the bare manifest.
    json.insert(json.size() - 1, QByteArray(size - json.size(), ' '));
    return json;
}

}  // namespace

TEST(UpdateManifest, ReadsTheAppsThatHoldValidVersions)
{
    const auto m = UpdateManifest::parse(R"({"format": 1, "extra": [1, 2],
        "apps": {"pennwick": "1.3", "number": 2, "none": null, "bad": "1.3-beta",
                 "list": ["1.0"], "object": {"v": "1"}, "flag": true, "other": "2.0.1"}})");
    ASSERT_TRUE(m);
    // Two of the eight entries remain. The number, null, array, object, boolean and the text
    // "1.3-beta" are dropped without failing the parse.
    EXPECT_EQ(m->versions().size(), 2u);
    ASSERT_TRUE(m->version(u"pennwick"));
    EXPECT_EQ(m->version(u"pennwick")->description(), u"1.3");
    EXPECT_EQ(m->version(u"other")->description(), u"2.0.1");
    EXPECT_FALSE(m->version(u"number"));
    EXPECT_FALSE(m->version(u"missing"));
}

TEST(UpdateManifest, FailuresByContent)
{
    struct Case { const char* json; UpdateFailure failure; };
    // A format of 1.5 is unreadable because it is not a whole number, while 2, 0 and -1 are read
    // and then found unknown. The \xff byte is invalid UTF-8 and spoils the whole document, not
    // just its entry.
    const Case cases[] = {
        {"", UpdateFailure::unreadable},
        {"not json", UpdateFailure::unreadable},
        {R"([{"format": 1, "apps": {}}])", UpdateFailure::unreadable},
        {R"("text")", UpdateFailure::unreadable},
        {R"({"apps": {}})", UpdateFailure::unreadable},
        {R"({"format": 1})", UpdateFailure::unreadable},
        {R"({"format": "1", "apps": {}})", UpdateFailure::unreadable},
        {R"({"format": 1.5, "apps": {}})", UpdateFailure::unreadable},
        {R"({"format": null, "apps": {}})", UpdateFailure::unreadable},
        {R"({"format": true, "apps": {}})", UpdateFailure::unreadable},
        {R"({"format": 1, "apps": []})", UpdateFailure::unreadable},
        {R"({"format": 1, "apps": null})", UpdateFailure::unreadable},
        {R"({"format": 1, "apps": {}} trailing)", UpdateFailure::unreadable},
        {"{\"format\": 1, \"apps\": {\"pennwick\": \"1.\xff\"}}", UpdateFailure::unreadable},
        // Both members decode before the format is judged.
        {R"({"format": 2, "apps": 5})", UpdateFailure::unreadable},
        {R"({"format": 2})", UpdateFailure::unreadable},
        {R"({"format": 2, "apps": {"pennwick": "1.3"}})", UpdateFailure::unknownFormat},
        {R"({"format": 0, "apps": {}})", UpdateFailure::unknownFormat},
        {R"({"format": -1, "apps": {}})", UpdateFailure::unknownFormat},
    };
    for (const auto& c : cases) {
        const auto m = UpdateManifest::parse(QByteArray(c.json));
        // error() may be read only when there is no value, so a body that parses by mistake ends
        // the test here.
        ASSERT_FALSE(m) << c.json;
        EXPECT_EQ(m.error(), c.failure) << c.json;
    }
}

TEST(UpdateManifest, AnEmptyAppsObjectIsASuccess)
{
    // 1.0 counts as format 1, and the lone entry is dropped because its value is a number.
    const auto m = UpdateManifest::parse(R"({"format": 1.0, "apps": {"x": 1}})");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->versions().empty());
}

TEST(UpdateManifest, ByteLimitComesBeforeDecoding)
{
    const QByteArray atLimit = paddedManifest(UpdateManifest::byteLimit);
    ASSERT_EQ(atLimit.size(), 65'536);
    const auto m = UpdateManifest::parse(atLimit);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->version(u"pennwick")->description(), u"1.3");

    // One more space keeps the JSON valid, so only the length can make this one unreadable.
    const auto over = UpdateManifest::parse(paddedManifest(UpdateManifest::byteLimit + 1));
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error(), UpdateFailure::unreadable);
}

TEST(UpdateManifest, EqualityComparesVersionsNotTheirTexts)
{
    const UpdateManifest a({{QStringLiteral("pennwick"), v(u"1.2")}});
    // A missing third part counts as zero: 1.2 equals 1.2.0 but not 1.2.1.
    EXPECT_EQ(a, UpdateManifest({{QStringLiteral("pennwick"), v(u"1.2.0")}}));
    EXPECT_NE(a, UpdateManifest({{QStringLiteral("pennwick"), v(u"1.2.1")}}));
    EXPECT_NE(a, UpdateManifest({{QStringLiteral("other"), v(u"1.2")}}));
    EXPECT_NE(a, UpdateManifest());
    // Application ids are text: canonically equivalent spellings are one id.
    const UpdateManifest composed({{QStringLiteral("caf\u00e9"), v(u"1")}});
    EXPECT_EQ(composed, UpdateManifest({{QStringLiteral("cafe\u0301"), v(u"1.0")}}));
    // Lookup follows the same rule as equality, so the id stored with U+00E9 is found by e plus
    // the combining accent U+0301.
    EXPECT_TRUE(composed.version(u"cafe\u0301"));
}

TEST(UpdateFailure, NamesAreTheCaseNames)
{
    EXPECT_EQ(toString(UpdateFailure::unreachable), u"unreachable");
    EXPECT_EQ(toString(UpdateFailure::unreadable), u"unreadable");
    EXPECT_EQ(toString(UpdateFailure::unknownFormat), u"unknownFormat");
}
