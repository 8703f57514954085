/*
 * Checks the rules of a preference record: its limits, the choice between two copies, and the JSON
 * form in both directions. The tests run tables of cases and attach the case's name or JSON to the
 * main checks, so a failure points to its row. Limits are tried on both sides, with the last
 * accepted value next to the first refused one. Records that the public constructor cannot make,
 * such as one of version 2, come from the `decode` helper.
 */
#include "kit/preferences/core/PreferenceRecord.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;

namespace {

// 18446744073709551615, a number that neither a signed 64-bit integer nor a double can hold
// exactly.
constexpr std::uint64_t maxRevision = std::numeric_limits<std::uint64_t>::max();

// Builds payloads from values above 0x7F without a narrowing error, which a braced list of `char`
// would give where `char` is signed.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray b;
    for (unsigned char c : list)
        b.append(static_cast<char>(c));
    return b;
}

// The text is taken up to its first NUL, so a case cannot contain one.
std::optional<PreferenceRecord> decode(const char* json) { return PreferenceRecord::decode(QByteArray(json)); }

}  // namespace

// Covers version, revision, writer length and payload size, one departure from a valid record at a
// time.
TEST(PreferenceRecord, Validity)
{
    // Shows that the writer limit is in bytes: 42 of these are 126 and fit in 128, 43 are 129 and
    // do not, though both are far below 128 characters.
    const QString threeByteChar = QString(QChar(0x20AC));  // "€", three bytes in UTF-8
    struct Case {
        const char* what;
        // Optional because `decode` may give none; the loop asserts that there is a record before
        // it looks inside.
        std::optional<PreferenceRecord> record;
        bool valid;
    } cases[] = {
        {"plain", PreferenceRecord(1, "this-mac", QByteArray("{}")), true},
        {"removal", PreferenceRecord(1, "this-mac", std::nullopt), true},
        {"empty payload", PreferenceRecord(1, "this-mac", QByteArray("")), true},
        {"version 2", decode(R"({"version":2,"revision":1,"writer":"w"})"), false},
        {"revision 0", PreferenceRecord(0, "w", std::nullopt), false},
        {"empty writer", PreferenceRecord(1, "", std::nullopt), false},
        {"writer of 128 bytes", PreferenceRecord(1, QString(128, 'w'), std::nullopt), true},
        {"writer of 129 bytes", PreferenceRecord(1, QString(129, 'w'), std::nullopt), false},
        {"43 three-byte characters", PreferenceRecord(1, threeByteChar.repeated(43), std::nullopt), false},
        {"42 three-byte characters", PreferenceRecord(1, threeByteChar.repeated(42), std::nullopt), true},
        {"payload of 32,768 bytes", PreferenceRecord(1, "w", QByteArray(32768, 'x')), true},
        {"payload of 32,769 bytes", PreferenceRecord(1, "w", QByteArray(32769, 'x')), false},
        {"highest revision", PreferenceRecord(maxRevision, "w", std::nullopt), true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.record) << c.what;
        EXPECT_EQ(c.record->isValid(), c.valid) << c.what;
    }
    // An empty payload is still a value; only a missing one is a removal.
    EXPECT_FALSE(PreferenceRecord(1, "w", QByteArray("")).isRemoval());
}

// The rows go down the order of comparison. In several the later fields favour the loser, so a
// rule applied too early would show: revision 7 with writer "A" must beat revision 5 with writer
// "Z".
TEST(PreferenceRecord, WinnerIsTheSameEitherWayRound)
{
    // Two spellings of the same letter, different in code points but canonically equal, so they
    // must not decide a contest between writers.
    const QString composed = QString::fromUtf8("\xC3\xA9");   // é
    const QString decomposed = QString::fromUtf8("e\xCC\x81");  // e + combining acute
    struct Case {
        const char* what;
        PreferenceRecord winner;
        PreferenceRecord loser;
    } cases[] = {
        {"higher revision", PreferenceRecord(7, "A", QByteArray("a")), PreferenceRecord(5, "Z", QByteArray("z"))},
        {"top of the unsigned range", PreferenceRecord(maxRevision, "A", std::nullopt),
         PreferenceRecord(1, "Z", std::nullopt)},
        {"greater writer", PreferenceRecord(4, "B0", QByteArray("a")), PreferenceRecord(4, "A1", QByteArray("z"))},
        {"longer writer with the same start", PreferenceRecord(4, "this-mac-2", std::nullopt),
         PreferenceRecord(4, "this-mac", std::nullopt)},
        // UTF-16 order would put U+FFFD above U+1F600; scalar order does not.
        {"writer by scalar order", PreferenceRecord(4, QString::fromUtf8("\xF0\x9F\x98\x80"), std::nullopt),
         PreferenceRecord(4, QString::fromUtf8("\xEF\xBF\xBD"), std::nullopt)},
        {"removal beats a value", PreferenceRecord(3, "w", std::nullopt), PreferenceRecord(3, "w", QByteArray("v"))},
        {"longer payload", PreferenceRecord(3, "w", bytes({0x01, 0x00})), PreferenceRecord(3, "w", bytes({0x01}))},
        {"bytes are unsigned", PreferenceRecord(3, "w", bytes({0x80})), PreferenceRecord(3, "w", bytes({0x7F, 0xFF}))},
        {"canonically equal writers compare payloads", PreferenceRecord(3, composed, QByteArray("b")),
         PreferenceRecord(3, decomposed, QByteArray("a"))},
    };
    for (const auto& c : cases) {
        // Compares addresses, because `winner` returns a reference to one of its operands. Asking
        // from both sides proves that the answer does not depend on which record is asked.
        EXPECT_EQ(&c.winner.winner(c.loser), &c.winner) << c.what;
        EXPECT_EQ(&c.loser.winner(c.winner), &c.winner) << c.what;
    }

    const PreferenceRecord a(2, "w", QByteArray("same"));
    const PreferenceRecord b(2, "w", QByteArray("same"));
    // In a full tie either record may be returned, so this compares values and not addresses.
    EXPECT_EQ(a.winner(b), b);
    EXPECT_EQ(PreferenceRecord(2, composed, std::nullopt), PreferenceRecord(2, decomposed, std::nullopt));
    EXPECT_NE(PreferenceRecord(2, "w", QByteArray("")), PreferenceRecord(2, "w", std::nullopt));
}

// Whatever `encoded` writes, `decode` must give back unchanged.
TEST(PreferenceRecord, JsonRoundTrip)
{
    // Chosen for what JSON could spoil: the largest revision, bytes that are not text, quotes and
    // a backslash in the writer, an empty payload beside a missing one, and a payload at the size
    // limit.
    const PreferenceRecord records[] = {
        PreferenceRecord(3, "this-mac", std::nullopt),
        PreferenceRecord(maxRevision, "0F4C2B4E-8E0A-4F57-9C5F-4E1E3A0C9D11", bytes({0x00, 0xFF, 0x80, 0x7B})),
        PreferenceRecord(1, QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80 \"quoted\" \\"), QByteArray("")),
        PreferenceRecord(12, "w", QByteArray(32768, 'x')),
    };
    for (const auto& record : records) {
        const auto json = record.encoded();
        ASSERT_TRUE(json);
        const auto back = PreferenceRecord::decode(*json);
        ASSERT_TRUE(back) << json->constData();
        EXPECT_EQ(*back, record);
        // Checked apart from `==`, so a failure names the field that changed.
        EXPECT_EQ(back->revision(), record.revision());
        EXPECT_EQ(back->payload(), record.payload());
    }
    const auto removal = PreferenceRecord(3, "this-mac", std::nullopt).encoded();
    EXPECT_FALSE(removal->contains("payload")) << removal->constData();
    EXPECT_FALSE(removal->contains(' ') || removal->contains('\n')) << removal->constData();  // compact
    // The digits must appear in full; a number passed through a double would end up as 2^64.
    EXPECT_TRUE(PreferenceRecord(maxRevision, "w", std::nullopt).encoded()->contains("18446744073709551615"));
}

// Pins down which JSON counts as a record at all. Key order, unknown keys and a null payload do no
// harm, while a missing key, a wrong type, a number out of range or text after the object does.
TEST(PreferenceRecord, Decoding)
{
    struct Case {
        const char* json;
        bool reads;
    } cases[] = {
        {R"({"version":1,"revision":3,"writer":"this-mac"})", true},
        {R"({"writer":"this-mac","payload":null,"revision":3,"version":1,"extra":[1,{"a":2}]})", true},
        {R"({"version":1,"revision":18446744073709551615,"writer":"w"})", true},
        {R"({"version":1,"revision":18446744073709551616,"writer":"w"})", false},
        {R"({"version":1,"revision":-1,"writer":"w"})", false},
        {R"({"version":1,"revision":"3","writer":"w"})", false},
        {R"({"version":1,"revision":1.5,"writer":"w"})", false},
        {R"({"version":1,"writer":"w"})", false},
        {R"({"revision":1,"writer":"w"})", false},
        {R"({"version":1,"revision":1})", false},
        {R"({"version":1,"revision":1,"writer":7})", false},
        {R"({"version":1,"revision":1,"writer":"w","payload":7})", false},
        {R"({"version":1,"revision":1,"writer":"w","payload":"AQ"})", false},    // unpadded
        {R"({"version":1,"revision":1,"writer":"w","payload":"A-_="})", false},  // URL alphabet
        {R"({"version":1,"revision":1,"writer":"w","payload":"AQ=="})", true},
        {R"({"version":1,"revision":1,"writer":"w","payload":""})", true},
        {R"({"version":1,"revision":1,"writer":"w"} trailing)", false},
        {R"([1])", false},
        {"", false},
        {"not json", false},
        {"{\"version\":1,\"revision\":1,\"writer\":\"\xFF\"}", false},
    };
    // Tests only whether the text reads; the values are looked at below.
    for (const auto& c : cases)
        EXPECT_EQ(decode(c.json).has_value(), c.reads) << c.json;

    const auto removal = decode(R"({"version":1,"revision":3,"writer":"this-mac"})");
    EXPECT_TRUE(removal->isValid());
    EXPECT_TRUE(removal->isRemoval());
    EXPECT_TRUE(decode(R"({"version":1,"revision":3,"writer":"w","payload":null})")->isRemoval());
    // "A" stands for 0 and "Q" for 16, so the bits 000000 010000 give the single byte 0x01 and
    // four bits left over.
    EXPECT_EQ(decode(R"({"version":1,"revision":1,"writer":"w","payload":"AQ=="})")->payload(), bytes({0x01}));
    EXPECT_EQ(decode(R"({"version":1,"revision":1,"writer":"w","payload":""})")->payload(), QByteArray(""));
    EXPECT_EQ(decode(R"({"version":1,"revision":18446744073709551615,"writer":"w"})")->revision(), maxRevision);
    // The text reads although both its version and its revision are unacceptable; refusing them is
    // left to `isValid`.
    EXPECT_FALSE(decode(R"({"version":2,"revision":0,"writer":"w"})")->isValid());

    // Deep nesting in an ignored key, as much as a stored record may hold, is read safely.
    const QByteArray deep = R"({"version":1,"revision":1,"writer":"w","extra":)" + QByteArray(30000, '[') +
                            QByteArray(30000, ']') + "}";
    EXPECT_TRUE(PreferenceRecord::decode(deep));
    // Without the last bracket and the closing brace the text is incomplete, and the nesting must
    // end in a plain refusal.
    EXPECT_FALSE(PreferenceRecord::decode(deep.chopped(2)));
}
