#include "core/text/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace pennwick::utf8 {

namespace {

// The index of the first byte of `word`, as it lay in memory, whose high bit `highBits`
// (the word masked with 0x80 in every byte, not zero) has set.
int firstHighByte(std::uint64_t highBits)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(highBits) >> 3;
    else
        return std::countl_zero(highBits) >> 3;
}

constexpr std::uint64_t highBitOfEveryByte = 0x8080808080808080ULL;

// The first byte from `p` on that is not ASCII, or `end`. Most of most notes is ASCII,
// in runs of a few words between other characters: sixteen bytes are looked at at once,
// and the first that is not ASCII is found in them without going back a byte at a time.
const unsigned char* skipAscii(const unsigned char* p, const unsigned char* const end)
{
    while (end - p >= 16) {
        std::uint64_t first, second;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&second, p + 8, sizeof second);
        if (const std::uint64_t high = first & highBitOfEveryByte)
            return p + firstHighByte(high);
        if (const std::uint64_t high = second & highBitOfEveryByte)
            return p + 8 + firstHighByte(high);
        p += 16;
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// The length of the well-formed sequence that starts at `p`, a byte that is not ASCII; 0
// when none does. The same rule as sequenceAt's, without making the scalar.
int sequenceLength(const unsigned char* p, const unsigned char* end)
{
    const unsigned lead = p[0];
    const auto continues = [](unsigned b) { return (b & 0xC0) == 0x80; };
    if (lead < 0xC2)
        return 0;  // a continuation byte, or the lead of an overlong pair
    if (lead < 0xE0)
        return end - p >= 2 && continues(p[1]) ? 2 : 0;
    if (lead < 0xF0) {
        if (end - p < 3)
            return 0;
        const unsigned second = p[1];
        const bool secondFits = lead == 0xE0   ? second >= 0xA0 && second <= 0xBF   // overlong below
                                : lead == 0xED ? second >= 0x80 && second <= 0x9F  // surrogates above
                                               : continues(second);
        return secondFits && continues(p[2]) ? 3 : 0;
    }
    if (lead > 0xF4 || end - p < 4)
        return 0;
    const unsigned second = p[1];
    const bool secondFits = lead == 0xF0   ? second >= 0x90 && second <= 0xBF   // overlong below
                            : lead == 0xF4 ? second >= 0x80 && second <= 0x8F  // beyond U+10FFFF above
                                           : continues(second);
    return secondFits && continues(p[2]) && continues(p[3]) ? 4 : 0;
}

enum class IllFormed { refuse, replace };

// The length of the well-formed sequence that starts at `p`, a byte that is not ASCII,
// with its scalar in `c`; 0 when none does. Well-formed sequences, as the Unicode
// standard tables them: the range of the second byte depends on the lead; later bytes
// are always 80..BF.
int sequenceAt(const unsigned char* p, const unsigned char* end, char32_t& c)
{
    const unsigned lead = *p;
    int more = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // overlong below
        else if (lead == 0xED)
            high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // overlong below
        else if (lead == 0xF4)
            high = 0x8F;  // beyond U+10FFFF above
    }
    if (more == 0 || end - p <= more)
        return 0;
    for (int i = 1; i <= more; ++i) {
        const unsigned b = p[i];
        if (b < low || b > high)
            return 0;
        low = 0x80;
        high = 0xBF;
        c = (c << 6) | (b & 0x3F);
    }
    return more + 1;
}

// Decodes into `d`, which has room for one unit per byte, and returns the units written;
// -1 when refusing ill-formed input. Replacing turns each byte that does not start a
// well-formed sequence into one U+FFFD and goes on with the next byte.
qsizetype decodeInto(char16_t* d, QByteArrayView bytes, IllFormed ill)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    qsizetype n = 0;
    while (p < end) {
        // Runs of ASCII, most of most notes, go sixteen bytes at a time. All sixteen are
        // written even when only some are ASCII: `d` has room for one unit per byte left,
        // and the units past the run are written over next.
#ifdef __SSE2__
        while (end - p >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n + 8), _mm_unpackhi_epi8(bytes, zero));
            const int high = _mm_movemask_epi8(bytes);
            const int ascii = high == 0 ? 16 : std::countr_zero(static_cast<unsigned>(high));
            n += ascii;
            p += ascii;
            if (ascii < 16)
                break;
        }
#else
        while (end - p >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p, sizeof eight);
            for (int i = 0; i < 8; ++i)
                d[n + i] = static_cast<char16_t>(p[i]);
            const std::uint64_t high = eight & highBitOfEveryByte;
            const int ascii = high == 0 ? 8 : firstHighByte(high);
            n += ascii;
            p += ascii;
            if (ascii < 8)
                break;
        }
#endif
        if (p == end)
            break;
        const unsigned lead = *p;
        if (lead < 0x80) {
            d[n++] = static_cast<char16_t>(lead);
            ++p;
            continue;
        }
        char32_t c = 0;
        const int length = sequenceAt(p, end, c);
        if (length == 0) {
            if (ill == IllFormed::refuse)
                return -1;
            d[n++] = u'\uFFFD';
            ++p;
            continue;
        }
        p += length;
        if (c >= 0x10000) {
            d[n++] = static_cast<char16_t>(0xD7C0 + (c >> 10));
            d[n++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            d[n++] = static_cast<char16_t>(c);
        }
    }
    return n;
}

}  // namespace

qsizetype wellFormedLength(QByteArrayView bytes)
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const auto* p = begin;
    for (;;) {
        p = skipAscii(p, end);
        if (p == end)
            break;
        // Other characters come in runs too: a word, or a line of another script.
        do {
            const int length = sequenceLength(p, end);
            if (length == 0)
                return p - begin;
            p += length;
        } while (p < end && *p >= 0x80);
    }
    return p - begin;
}

std::optional<QString> decode(QByteArrayView bytes)
{
    // A UTF-8 sequence never takes fewer bytes than its UTF-16 form takes units.
    QString out(bytes.size(), Qt::Uninitialized);
    const qsizetype n = decodeInto(reinterpret_cast<char16_t*>(out.data()), bytes, IllFormed::refuse);
    if (n < 0)
        return std::nullopt;
    out.truncate(n);
    return out;
}

std::optional<qsizetype> decodeTo(char16_t* out, QByteArrayView bytes)
{
    const qsizetype n = decodeInto(out, bytes, IllFormed::refuse);
    if (n < 0)
        return std::nullopt;
    return n;
}

void appendReplacing(std::u16string& out, QByteArrayView bytes)
{
    const std::size_t base = out.size();
    out.resize(base + std::size_t(bytes.size()));
    out.resize(base + std::size_t(decodeInto(out.data() + base, bytes, IllFormed::replace)));
}

QByteArray encode(QStringView text)
{
    // Count the bytes first, then write them in place.
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        if (u < 0x80) {
            length += 1;
        } else if (u < 0x800) {
            length += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += 3;
        }
    }
    QByteArray out(length, Qt::Uninitialized);
    auto* put = reinterpret_cast<unsigned char*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *put++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool pair = c <= 0xDBFF && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
            if (pair) {
                c = QChar::surrogateToUcs4(units[i], units[i + 1]);
                ++i;
            } else
                c = 0xFFFD;
        }
        if (c < 0x800) {
            *put++ = static_cast<unsigned char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *put++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *put++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *put++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *put++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *put++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        }
        *put++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool isWellFormed(QStringView text)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate())
            continue;
        if (c.isLowSurrogate() || i + 1 == size || !text[i + 1].isLowSurrogate())
            return false;
        ++i;
    }
    return true;
}

}  // namespace pennwick::utf8
