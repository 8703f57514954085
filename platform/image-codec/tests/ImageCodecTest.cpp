/*
 * Checks the codec through its public calls and the header parser directly, on pictures made in
 * memory. Most cases encode a two-coloured picture, run it through the codec and compare sizes,
 * and where orientation or content matters, sample pixels on both sides of the colour boundary.
 * The pixel limit is tested from both sides, with a buffer that records how far it was read to
 * show that a refusal needs only the header. Hand-written headers cover what Qt is not asked to
 * write.
 */
#include "platform/image-codec/ImageCodec.h"
#include "core/file-error/FileError.h"
#include "platform/image-codec/QtImageCodec.h"
#include "platform/image-codec/ImageHeader.h"
#include "platform/image-codec/tests/PictureFixtures.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

namespace pennwick {
namespace {

using namespace fixtures;
using ImageDecoding::PixelSize;

// Counts how far into the bytes a reader went.
class CountingBuffer final : public QBuffer {
public:
    explicit CountingBuffer(const QByteArray& bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    // The highest offset reached, not a total, so seeking back and reading again does not raise
    // it.
    qint64 furthest = 0;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = QBuffer::readData(data, max);
        // `pos()` is still the start of this read, so adding `n` gives its end. A failed read
        // returns -1 and is counted as 0.
        furthest = std::max(furthest, pos() + std::max<qint64>(n, 0));
        return n;
    }
};

class ImageCodecTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before `SetUp` runs, so the codec's constructor comes
    // before this call.
    void SetUp() override { testing::application(); }
    QtImageCodec codec;
};

// JPEG does not keep colours exactly, so each channel may be off by up to 59. Red and blue differ
// by 255 in two channels and cannot be taken for each other.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 60 && std::abs(qGreen(a) - qGreen(b)) < 60 && std::abs(qBlue(a) - qBlue(b)) < 60;
}

TEST_F(ImageCodecTest, ProbeReadsSizeAndOrientationAndSwapsSidesForQuarterTurns)
{
    const QImage image = halves(40, 20);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        CountingBuffer source(jpegWithOrientation(image, orientation));
        const auto probe = codec.probe(source);
        ASSERT_TRUE(probe);
        // The stored size must stay 40 by 20 for every orientation; only `shown()` swaps the
        // sides.
        EXPECT_EQ(probe->stored, (PixelSize{40, 20}));
        EXPECT_EQ(probe->orientation, orientation);
        EXPECT_EQ(probe->shown(), orientation >= 5 ? (PixelSize{20, 40}) : (PixelSize{40, 20}));
    }
}

TEST_F(ImageCodecTest, ProbeReadsEveryInstalledFormat)
{
    const QImage image = halves(30, 12);
    for (const char* format : {"png", "jpeg", "tiff", "webp", "bmp"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = encoded(image, format);
        // `encoded` returns no bytes when writing fails, so a missing plugin is reported here
        // rather than as a failed probe.
        ASSERT_FALSE(bytes.isEmpty()) << "no writer for " << format;
        CountingBuffer source(bytes);
        const auto probe = codec.probe(source);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->shown(), (PixelSize{30, 12}));
    }
}

TEST_F(ImageCodecTest, WhatIsNoPictureHasNoProbe)
{
    // A HEIC file type box: unreadable unless an installed plugin reads HEIC.
    const QByteArray heic = QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24) + QByteArray(64, 0);
    const bool heicPlugin = QImageReader::supportedImageFormats().contains("heic");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    for (const auto& c : {Case{"empty", {}}, Case{"text", "# A note\n"}, Case{"heic", heic}}) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "heic" && heicPlugin)
            continue;
        // Each call gets its own buffer, since the first may leave the read position moved.
        CountingBuffer a(c.bytes), b(c.bytes);
        EXPECT_FALSE(codec.probe(a));
        EXPECT_FALSE(codec.decodeUpright(b, 512));
    }
}

TEST_F(ImageCodecTest, DecodeTurnsThePictureUpright)
{
    // Orientation 6 is shown turned a quarter clockwise: the stored left half comes on top.
    CountingBuffer source(jpegWithOrientation(halves(40, 20), 6));
    const auto image = codec.decodeUpright(source, 4096);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(20, 40));
    // The upright picture has its colour boundary at row 20, so rows 5 and 35 lie well inside the
    // two halves.
    EXPECT_TRUE(near(image->pixel(10, 5), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(image->pixel(10, 35), qRgb(0, 0, 255)));
}

TEST_F(ImageCodecTest, DecodeShrinksToTheLongestSideAndNeverEnlarges)
{
    struct Case {
        QByteArray bytes;
        std::int64_t longestSide;
        QSize expected;
    };
    // The third case scales 400 by 100 by a quarter to 100 by 25, then turns it to 25 by 100. The
    // TIFF is halved twice, to 25 by 100, before the smooth step to 10 by 40. In the last, 3 times
    // 0.01 rounds to 0 and is raised to 1, so a thin picture keeps a side.
    const std::vector<Case> cases = {
        {encoded(halves(400, 100), "png"), 200, QSize(200, 50)},
        {encoded(halves(400, 100), "png"), 4096, QSize(400, 100)},
        {jpegWithOrientation(halves(400, 100), 8), 100, QSize(25, 100)},
        {encoded(halves(100, 400), "tiff"), 40, QSize(10, 40)},
        {encoded(halves(3, 1000), "webp"), 10, QSize(1, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longestSide);
        CountingBuffer source(c.bytes);
        const auto image = codec.decodeUpright(source, c.longestSide);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.expected);
    }
}

TEST_F(ImageCodecTest, APictureAboveThePixelLimitIsRefusedFromItsHeader)
{
    // 100,010,000 pixels, one column more than the largest square allowed.
    const QByteArray tooMany = blackPng(10'001, 10'000);
    // The file must be far longer than the 1024 bytes checked below, or staying under that bound
    // would prove nothing.
    EXPECT_GT(tooMany.size(), 4 * 1024);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Whole, and cut short after the header chunk, where Qt's reader tells no size.
    for (const Case& c : {Case{"whole", tooMany}, Case{"only its header", pngHeader(10'001, 10'000)}}) {
        SCOPED_TRACE(c.what);
        CountingBuffer probed(c.bytes);
        const auto probe = codec.probe(probed);
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->shown(), (PixelSize{10'001, 10'000}));

        // A fresh buffer, so that what the probe read does not count towards the refusal.
        CountingBuffer refused(c.bytes);
        EXPECT_FALSE(codec.decodeUpright(refused, 256));
        // Only the header was read: the picture data that follows was never touched.
        EXPECT_LT(refused.furthest, 1024);
        EXPECT_EQ(codec.pngData(c.bytes).error().code, FileError::fileReadCorruptFile);
    }
}

TEST_F(ImageCodecTest, EveryKnownHeaderStatesItsSize)
{
    const QImage image = halves(300, 120);
    // What Qt writes, cut after its first kilobyte (a TIFF's directory may follow its
    // pixels, so it stays whole); and headers written by hand.
    QByteArray heic = QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
    // The box type lands at 28 and the sides at 36 and 40: 0x2711 is 10,001 and 0x2710 is 10,000.
    // The data ends at 44, exactly where the scan's last needed byte lies.
    heic += QByteArray("\0\0\0\x14" "ispe\0\0\0\0\0\0\x27\x11\0\0\x27\x10", 20);
    // Ten bytes, ending with the height: 2C 01 is 300 and 78 00 is 120, low byte first.
    QByteArray gif("GIF89a\x2C\x01\x78\0", 10);
    // The canvas sides are three bytes each and stored less one: 0x12B is 299 for 300, and 0x77 is
    // 119 for 120.
    QByteArray vp8x("RIFF\0\0\0\0WEBPVP8X\x0A\0\0\0\0\0\0\0\x2B\x01\0\x77\0\0", 30);
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<PixelSize> size;
    };
    // The PNG cut to 20 bytes still holds its whole width but none of its height, so one readable
    // side must not be enough.
    std::vector<Case> cases = {
        {"heic", heic, PixelSize{10'001, 10'000}},
        {"gif", gif, PixelSize{300, 120}},
        {"webp canvas", vp8x, PixelSize{300, 120}},
        {"png cut inside its header", pngHeader(300, 120).left(20), std::nullopt},
        {"text", QByteArray("# A note\n"), std::nullopt},
        {"nothing", QByteArray(), std::nullopt},
    };
    // A format without a writer is left out here, as its absence is already reported by the probe
    // test.
    for (const char* format : {"png", "jpeg", "bmp", "tiff", "webp"})
        if (const QByteArray bytes = encoded(image, format); !bytes.isEmpty())
            cases.push_back({format, qstrcmp(format, "tiff") == 0 ? bytes : bytes.left(1024), PixelSize{300, 120}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ImageHeader::pixelSize(c.bytes), c.size);
    }
}

TEST_F(ImageCodecTest, APictureAtThePixelLimitDecodes)
{
    // Exactly 100,000,000 pixels, so the limit itself is allowed. The decoded picture is halved
    // from 10,000 to 625, where it is less than four times 256, and then scaled smoothly.
    CountingBuffer source(blackPng(10'000, 10'000));
    const auto image = codec.decodeUpright(source, 256);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(256, 256));
    EXPECT_EQ(qGray(image->pixel(128, 128)), 0);
}

TEST_F(ImageCodecTest, TiffBecomesPng)
{
    const QImage image = halves(30, 20);
    const auto png = codec.pngData(encoded(image, "tiff"));
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    QImage back;
    ASSERT_TRUE(back.loadFromData(*png, "png"));
    EXPECT_EQ(back.size(), QSize(30, 20));
    // Exact colours can be compared because neither format loses any.
    EXPECT_EQ(back.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(27, 17), qRgb(0, 0, 255));
}

TEST_F(ImageCodecTest, BytesThatAreNoPictureCannotBecomePng)
{
    const QByteArray tiff = encoded(halves(30, 20), "tiff");
    // The last input starts like a TIFF but lacks most of its data. Whether the probe or the read
    // fails on it, the error code must be the same.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), tiff.left(tiff.size() / 3)}) {
        const auto png = codec.pngData(bytes);
        // Stops the test on an unexpected success, since the lines below read the error.
        ASSERT_FALSE(png);
        EXPECT_EQ(png.error().code, FileError::fileReadCorruptFile);
        EXPECT_EQ(png.error().domain, FileError::domain());
    }
}

TEST_F(ImageCodecTest, AllocationLimitAllowsThePixelLimit)
{
    // The fixture's codec has already raised the limit in its constructor.
    EXPECT_GE(QImageReader::allocationLimit(), 400);  // 100,000,000 pixels at 4 bytes each
}

}  // namespace
}  // namespace pennwick
