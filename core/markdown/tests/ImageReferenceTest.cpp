/*
 * Checks the path from an image address in a note to the picture shown on screen. ImageAddress
 * turns a URL and the note's folder into a file inside the project or nullopt, and MarkdownImage
 * pairs such a file with its alternative text. ImageDecoding then works out, from numbers alone,
 * which sizes are allowed, how large to decode and how large to draw. Many cases use zero,
 * negative or huge values, because those sizes must give a bounded answer rather than overflow.
 */
#include "core/markdown/ImageReference.h"
#include "testing/QtPrinters.h"
#include "testing/ReadingPrinters.h"

#include <gtest/gtest.h>

#include <limits>

using namespace pennwick;

namespace {

// An expected nullopt means that the address must name no file in the project.
struct AddressCase {
    const char* address;
    std::optional<ImageFile> expected;
};

// Reads the name as UTF-8, so the accented literals below compare equal to percent-decoded
// addresses.
ImageFile I(QStringList folder, const char* name) { return ImageFile(FolderPath(std::move(folder)), QString::fromUtf8(name)); }

// One level deep on purpose: a single \"..\" reaches the project root and a second one climbs out
// of it.
const FolderPath referringFolder(QStringList{u"Notes"_qs});

}  // namespace

TEST(ImageAddress, ResolvesRelativeAddressesInsideTheProject)
{
    // Parts are resolved one by one after percent-decoding: \"a/./b/../c.png\" enters a, skips the
    // dot, enters and leaves b, and gives Notes/a/c.png. Empty parts are skipped, and a query or
    // fragment is dropped. An address that is absolute, has a scheme or host, or ends in a folder
    // rather than a name gives nullopt.
    const std::vector<AddressCase> cases{
        {"Attachments/a.png", I({u"Notes"_qs, u"Attachments"_qs}, "a.png")},
        {"./a.png", I({u"Notes"_qs}, "a.png")},
        {"../a.png", I({}, "a.png")},
        {"a//b.png", I({u"Notes"_qs, u"a"_qs}, "b.png")},
        {"a/./b/../c.png", I({u"Notes"_qs, u"a"_qs}, "c.png")},
        {"a%20b.png", I({u"Notes"_qs}, "a b.png")},
        {"caf%C3%A9.png", I({u"Notes"_qs}, "café.png")},
        {"100%25.png", I({u"Notes"_qs}, "100%.png")},
        {"a.png?size=2#top", I({u"Notes"_qs}, "a.png")},
        // An escaped slash separates parts like a plain one, and still cannot climb out.
        {"x%2F..%2Fy.png", I({u"Notes"_qs}, "y.png")},
        {"..%2F..%2Fy.png", std::nullopt},
        {"../../a.png", std::nullopt},
        {"/a.png", std::nullopt},
        {"%2Fa.png", std::nullopt},
        {"a/", std::nullopt},
        {"a/..", std::nullopt},
        {"a/.", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"", std::nullopt},
        {"#top", std::nullopt},
        {"https://example.com/a.png", std::nullopt},
        {"file:a.png", std::nullopt},
        {"//host/a.png", std::nullopt},
        // Bytes that are not UTF-8, and a NUL, name no file.
        {"%FF.png", std::nullopt},
        {"%C0%AF.png", std::nullopt},
        {"a%00.png", std::nullopt},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(ImageAddress::file(QUrl(QString::fromUtf8(c.address)), referringFolder), c.expected) << c.address;
}

TEST(ImageAddress, ImageFilesAreVisiblePictures)
{
    // Stricter than file(): the name needs a picture extension in either case, and no part of the
    // path may start with a dot. \"a/.b.png\" therefore fails although its extension fits.
    const std::vector<AddressCase> cases{
        {"A.PNG", I({u"Notes"_qs}, "A.PNG")},
        {"../a.png", I({}, "a.png")},
        {"Attachments/scan.tiff", I({u"Notes"_qs, u"Attachments"_qs}, "scan.tiff")},
        {".hidden/a.png", std::nullopt},
        {"a/.b.png", std::nullopt},
        {".png", std::nullopt},
        {"x.txt", std::nullopt},
        {"photo", std::nullopt},
        {"../../a.png", std::nullopt},
        {"https://example.com/a.png", std::nullopt},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(ImageAddress::imageFile(QUrl(QString::fromUtf8(c.address)), referringFolder), c.expected) << c.address;
}

TEST(MarkdownImage, EqualsByCanonicalTextAndFile)
{
    // The same word spelled with one code point for é and with e plus a combining accent. Equal
    // values must also hash equally, or a hashed container would hold both.
    const MarkdownImage composed{QStringLiteral("Caf\u00e9"), I({}, "a.png")};
    const MarkdownImage decomposed{QStringLiteral("Cafe\u0301"), I({}, "a.png")};
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());
    EXPECT_NE(composed, (MarkdownImage{QStringLiteral("Caf\u00e9"), std::nullopt}));
}

TEST(ImageDecoding, PixelWidthIsAStepNoWiderThanTheLargestSide)
{
    struct Case {
        double width, scale;
        std::int64_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Width times scale is rounded up to a step between 512 and 4096: 300 × 2 = 600 gives 1024,
    // and 512.5 already moves past 512. Infinity and 1e300 must be capped before the conversion to
    // an integer, since converting a double that does not fit is undefined.
    for (const Case& c : std::vector<Case>{{0, 1, 512},
                                           {300, 2, 1024},
                                           {512, 1, 512},
                                           {512.5, 1, 1024},
                                           {2000, 2, 4096},
                                           {100, 0.5, 512},
                                           {1e300, 2, 4096},
                                           {inf, 1, 4096},
                                           {-50, 2, 512}})
        EXPECT_EQ(ImageDecoding::pixelWidth(c.width, c.scale), c.expected) << c.width << " at " << c.scale;
}

TEST(ImageDecoding, FittedAndShownSizes)
{
    using S = ImageDecoding::PointSize;
    // The width limit scales both sides alike: 400 / 1000 = 0.4, so 1000x500 becomes 400x200. A
    // zero side or zero limit gives the empty size instead of a division by zero.
    EXPECT_EQ(ImageDecoding::fittedSize(1000, 500, 400), (S{400, 200}));
    EXPECT_EQ(ImageDecoding::fittedSize(200, 100, 400), (S{200, 100}));  // never enlarged
    EXPECT_EQ(ImageDecoding::fittedSize(0, 100, 400), (S{}));
    EXPECT_EQ(ImageDecoding::fittedSize(200, 100, 0), (S{}));
    // The height limit applies as well: 1000x2000 would be 400x800 at full width, so a limit of
    // 200 shrinks it to 100x200. A height limit of 0 means none.
    EXPECT_EQ(ImageDecoding::shownSize(1000, 2000, 400, 200), (S{100, 200}));
    EXPECT_EQ(ImageDecoding::shownSize(1000, 2000, 400, 0), (S{400, 800}));
}

TEST(ImageDecoding, ThumbnailSideKeepsTheWantedWidthOfTallPictures)
{
    struct Case {
        std::int64_t wanted, width, height, expected;
    };
    const std::int64_t big = std::numeric_limits<std::int64_t>::max();
    // The result bounds the longer side, so a tall picture needs more than the wanted width: 500 ×
    // 4000 / 1000 = 2000. It never exceeds the picture's own longer side when that is known, nor
    // 4096, and is at least 1. Unknown sides fall back to the wanted width. The case with the
    // largest integer would overflow a careless multiplication.
    for (const Case& c : std::vector<Case>{{500, 1000, 4000, 2000},
                                           {4000, 3000, 3000, 3000},
                                           {4000, 10000, 20000, 4096},
                                           {3, 3, 7, 7},  // exact, not 7/3 rounded up
                                           {300, 1000, 500, 300},
                                           {300, 0, 500, 300},
                                           {0, 0, 0, 1},
                                           {100, 2, big, 4096},
                                           {10000, 0, 0, 4096}})
        EXPECT_EQ(ImageDecoding::thumbnailPixels(c.wanted, c.width, c.height), c.expected)
            << c.wanted << " for " << c.width << "x" << c.height;
}

TEST(ImageDecoding, OrientationAndAllowedSizes)
{
    using P = ImageDecoding::PixelSize;
    // Orientations 5 to 8 include a quarter turn and swap the sides. A value outside 1 to 8, such
    // as 9, leaves them as they are.
    EXPECT_EQ(ImageDecoding::orientedSize(4, 3, 1), (P{4, 3}));
    EXPECT_EQ(ImageDecoding::orientedSize(4, 3, 4), (P{4, 3}));
    EXPECT_EQ(ImageDecoding::orientedSize(4, 3, 5), (P{3, 4}));
    EXPECT_EQ(ImageDecoding::orientedSize(4, 3, 8), (P{3, 4}));
    EXPECT_EQ(ImageDecoding::orientedSize(4, 3, 9), (P{4, 3}));

    EXPECT_TRUE(ImageDecoding::allowsSize(10000, 10000));
    EXPECT_FALSE(ImageDecoding::allowsSize(10000, 10001));
    EXPECT_FALSE(ImageDecoding::allowsSize(0, 5));
    // Each side is tested by itself, because -2 × -5 = 10 would look like a valid area.
    EXPECT_FALSE(ImageDecoding::allowsSize(-2, -5));
    EXPECT_FALSE(ImageDecoding::allowsSize(std::int64_t{1} << 32, std::int64_t{1} << 32));
}
