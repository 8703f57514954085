/*
 * Reads a picture's width and height straight from its first bytes, without decoding. The entry
 * point clips the input to `readLength`, matches the signature at its start and hands the bytes to
 * one format's parser. The parsers read fixed offsets, walk segments or directory entries, or scan
 * for a box. They all go through one bounds-checked reader whose reads give none outside the data,
 * so a header cut short ends as no size instead of a wrong one. Nothing is kept between calls.
 */
#include "platform/image-codec/ImageHeader.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

namespace pennwick::ImageHeader {

namespace {

using ImageDecoding::PixelSize;

// The bytes with bounds checked: every read outside them fails.
class Bytes {
public:
    explicit Bytes(QByteArrayView bytes) : bytes_(bytes) {}

    // The length is taken from the size rather than added to `at`, so a huge `at` cannot overflow.
    // A length beyond the whole size makes the right side negative, and no valid `at` passes.
    bool has(qsizetype at, qsizetype length) const { return at >= 0 && length >= 0 && at <= bytes_.size() - length; }
    bool startsWith(qsizetype at, QByteArrayView text) const
    {
        // The range is checked first because `sliced` requires it to lie inside the view.
        return has(at, text.size()) && bytes_.sliced(at, text.size()) == text;
    }
    std::optional<std::uint32_t> big(qsizetype at, int length) const { return number(at, length, false); }
    std::optional<std::uint32_t> little(qsizetype at, int length) const { return number(at, length, true); }
    // Puts the most significant byte first into `n`, so little-endian input is walked from its
    // last byte: 2C 01 is read as 01, then 2C, giving 300. More than four bytes would push the
    // first ones out of the result.
    std::optional<std::uint32_t> number(qsizetype at, int length, bool little) const
    {
        if (!has(at, length))
            return std::nullopt;
        std::uint32_t n = 0;
        for (int i = 0; i < length; ++i) {
            // The unsigned cast keeps a byte of 0x80 or more from being sign-extended over the
            // bits already gathered.
            const auto byte = std::uint8_t(bytes_[at + (little ? length - 1 - i : i)]);
            n = (n << 8) | byte;
        }
        return n;
    }
    qsizetype size() const { return bytes_.size(); }

private:
    // A view only: the caller's bytes must outlive this object.
    QByteArrayView bytes_;
};

// One missing side makes the whole size none, while a stated 0 passes through as 0. The sides are
// widened to 64 bits here, so adding one to them later cannot wrap.
std::optional<PixelSize> sized(std::optional<std::uint32_t> width, std::optional<std::uint32_t> height)
{
    if (!width || !height)
        return std::nullopt;
    return PixelSize{std::int64_t(*width), std::int64_t(*height)};
}

std::optional<PixelSize> png(const Bytes& b)
{
    // The header chunk follows the 8-byte signature and its own 4-byte length, so its type is at
    // 12 and the two sides at 16 and 20.
    if (!b.startsWith(12, "IHDR"))
        return std::nullopt;
    return sized(b.big(16, 4), b.big(20, 4));
}

std::optional<PixelSize> gif(const Bytes& b)
{
    return sized(b.little(6, 2), b.little(8, 2));
}

std::optional<PixelSize> bmp(const Bytes& b)
{
    // Both fields are signed 32-bit numbers. They are widened before `abs` because the lowest
    // 32-bit value has no positive counterpart in 32 bits. A height of 0xFFFFFF88 is -120 and
    // gives 120.
    const auto width = b.little(18, 4);
    const auto height = b.little(22, 4);
    if (!width || !height)
        return std::nullopt;
    // The height is negative for rows stored top down.
    return PixelSize{std::abs(std::int64_t(std::int32_t(*width))), std::abs(std::int64_t(std::int32_t(*height)))};
}

std::optional<PixelSize> jpeg(const Bytes& b)
{
    // Starts after the two-byte start-of-image marker and hops from segment to segment until a
    // frame header turns up. The four bytes checked by the loop cover the marker and its length,
    // so the dereferences below hold a value.
    qsizetype at = 2;
    while (b.has(at, 4)) {
        if (*b.big(at, 1) != 0xFF)
            return std::nullopt;
        const std::uint32_t marker = *b.big(at + 1, 1);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::uint32_t length = *b.big(at + 2, 2);
        if (length < 2)
            return std::nullopt;
        // Every start of frame but the Huffman table, arithmetic conditioning and JPEG-LS markers.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // After the marker, the length and one precision byte, the height comes before the width,
        // hence 7 for the width and 5 for the height.
        if (frame)
            return sized(b.big(at + 7, 2), b.big(at + 5, 2));
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + qsizetype(length);
    }
    return std::nullopt;
}

std::optional<PixelSize> webp(const Bytes& b)
{
    if (b.startsWith(12, "VP8X")) {
        const auto size = sized(b.little(24, 3), b.little(27, 3));
        if (!size)
            return std::nullopt;
        return PixelSize{size->width + 1, size->height + 1};  // stored less one
    }
    if (b.startsWith(12, "VP8L")) {
        const auto bits = b.little(21, 4);
        if (!bits || *b.big(20, 1) != 0x2F)
            return std::nullopt;
        // Both sides are packed as 14-bit numbers, each stored less one: 300 by 120 is 299 in the
        // low bits and 119 in the 14 above them.
        return PixelSize{std::int64_t(*bits & 0x3FFF) + 1, std::int64_t((*bits >> 14) & 0x3FFF) + 1};
    }
    if (b.startsWith(12, "VP8 ")) {
        // The start code follows the 8-byte chunk header at 12 and a 3-byte frame tag; without it
        // the sides after it are not read.
        if (!b.startsWith(23, "\x9D\x01\x2A"))
            return std::nullopt;
        const auto size = sized(b.little(26, 2), b.little(28, 2));
        if (!size)
            return std::nullopt;
        return PixelSize{size->width & 0x3FFF, size->height & 0x3FFF};  // the top bits scale
    }
    return std::nullopt;
}

std::optional<PixelSize> tiff(const Bytes& b, bool little)
{
    const auto ifd = b.number(4, 4, little);
    if (!ifd)
        return std::nullopt;
    const auto count = b.number(qsizetype(*ifd), 2, little);
    if (!count)
        return std::nullopt;
    std::optional<std::uint32_t> width, height;
    for (std::uint32_t i = 0; i < *count; ++i) {
        // The directory is a 2-byte count followed by 12-byte entries: with the directory at 8,
        // entry 1 starts at 22. An entry outside the bytes ends the search with none, even if both
        // sides were found before it.
        const qsizetype entry = qsizetype(*ifd) + 2 + qsizetype(i) * 12;
        const auto tag = b.number(entry, 2, little);
        const auto type = b.number(entry + 2, 2, little);
        if (!tag || !type)
            return std::nullopt;
        // A SHORT value sits in the first two bytes of the value field, a LONG in all four.
        const auto value = *type == 3 ? b.number(entry + 8, 2, little) : *type == 4 ? b.number(entry + 8, 4, little)
                                                                                     : std::nullopt;
        if (*tag == 256)
            width = value;
        else if (*tag == 257)
            height = value;
    }
    return sized(width, height);
}

// The largest image spatial extents box: a HEIC file may hold a thumbnail and tiles too.
std::optional<PixelSize> heic(const Bytes& b)
{
    std::optional<PixelSize> largest;
    // Scans byte by byte instead of following the box structure. The 16 bytes required are the
    // type, 4 bytes of version and flags, and the two sides. On equal areas the first box stays.
    for (qsizetype at = 8; b.has(at, 16); ++at) {
        if (!b.startsWith(at, "ispe"))
            continue;
        const auto size = sized(b.big(at + 8, 4), b.big(at + 12, 4));
        if (size && (!largest || size->width * size->height > largest->width * largest->height))
            largest = size;
    }
    return largest;
}

}  // namespace

std::optional<PixelSize> pixelSize(QByteArrayView bytes)
{
    const Bytes b(bytes.first(std::min(bytes.size(), readLength)));
    // The first signature that matches decides: if its parser finds no size, no other format is
    // tried.
    if (b.startsWith(0, "\x89PNG\r\n\x1A\n"))
        return png(b);
    if (b.startsWith(0, "\xFF\xD8"))
        return jpeg(b);
    if (b.startsWith(0, "GIF87a") || b.startsWith(0, "GIF89a"))
        return gif(b);
    if (b.startsWith(0, "BM"))
        return bmp(b);
    if (b.startsWith(0, "RIFF") && b.startsWith(8, "WEBP"))
        return webp(b);
    // The lengths are given because a literal is otherwise taken only up to its first zero byte,
    // which would leave just MM of the big-endian signature.
    if (b.startsWith(0, QByteArrayView("II*\0", 4)))
        return tiff(b, true);
    if (b.startsWith(0, QByteArrayView("MM\0*", 4)))
        return tiff(b, false);
    // The type comes after the 4-byte box size. The brand is not checked, so any file with this
    // box is scanned and gives none without a size box.
    if (b.startsWith(4, "ftyp"))
        return heic(b);
    return std::nullopt;
}

}  // namespace pennwick::ImageHeader
