/*
 * Holds the UTF-8 codec to fixed byte sequences and the exact results expected of them: strict
 * decoding, the length of the well-formed start, the decoding that puts in U+FFFD, and encoding of
 * text that may hold lone surrogates. Many of the same ill-formed sequences come back from test to
 * test, so the three ways of reading bytes are held to one idea of where a sequence breaks. The
 * tests share a helper that builds byte arrays but no state, so their order does not matter.
 */
#include "core/text/Utf8.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {
// Taking unsigned char lets a value such as 0xEF stand in the braces, which a list of signed char
// would refuse as narrowing. Bytes are appended one at a time, so a zero byte is kept instead of
// ending the array.
QByteArray B(std::initializer_list<unsigned char> bytes)
{
    QByteArray b;
    for (unsigned char c : bytes)
        b.append(static_cast<char>(c));
    return b;
}
}  // namespace

TEST(Utf8, DecodesWellFormedBytesUnchanged)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // The rows sit on the edges of each length: C2 80 is U+0080, the first code point that needs
    // two bytes, and E0 A0 80 is U+0800, the first that needs three. ED 9F BF and EE 80 80 lie on
    // either side of the surrogates, and F4 8F BF BF is the last code point.
    const std::vector<Case> cases{
        {{}, {}},
        {B({0xEF, 0xBB, 0xBF, 'a'}), QStringLiteral("\uFEFFa")},  // the BOM stays
        {QByteArray("a\r\nb\rc\n"), u"a\r\nb\rc\n"_qs},
        {B({0xC2, 0x80}), QString(QChar(0x80))},
        {B({0xE0, 0xA0, 0x80}), QString(QChar(0x800))},
        {B({0xED, 0x9F, 0xBF}), QString(QChar(0xD7FF))},
        {B({0xEE, 0x80, 0x80}), QString(QChar(0xE000))},
        {B({0xF0, 0x9F, 0x98, 0x80}), QStringLiteral("\U0001F600")},
        {B({0xF4, 0x8F, 0xBF, 0xBF}), QString::fromUcs4(U"\U0010FFFF", 1)},
        {B({'x', 0x00, 'y'}), QString::fromUtf16(u"x\0y", 3)},
        // Long runs of ASCII, with other characters inside them and at either end.
        {QByteArray("0123456789abcdef"), u"0123456789abcdef"_qs},
        {QByteArray("0123456") + B({0xC3, 0xA9}) + "89abcdefgh", u"0123456\u00e989abcdefgh"_qs},
        {QByteArray("01234567") + B({0xE2, 0x82, 0xAC}), u"01234567\u20ac"_qs},
        {B({0xF0, 0x9F, 0x98, 0x80}) + "0123456789", QStringLiteral("\U0001F6000123456789")},
    };
    for (const Case& c : cases) {
        const std::optional<QString> text = utf8::decode(c.bytes);
        // An assertion that ends the test, since the next lines dereference the optional.
        ASSERT_TRUE(text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(*text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(utf8::encode(*text), c.bytes);
    }
}

TEST(Utf8, RefusesIllFormedBytes)
{
    // Worked out by their bits, C0 AF would give 0x2F, which fits one byte, E0 9F BF gives 0x7FF,
    // which fits two, and F0 8F BF BF gives 0xFFFF, which fits three. ED A0 80 gives 0xD800 and F4
    // 90 80 80 gives 0x110000, one past the last code point.
    const std::vector<QByteArray> cases{
        B({0x80}),                    // a lone continuation byte
        B({'a', 0xC0, 0xAF}),         // overlong "/"
        B({0xC1, 0xBF}),              // overlong
        B({0xE0, 0x9F, 0xBF}),        // overlong three-byte form
        B({0xF0, 0x8F, 0xBF, 0xBF}),  // overlong four-byte form
        B({0xED, 0xA0, 0x80}),        // an encoded surrogate
        B({0xF4, 0x90, 0x80, 0x80}),  // above U+10FFFF
        B({0xF5, 0x80, 0x80, 0x80}),
        B({0xFF}),
        B({'a', 0xE2, 0x82}),         // cut off at the end
        B({0xE2, 'a', 0xAC}),         // a continuation missing inside
        QByteArray("01234567") + B({0x80}) + "abcdefgh",  // inside runs of ASCII
        QByteArray("0123456789abcde") + B({0xE2, 0x82}),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(utf8::decode(bytes)) << bytes.toHex().toStdString();
}

TEST(Utf8, WellFormedLengthEndsWhereTheFirstIllFormedSequenceBegins)
{
    const QByteArray ascii = "0123456789abcdefghijklmnopqrstuvwxyz";
    struct Case {
        QByteArray bytes;
        qsizetype length;
    };
    // The lengths count bytes, not characters: with 36 bytes of ASCII on both sides of a
    // three-byte sequence, the whole is 2 * 36 + 3 = 75. A sequence that is cut off adds nothing,
    // not even its good first bytes.
    const std::vector<Case> cases{
        {{}, 0},
        {ascii, ascii.size()},
        {ascii + B({0xE2, 0x82, 0xAC}) + ascii, 2 * ascii.size() + 3},
        {B({0xF0, 0x9F, 0x98, 0x80}), 4},
        {ascii + B({0x80}) + ascii, ascii.size()},
        {ascii + B({0xE2, 0x82}), ascii.size()},           // cut off at the end
        {ascii.first(20) + B({0xED, 0xA0, 0x80}), 20},      // an encoded surrogate
        {B({0xC3, 0xA9, 0xC0, 0xAF}), 2},                   // overlong after a whole one
        {ascii.first(17) + B({0xF4, 0x90, 0x80, 0x80}), 17},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8::wellFormedLength(c.bytes), c.length) << c.bytes.toHex().toStdString();
        // The prefix must decode by itself, which ties the reported length to the strict decoder:
        // it may not end in the middle of a sequence.
        EXPECT_TRUE(utf8::decode(c.bytes.first(c.length))) << c.bytes.toHex().toStdString();
    }
}

// ASCII is looked at several bytes at a time: every sequence, whole or not, is tried at
// each place in and around those words, between runs of ASCII and at the very end.
TEST(Utf8, EverySequenceIsCheckedAtEveryPlaceInARunOfAscii)
{
    struct Sequence {
        QByteArray bytes;
        qsizetype wellFormed;  // how many of its bytes start with whole sequences
        QString text;          // of the well-formed part
    };
    const std::vector<Sequence> sequences{
        {B({0xC3, 0xA9}), 2, u"\u00e9"_qs},
        {B({0xE6, 0x97, 0xA5, 0xE8, 0xA8, 0x98}), 6, u"\u65e5\u8a18"_qs},
        {B({0xF0, 0x9F, 0x98, 0x80}), 4, QStringLiteral("\U0001F600")},
        {B({0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF4, 0x8F, 0xBF, 0xBF}), 9, u"\u00e9\u20ac"_qs + QString::fromUcs4(U"\U0010FFFF", 1)},
        {B({0x80}), 0, {}},
        {B({0xC3, 0xA9, 0xBF}), 2, u"\u00e9"_qs},         // a continuation too many
        {B({0xC1, 0xBF}), 0, {}},                          // overlong
        {B({0xE0, 0x9F, 0xBF}), 0, {}},
        {B({0xED, 0xA0, 0x80}), 0, {}},                    // a surrogate
        {B({0xF4, 0x90, 0x80, 0x80}), 0, {}},              // above U+10FFFF
        {B({0xE2, 0x82}), 0, {}},                          // cut off, before ASCII or the end
        {B({0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98}), 3, u"\u20ac"_qs},
    };
    // Must stay at least as long as the largest `at` and `after` below, since first() may not ask
    // for more than there is.
    const QByteArray ascii = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    // Offsets 0 to 34 put each sequence at every position relative to an 8-byte or 16-byte word,
    // more than twice over. The tails make it end the input or be followed by a short or a longer
    // run.
    for (const Sequence& sequence : sequences)
        for (qsizetype at = 0; at <= 34; ++at)
            for (const qsizetype after : {qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(16)}) {
                const QByteArray bytes = ascii.first(at) + sequence.bytes + ascii.first(after);
                const bool whole = sequence.wellFormed == sequence.bytes.size();
                const std::string shown = bytes.toHex().toStdString();
                // ASCII after the sequence counts only if the sequence is whole. With `at` 20 and
                // `after` 7, C3 A9 gives 20 + 2 + 7 = 29, while E2 82 gives 20.
                EXPECT_EQ(utf8::wellFormedLength(bytes), at + sequence.wellFormed + (whole ? after : 0)) << shown;
                const std::optional<QString> text = utf8::decode(bytes);
                ASSERT_EQ(text.has_value(), whole) << shown;
                if (whole) {
                    // The expected text is built with Qt's Latin-1 conversion, which agrees with
                    // UTF-8 on ASCII, so it does not pass through the codec under test.
                    EXPECT_EQ(*text, QString::fromLatin1(ascii.first(at)) + sequence.text + QString::fromLatin1(ascii.first(after)))
                        << shown;
                }
                std::u16string replaced;
                utf8::appendReplacing(replaced, bytes);
                // Only the part before the first ill-formed byte is compared, in UTF-16 units:
                // U+1F600 is four bytes but two units. What replaces the bad bytes is pinned down
                // in the next test.
                EXPECT_EQ(replaced.substr(0, std::size_t(at) + std::size_t(sequence.text.size())),
                          (QString::fromLatin1(ascii.first(at)) + sequence.text).toStdU16String())
                    << shown;
            }
}

TEST(Utf8, ReplacingTurnsEachByteThatStartsNoSequenceIntoOneReplacementCharacter)
{
    struct Case {
        QByteArray bytes;
        std::u16string text;
    };
    // After a byte is replaced, reading goes on at the very next byte. So E2 82 cut off at the end
    // gives two replacements, not one for the pair, and in E2 'a' AC the letter survives between
    // two of them.
    const std::vector<Case> cases{
        {B({0x80}), u"\uFFFD"},
        {B({'a', 0xC0, 0xAF}), u"a\uFFFD\uFFFD"},
        {B({0xE0, 0x9F, 0xBF}), u"\uFFFD\uFFFD\uFFFD"},
        {B({0xED, 0xA0, 0x80}), u"\uFFFD\uFFFD\uFFFD"},
        {B({0xF4, 0x90, 0x80, 0x80}), u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {B({'a', 0xE2, 0x82}), u"a\uFFFD\uFFFD"},
        {B({0xE2, 'a', 0xAC}), u"\uFFFDa\uFFFD"},
        {B({0xFF, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}), u"\uFFFD\u00E9\U0001F600"},
        {B({0xEF, 0xBB, 0xBF, 'a', '\r', '\n'}), u"\uFEFFa\r\n"},
    };
    for (const Case& c : cases) {
        // Starting with text in the output shows that the call appends and does not overwrite.
        std::u16string out = u"kept ";
        utf8::appendReplacing(out, c.bytes);
        EXPECT_EQ(out, u"kept " + c.text) << c.bytes.toHex().toStdString();
    }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacementCharacters)
{
    // The literal is split because a hex escape takes in every hex digit after it, and "b" would
    // be read as part of \xD83D.
    const QString lone = QString::fromUtf16(u"a\xD83D" "b\xDE00", 4);
    EXPECT_FALSE(utf8::isWellFormed(lone));
    EXPECT_EQ(utf8::encode(lone), B({'a', 0xEF, 0xBF, 0xBD, 'b', 0xEF, 0xBF, 0xBD}));
    // A high surrogate as the last unit has nothing after it to look at, a different case from one
    // followed by a letter.
    const QString trailing = QString::fromUtf16(u"a\xD83D", 2);
    EXPECT_FALSE(utf8::isWellFormed(trailing));
    EXPECT_EQ(utf8::encode(trailing), B({'a', 0xEF, 0xBF, 0xBD}));
    EXPECT_TRUE(utf8::isWellFormed(QStringLiteral("a\U0001F600")));
}
