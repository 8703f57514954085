#include "core/text/Text.h"

#include <QHashFunctions>
#include <QTextBoundaryFinder>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace pennwick::text {
namespace {

const UChar* icu(QStringView s) { return reinterpret_cast<const UChar*>(s.utf16()); }

// Below U+0300 every character is already composed and combines with nothing.
bool trivialForNfc(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x300)
            return false;
    return true;
}

const icu::Normalizer2& nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    return *n;
}

const icu::Normalizer2& nfdNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    return *n;
}

const icu::Normalizer2& nfkdNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* n = icu::Normalizer2::getNFKDInstance(status);
    return *n;
}

QString normalize(const icu::Normalizer2& n, QStringView s)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString src(false, icu(s), static_cast<int32_t>(s.size()));
    icu::UnicodeString out = n.normalize(src, status);
    if (U_FAILURE(status))
        return s.toString();
    return QString(reinterpret_cast<const QChar*>(out.getBuffer()), out.length());
}

}  // namespace

bool isNfc(QStringView s)
{
    if (trivialForNfc(s))
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString src(false, icu(s), static_cast<int32_t>(s.size()));
    // The quick check answers for nearly every text without composing it; only a text with
    // a character that may combine with the one before it is composed to tell.
    const UNormalizationCheckResult quick = nfcNormalizer().quickCheck(src, status);
    if (U_SUCCESS(status) && quick != UNORM_MAYBE)
        return quick == UNORM_YES;
    status = U_ZERO_ERROR;
    return nfcNormalizer().isNormalized(src, status) && U_SUCCESS(status);
}

QString nfc(QStringView s)
{
    if (isNfc(s))
        return s.toString();
    return normalize(nfcNormalizer(), s);
}

QString nfd(QStringView s) { return normalize(nfdNormalizer(), s); }

char32_t scalarAt(QStringView s, qsizetype i, int* units)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    }
    if (units)
        *units = 1;
    return c;
}

char32_t scalarBefore(QStringView s, qsizetype i, int* units)
{
    const char16_t c = s[i - 1].unicode();
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(s[i - 2].unicode())) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(s[i - 2].unicode(), c);
    }
    if (units)
        *units = 1;
    return c;
}

int compareScalars(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j] && !a[i].isSurrogate()) {
            ++i;
            ++j;
            continue;
        }
        int ua = 0, ub = 0;
        const char32_t ca = scalarAt(a, i, &ua);
        const char32_t cb = scalarAt(b, j, &ub);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        i += ua;
        j += ub;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool equal(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    if (trivialForNfc(a) && trivialForNfc(b))
        return false;
    return nfc(a) == nfc(b);
}

int compare(QStringView a, QStringView b)
{
    if (trivialForNfc(a) && trivialForNfc(b))
        return compareScalars(a, b);
    return compareScalars(nfc(a), nfc(b));
}

std::size_t hash(QStringView s, std::size_t seed)
{
    // Text mostly comes in NFC already: it is hashed where it lies, without a copy.
    if (isNfc(s))
        return qHash(s, seed);
    return qHash(normalize(nfcNormalizer(), s), seed);
}

QString caseFold(QStringView s)
{
    if (s.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> out(static_cast<size_t>(s.size()) * 3 + 4);
    int32_t len = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), icu(s),
                                static_cast<int32_t>(s.size()), U_FOLD_CASE_DEFAULT, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(len));
        len = u_strFoldCase(out.data(), len, icu(s), static_cast<int32_t>(s.size()),
                            U_FOLD_CASE_DEFAULT, &status);
    }
    if (U_FAILURE(status))
        return nfc(s);
    return nfc(QStringView(reinterpret_cast<const QChar*>(out.data()), len));
}

bool equalIgnoringCase(QStringView a, QStringView b) { return caseFold(a) == caseFold(b); }

QString lowercased(QStringView s)
{
    if (s.isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> out(static_cast<size_t>(s.size()) * 3 + 4);
    int32_t len = u_strToLower(out.data(), static_cast<int32_t>(out.size()), icu(s),
                               static_cast<int32_t>(s.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(len));
        len = u_strToLower(out.data(), len, icu(s), static_cast<int32_t>(s.size()), "", &status);
    }
    if (U_FAILURE(status))
        return s.toString();
    return QString(reinterpret_cast<const QChar*>(out.data()), len);
}

namespace {

// A character that folding leaves as it is: nothing to decompose (not even a wide or
// narrow form), no mark, no other case, and nothing it could compose with.
bool foldsToItself(char16_t c)
{
    if (c < 0x80)
        return c < u'A' || c > u'Z';
    if (QChar::isSurrogate(c))
        return false;
    const UChar32 scalar = c;
    return nfkdNormalizer().isInert(scalar) && nfcNormalizer().isInert(scalar) &&
           u_charType(scalar) != U_NON_SPACING_MARK && !u_hasBinaryProperty(scalar, UCHAR_CHANGES_WHEN_CASEFOLDED);
}

// NFD, nonspacing marks dropped, wide and narrow forms decomposed when asked, full case
// fold, NFC, each step over the whole text.
QString foldWhole(QStringView s, bool width)
{
    const QString decomposed = nfd(s);
    QString kept;
    kept.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size();) {
        int units = 0;
        const char32_t c = scalarAt(decomposed, i, &units);
        const QStringView unit = QStringView(decomposed).mid(i, units);
        i += units;
        if (u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK)
            continue;
        const int type = width ? u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_DECOMPOSITION_TYPE) : U_DT_NONE;
        if (type == U_DT_WIDE || type == U_DT_NARROW) {
            icu::UnicodeString d;
            if (nfkdNormalizer().getDecomposition(static_cast<UChar32>(c), d)) {
                kept.append(QStringView(reinterpret_cast<const QChar*>(d.getBuffer()), d.length()));
                continue;
            }
        }
        kept.append(unit);
    }
    return caseFold(kept);
}

// How each character below U+0100 folds on its own, with and without width. A text of
// only these folds to its characters' folds one after another: each decomposes to a
// letter and marks, the marks are dropped, and the case fold is of each character alone;
// no character of the result is a mark or anything else the composition joins to the one
// before it.
const std::array<QString, 0x100>& latinFolds(bool width)
{
    static const auto made = [](bool w) {
        std::array<QString, 0x100> folds;
        for (char16_t c = 0; c < 0x100; ++c)
            folds[c] = foldWhole(QStringView(&c, 1), w);
        return folds;
    };
    static const std::array<QString, 0x100> withWidth = made(true);
    static const std::array<QString, 0x100> withoutWidth = made(false);
    return width ? withWidth : withoutWidth;
}

QString foldMarks(QStringView s, bool width)
{
    // Most names fold to themselves but for ASCII capitals: those are lowered in one
    // pass, without the two normalizations and the case fold.
    const auto isCapital = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    if (std::all_of(s.begin(), s.end(), [&](QChar c) { return isCapital(c.unicode()) || foldsToItself(c.unicode()); })) {
        QString folded = s.toString();
        for (QChar& c : folded)
            if (isCapital(c.unicode()))
                c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
        return folded;
    }
    // Most of the rest are in Latin with accents (a café, a Straße): each character's
    // fold is looked up, without the two normalizations and the case fold of the whole.
    if (std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x100; })) {
        const std::array<QString, 0x100>& folds = latinFolds(width);
        QString folded;
        folded.reserve(s.size() + 4);
        for (const QChar c : s)
            folded.append(folds[c.unicode()]);
        return folded;
    }
    return foldWhole(s, width);
}

}  // namespace

QString foldCaseDiacriticsWidth(QStringView s) { return foldMarks(s, true); }

QString foldCaseDiacritics(QStringView s) { return foldMarks(s, false); }

namespace {

// A scalar that makes a character of its own whatever stands beside it: the clustering
// rules join only marks, joiners, prepended signs, flags, Hangul jamo and CR LF, and a
// break on both sides of a control or LF is a rule of its own.
[[gnu::noinline]] bool standsAloneByTables(char32_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    const int kind = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return kind == U_GCB_OTHER || kind == U_GCB_CONTROL || kind == U_GCB_LF;
}

inline bool standsAlone(char32_t c)
{
    // Latin letters with their precomposed accents, Greek and Cyrillic letters, and the
    // ideographs, hiragana and katakana of Chinese and Japanese, are most of the text that
    // is not ASCII and none of them joins (the combining marks beside them are left out).
    if (c < 0x300)
        return c != u'\r';
    if ((c >= 0x370 && c <= 0x482) || (c >= 0x48A && c <= 0x52F) || (c >= 0x3041 && c <= 0x3096)
        || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF))
        return true;
    return standsAloneByTables(c);
}

}  // namespace

bool eachScalarIsAGrapheme(QStringView s)
{
    for (qsizetype i = 0; i < s.size();) {
        int units = 1;
        if (!standsAlone(scalarAt(s, i, &units)))
            return false;
        i += units;
    }
    return true;
}

qsizetype graphemeCount(QStringView s)
{
    // Scalars that stand alone are counted as they come; from the last of them before the
    // first one that may join, the segmenter takes the rest. Every rule that joins looks
    // back no further than that scalar, so the rest is segmented as in the whole text.
    qsizetype count = 0;
    qsizetype previous = 0;
    for (qsizetype i = 0; i < s.size(); ++count) {
        int units = 1;
        if (!standsAlone(scalarAt(s, i, &units))) {
            const qsizetype from = count > 0 ? previous : i;
            count = count > 0 ? count - 1 : 0;
            const QStringView rest = s.mid(from);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, rest.data(), rest.size());
            while (finder.toNextBoundary() > 0)
                ++count;
            return count;
        }
        previous = i;
        i += units;
    }
    return count;
}

qsizetype nextGraphemeBoundary(QStringView s, qsizetype from)
{
    if (from >= s.size())
        return s.size();
    // ASCII other than CR before ASCII is always a boundary.
    if (s[from].unicode() < 0x80 && s[from].unicode() != u'\r' &&
        (from + 1 >= s.size() || s[from + 1].unicode() < 0x80))
        return from + 1;
    int units = 1;
    if (standsAlone(scalarAt(s, from, &units)) &&
        (from + units >= s.size() || standsAlone(scalarAt(s, from + units))))
        return from + units;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), s.size());
    finder.setPosition(from);
    const qsizetype next = finder.toNextBoundary();
    return next < 0 ? s.size() : next;
}

bool isAlphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

bool isNumeric(char32_t c)
{
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE); }

int generalCategory(char32_t c) { return u_charType(static_cast<UChar32>(c)); }

bool isControl(char32_t c) { return generalCategory(c) == U_CONTROL_CHAR; }

bool isOfScriptWithoutSpaces(char32_t c)
{
    static constexpr UScriptCode scripts[] = {USCRIPT_HAN,  USCRIPT_HIRAGANA, USCRIPT_KATAKANA, USCRIPT_THAI,
                                              USCRIPT_LAO,  USCRIPT_KHMER,    USCRIPT_MYANMAR};
    for (const UScriptCode script : scripts)
        if (uscript_hasScript(static_cast<UChar32>(c), script))
            return true;
    return false;
}
bool isFormat(char32_t c) { return generalCategory(c) == U_FORMAT_CHAR; }

QString shownName(QStringView name)
{
    const auto isBidiControl = [](QChar c) { return u_hasBinaryProperty(c.unicode(), UCHAR_BIDI_CONTROL); };
    // All the controls lie in the Basic Multilingual Plane, so code units will do.
    if (std::none_of(name.begin(), name.end(), isBidiControl))
        return name.toString();
    QString shown;
    shown.reserve(name.size() + 16);
    for (const QChar c : name) {
        if (isBidiControl(c))
            shown += QStringLiteral("<U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0') +
                     QLatin1Char('>');
        else
            shown += c;
    }
    return shown;
}

bool isWhitespaceOrNewline(char32_t c)
{
    if (c == u'\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85)
        return true;
    const int cat = generalCategory(c);
    return cat == U_SPACE_SEPARATOR || cat == U_LINE_SEPARATOR || cat == U_PARAGRAPH_SEPARATOR;
}

bool isWhitespaceNoNewline(char32_t c)
{
    return c == u'\t' || generalCategory(c) == U_SPACE_SEPARATOR;
}

namespace {

template <typename Pred>
QStringView trimmed(QStringView s, Pred isTrimmed)
{
    qsizetype start = 0, end = s.size();
    while (start < end) {
        int units = 0;
        if (!isTrimmed(scalarAt(s, start, &units)))
            break;
        start += units;
    }
    while (end > start) {
        int units = 0;
        if (!isTrimmed(scalarBefore(s, end, &units)))
            break;
        end -= units;
    }
    return s.mid(start, end - start);
}

}  // namespace

QString trimmedWhitespaceAndNewlines(QStringView s) { return trimmed(s, isWhitespaceOrNewline).toString(); }

QStringView trimmedWhitespace(QStringView s) { return trimmed(s, isWhitespaceNoNewline); }

}  // namespace pennwick::text
