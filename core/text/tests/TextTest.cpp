#include "core/text/Hashing.h"
#include "core/text/Json.h"
#include "core/text/LocalizedOrder.h"
#include "core/text/ParagraphRange.h"
#include "core/text/PathExtension.h"
#include "core/text/Text.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <QTextBoundaryFinder>

#include <gtest/gtest.h>

#include <algorithm>

using namespace pennwick;
using namespace pennwick::text;

namespace {
const QString cafeComposed = QStringLiteral("caf\u00e9");
const QString cafeDecomposed = QStringLiteral("cafe\u0301");
}  // namespace

TEST(TextEquality, CanonicalEquivalentsAreEqualAndHashAlike)
{
    EXPECT_NE(cafeComposed, cafeDecomposed);  // what QString alone says
    EXPECT_TRUE(equal(cafeComposed, cafeDecomposed));
    EXPECT_EQ(hash(cafeComposed), hash(cafeDecomposed));
    EXPECT_EQ(compare(cafeComposed, cafeDecomposed), 0);
    EXPECT_FALSE(equal(u"Cafe", u"cafe"));
}

TEST(TextEquality, ComposedTextIsToldFromTextThatComposesFurther)
{
    // Characters that are composed whatever follows, characters that may combine with the
    // one before them, and characters that never stay in composed text.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"Notiz 7 \u2013 \u30ce\u30fc\u30c8", true},
        {u"Caf\u00e9", true},
        {u"Cafe\u0301", false},
        {u"\u30c8\u3099", false},   // the voiced mark joins the katakana before it
        {u"\u3099", true},          // with nothing before it to join
        {u"\u30c9", true},
        {u"\u1100\u1161", false},   // Hangul jamo compose into a syllable
        {u"\uac00", true},
        {u"\u212b", false},         // the angstrom sign becomes a letter
        {u"q\u0323\u0307", true},   // two marks that stay apart, in order
        {u"q\u0307\u0323", false},  // the same marks out of order
    };
    for (const auto& [text, composed] : cases) {
        EXPECT_EQ(isNfc(QStringView(text)), composed) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(nfc(QStringView(text)) == QStringView(text), composed) << QString::fromUtf16(text).toStdString();
    }
}

TEST(TextOrder, IsScalarOrderNotUtf16Order)
{
    // U+FF21 is one UTF-16 unit above the surrogates of U+1F600, yet the smaller scalar.
    const QString fullwidthA = QStringLiteral("\uff21");
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    EXPECT_GT(QString::compare(fullwidthA, emoji), 0);
    EXPECT_LT(compare(fullwidthA, emoji), 0);

    struct Case { const char16_t* a; const char16_t* b; int sign; };
    const Case cases[] = {
        {u"B/a.md", u"a.md", -1},  // upper case first
        {u"x.md", u"x/a.md", -1},  // "." (U+002E) before "/" (U+002F)
        {u"ab", u"abc", -1},       // a proper prefix first
        {u"", u"", 0},
    };
    for (const auto& c : cases) {
        const int r = compare(QStringView(c.a), QStringView(c.b));
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << QString::fromUtf16(c.a).toStdString();
    }
}

TEST(CaseFolding, IsFullFoldingFollowedByComposition)
{
    EXPECT_EQ(caseFold(u"Stra\u00dfe"), u"strasse");
    EXPECT_EQ(QStringLiteral("Stra\u00dfe").toCaseFolded(), QStringLiteral("stra\u00dfe"));  // why ICU is needed
    EXPECT_EQ(caseFold(cafeDecomposed.toUpper()), cafeComposed);
    EXPECT_TRUE(equalIgnoringCase(u"NOTE.md", u"note.MD"));
}

TEST(Folding, IgnoresCaseDiacriticsAndWidth)
{
    EXPECT_EQ(foldCaseDiacriticsWidth(u"\u00c9t\u00e9"), u"ete");
    EXPECT_EQ(foldCaseDiacriticsWidth(u"\uff21\uff42c"), u"abc");     // fullwidth forms
    EXPECT_EQ(foldCaseDiacriticsWidth(u"\uff76"), u"\u30ab");          // halfwidth katakana
    EXPECT_EQ(foldCaseDiacriticsWidth(u"\u00df"), u"ss");
}

TEST(Folding, NamesThatFoldToThemselvesButForCapitalsFoldAsTheWholeFoldingDoes)
{
    const struct {
        QString name;
        QString folded;
    } cases[] = {
        {QStringLiteral("Note 12"), QStringLiteral("note 12")},
        {QStringLiteral("\u65e5\u8a18 3"), QStringLiteral("\u65e5\u8a18 3")},
        {QStringLiteral("Caf\u00e9 4"), QStringLiteral("cafe 4")},
        {QStringLiteral("Stra\u00dfe"), QStringLiteral("strasse")},
        {QStringLiteral("e\u0301t\u00c9"), QStringLiteral("ete")},
        {QStringLiteral("\u01c5"), QStringLiteral("\u01c6")},
        {QStringLiteral("\u03a3\u0391\u03a3"), QStringLiteral("\u03c3\u03b1\u03c3")},
        {QStringLiteral("\ud55c"), QStringLiteral("\ud55c")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(foldCaseDiacriticsWidth(c.name), c.folded) << c.name.toStdString();

    // Each character between two letters folds as it does behind one that needs the
    // whole folding (a letter with an accent).
    std::vector<std::uint32_t> differing;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString name = QStringLiteral("X") + QString::fromUcs4(&c, 1) + QStringLiteral("y");
        const QString behind = QStringLiteral("\u00e9") + name;
        if (QChar(u'e') + foldCaseDiacriticsWidth(name) != foldCaseDiacriticsWidth(behind) ||
            QChar(u'e') + foldCaseDiacritics(name) != foldCaseDiacritics(behind))
            differing.push_back(std::uint32_t(c));
    }
    EXPECT_EQ(differing, std::vector<std::uint32_t>{});
}

// A name of characters below U+0100 folds a character at a time: every two of them fold
// as they do behind a letter outside that range, which the whole folding takes.
TEST(Folding, LatinNamesFoldAsTheWholeFoldingDoes)
{
    const QString outside = QStringLiteral("\u0101");  // a with macron: folds to "a"
    std::vector<std::pair<std::uint32_t, std::uint32_t>> differing;
    for (char16_t first = 0; first < 0x100; ++first) {
        for (char16_t second = 0; second < 0x100; ++second) {
            const char16_t pair[] = {first, second};
            const QStringView name(pair, 2);
            const QString behind = outside + name.toString();
            if (QChar(u'a') + foldCaseDiacriticsWidth(name) != foldCaseDiacriticsWidth(behind) ||
                QChar(u'a') + foldCaseDiacritics(name) != foldCaseDiacritics(behind))
                differing.emplace_back(first, second);
        }
    }
    EXPECT_EQ(differing, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{}));
    EXPECT_EQ(foldCaseDiacriticsWidth(u"Stra\u00dfe \u00c6\u00d8 \u00b5"), u"strasse \u00e6\u00f8 \u03bc");
}

TEST(Graphemes, CountClustersNotUnits)
{
    struct Case { QString text; qsizetype count; };
    const Case cases[] = {
        {QString(), 0},
        {QStringLiteral("abc"), 3},
        {cafeDecomposed, 4},
        {QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},  // family
        {QStringLiteral("\r\n"), 1},
        {QString::fromUcs4(U"\U0001F1E9\U0001F1EA"), 1},  // flag
        {QStringLiteral("a\u0301b\r\n\u00e9"), 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.text.toStdString();
}

// The shortcut for text whose scalars are its characters must agree with segmenting.
TEST(Graphemes, TheShortcutAgreesWithSegmenting)
{
    const QString texts[] = {
        QStringLiteral("Caf\u00e9 \u65e5\u672c\u8a9e \u041c\u043e\u0441\u043a\u0432\u0430\t|"),
        QString::fromUcs4(U"\U0001F600\U0001F600 \U0001F44D\U0001F3FD ok"),   // emoji, with a skin tone
        QString::fromUcs4(U"\U0001F468\u200D\U0001F469 \U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7"),
        QStringLiteral("\u1100\u1161\u11A8 \uAC00\u11A8 \uD55C"),              // Hangul jamo and syllables
        QStringLiteral("\u0915\u094D\u0937 \u0E01\u0E33 \u0627\u0644\u0639"),  // Devanagari, Thai, Arabic
        QStringLiteral("a\r\nb\rc\n\u0600d \u0301x"),                          // CR LF, a prepended sign, a lone mark
        QString(QChar(0xD800)) + QStringLiteral("a") + QChar(0xDC00),             // lone surrogates
        // Joining scalars after a run that stands alone.
        QString::fromUcs4(U"ab 👨‍👩 ć क्ष 🇩🇪"),
        QStringLiteral("é"),
    };
    for (const QString& t : texts) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
        qsizetype count = 0;
        for (qsizetype from = 0; from < t.size();) {
            finder.setPosition(from);
            const qsizetype next = finder.toNextBoundary();
            ASSERT_EQ(nextGraphemeBoundary(t, from), next) << t.toStdString() << " at " << from;
            from = next;
            ++count;
        }
        EXPECT_EQ(graphemeCount(t), count) << t.toStdString();
    }
    EXPECT_TRUE(eachScalarIsAGrapheme(texts[0]));
    EXPECT_FALSE(eachScalarIsAGrapheme(texts[3]));
}

// Latin, Greek and Cyrillic letters, ideographs, hiragana and katakana are taken to stand
// alone without the tables:
// each of them, between letters and before a combining mark, counts as segmenting says.
TEST(Graphemes, ScalarsTakenToStandAloneDo)
{
    std::vector<std::uint32_t> differing;
    const auto check = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c) {
            for (const QString& t : {u"a"_qs + QChar(c) + u"b"_qs, u"a"_qs + QChar(c) + u"\u0301"_qs}) {
                QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, t);
                qsizetype count = 0;
                while (finder.toNextBoundary() > 0)
                    ++count;
                if (graphemeCount(t) != count)
                    differing.push_back(std::uint32_t(c));
            }
        }
    };
    check(0x80, 0x2FF);
    check(0x370, 0x482);
    check(0x48A, 0x52F);
    check(0x3041, 0x3096);
    check(0x30A0, 0x30FF);
    check(0x3400, 0x9FFF);
    EXPECT_EQ(differing, std::vector<std::uint32_t>{});
}

TEST(Properties, FollowUnicodeNotQChar)
{
    EXPECT_TRUE(isAlphabetic(U'\u2160'));   // ROMAN NUMERAL ONE is Alphabetic
    EXPECT_TRUE(isAlphabetic(U'\u0345'));   // a combining mark that is Alphabetic
    EXPECT_FALSE(QChar(0x0345).isLetter());
    EXPECT_TRUE(isNumeric(U'\u00bd'));      // VULGAR FRACTION ONE HALF
    EXPECT_TRUE(isNumeric(U'\u4e09'));      // CJK "three" has a numeric type
    EXPECT_FALSE(isNumeric(U'a'));
    EXPECT_TRUE(isWhiteSpace(U'\u00a0'));
    EXPECT_FALSE(isWhiteSpace(U'\u200b'));
}

TEST(Trimming, RemovesWhitespaceAndLineBreaksAtBothEnds)
{
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u" \t\n\u00a0Plan 2.0\u2028\u0085 "), u"Plan 2.0");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u"   "), u"");
    EXPECT_EQ(trimmedWhitespaceAndNewlines(u"a  b"), u"a  b");
}

TEST(PathExtension, LeadingPeriodStartsNoExtension)
{
    struct Case { const char16_t* name; const char16_t* ext; const char16_t* base; };
    const Case cases[] = {
        {u"Ideas.md", u"md", u"Ideas"},
        {u".md", u"", u".md"},
        {u".Ideas.md", u"md", u".Ideas"},
        {u"Report.final.md", u"md", u"Report.final"},
        {u"README", u"", u"README"},
        {u"Notes.", u"", u"Notes"},
        {u"archive.tar.gz", u"gz", u"archive.tar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathExtension(c.name).toString(), QString::fromUtf16(c.ext)) << QString::fromUtf16(c.name).toStdString();
        EXPECT_EQ(deletingPathExtension(c.name).toString(), QString::fromUtf16(c.base));
    }
}

TEST(LocalizedOrder, IgnoresCaseComparesDigitsByValueAndIsTotal)
{
    const QString locale = QStringLiteral("en_US");
    QStringList names{u"Note 10"_qs, u"note 2"_qs, u"Note 1"_qs, u"diary"_qs, u"Diary"_qs, u"apple"_qs};
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return localizedStandardLess(a, b, locale); });
    EXPECT_EQ(names, (QStringList{u"apple"_qs, u"Diary"_qs, u"diary"_qs, u"Note 1"_qs, u"note 2"_qs, u"Note 10"_qs}));
    EXPECT_EQ(localizedStandardCompare(cafeComposed, cafeDecomposed, locale), 0);
}

TEST(LocalizedOrder, SystemLocaleUnderCStillSortsNumerically)
{
    // CI runs under C.UTF-8, where Qt's collator would put "10" before "2".
    EXPECT_LT(localizedStandardCompare(u"Note 2", u"Note 10"), 0);
}

TEST(LocalizedOrder, SortKeysOrderAsTheComparisonDoes)
{
    const QString names[] = {u"Note 10"_qs, u"note 2"_qs, u"Note 1"_qs, u"diary"_qs, u"Diary"_qs, u"apple"_qs,
                             u"Caf\u00e9"_qs, u"Cafe\u0301"_qs, u"cafe"_qs, u"\uff21pple"_qs, u"Stra\u00dfe"_qs,
                             u"Strasse"_qs, u"\u65e5\u8a18"_qs, u"\u0416"_qs, QString(), u"a"_qs, u"ab"_qs,
                             u"\U0001F600"_qs};
    const auto sign = [](int n) { return (n > 0) - (n < 0); };
    for (const QString& locale : {QString(), QStringLiteral("en_US"), QStringLiteral("de_DE")})
        for (const QString& a : names)
            for (const QString& b : names) {
                const int byKey = localizedSortKey(a, locale).compare(localizedSortKey(b, locale));
                const int compared = localizedStandardCompare(a, b, locale);
                // Texts the collation calls equal fall back to plain order, which keys leave to the caller.
                if (byKey != 0)
                    EXPECT_EQ(sign(byKey), sign(compared)) << a.toStdString() << " / " << b.toStdString();
                else
                    EXPECT_EQ(sign(compared), sign(compare(a, b))) << a.toStdString() << " / " << b.toStdString();
            }
}

TEST(ParagraphRange, FollowsTheTextSystemsRules)
{
    struct Case { QString text; TextRange in; TextRange out; };
    const QString crlf = QStringLiteral("ab\r\ncd");
    const Case cases[] = {
        {QStringLiteral("ab\ncd"), {0, 0}, {0, 3}},
        {QStringLiteral("ab\ncd"), {4, 0}, {3, 2}},
        {QStringLiteral("ab\ncd"), {2, 0}, {0, 3}},   // on the terminator
        {QStringLiteral("ab\ncd"), {1, 3}, {0, 5}},   // spans two paragraphs
        {QStringLiteral("ab\ncd"), {0, 3}, {0, 3}},   // ends right after a terminator
        {crlf, {3, 0}, {0, 4}},                       // between CR and LF
        {crlf, {4, 0}, {4, 2}},
        {QStringLiteral("ab\n"), {3, 0}, {3, 0}},     // the empty last paragraph
        {QStringLiteral("ab"), {2, 0}, {0, 2}},       // location equal to the length
        {QStringLiteral("a\rb\u2029c"), {2, 0}, {2, 2}},
        {QString(), {0, 0}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paragraphRange(c.text, c.in), c.out)
            << c.text.toStdString() << " @" << c.in.location << "+" << c.in.length;
}

TEST(Json, IntegersAreStrict)
{
    const auto doc = QJsonDocument::fromJson(R"({"a": 1, "b": 1.5, "c": "1", "d": 1e300, "m": 9223372036854775807,
        "n": -9223372036854775808, "p": 9007199254740993, "q": 9223372036854775808, "r": 2.0})");
    const QJsonObject o = doc.object();
    EXPECT_EQ(*json::integer(o, u"a"_qs), 1);
    EXPECT_FALSE(json::integer(o, u"b"_qs));
    EXPECT_FALSE(json::integer(o, u"c"_qs));
    EXPECT_FALSE(json::integer(o, u"d"_qs));
    // Every 64-bit integer reads back exactly, also beyond what a double holds.
    EXPECT_EQ(*json::integer(o, u"m"_qs), INT64_MAX);
    EXPECT_EQ(*json::integer(o, u"n"_qs), INT64_MIN);
    EXPECT_EQ(*json::integer(o, u"p"_qs), 9007199254740993);
    EXPECT_EQ(*json::integer(QJsonValue(qint64(1700000000123456789))), 1700000000123456789);
    EXPECT_FALSE(json::integer(o, u"q"_qs));
    EXPECT_EQ(*json::integer(o, u"r"_qs), 2);
    EXPECT_EQ(json::integer(o, u"e"_qs).error().kind, DecodingError::Kind::keyNotFound);
}

TEST(ShownName, BidirectionalControlsAreWrittenOutAndEverythingElseStays)
{
    struct Case {
        const char16_t* name;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"rtl \u202Eevil", u"rtl <U+202E>evil"},
        {u"\u2066a\u2069 \u200Fb\u200E \u061Cc", u"<U+2066>a<U+2069> <U+200F>b<U+200E> <U+061C>c"},
        {u"Plan", u"Plan"},
        {u"שלום עולם", u"שלום עולם"},  // right-to-left letters keep their own direction
        {u"Caf\u00E9 \u200D\U0001F600", u"Caf\u00E9 \u200D\U0001F600"},  // other format characters stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::shownName(QString::fromUtf16(c.name)), QString::fromUtf16(c.shown));
}
