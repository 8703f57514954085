#pragma once

#include <cstdint>

namespace pennwick {

// Size arithmetic for decoding and laying out pictures.
namespace ImageDecoding {

inline constexpr std::int64_t widthStep = 512;
inline constexpr std::int64_t maxSide = 4096;
inline constexpr std::int64_t maxPixelCount = 100'000'000;

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PointSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const PointSize&, const PointSize&) = default;
};

// The width to decode a picture at for a shown width: a multiple of widthStep, at most maxSide.
std::int64_t pixelWidth(double shownWidth, double backingScale);
// The picture fitted to the available width, never enlarged beyond its pixel width.
PointSize fittedSize(std::int64_t pixelWidth, std::int64_t pixelHeight, double availableWidth);
// The fitted size, shrunk further to the maximum height when that is positive.
PointSize shownSize(std::int64_t pixelWidth, std::int64_t pixelHeight, double availableWidth, double maximumHeight);
// The longest thumbnail side, so that a tall picture keeps the wanted width; 1 to maxSide.
std::int64_t thumbnailPixels(std::int64_t wantedWidth, std::int64_t pixelWidth, std::int64_t pixelHeight);
// The size as shown under an EXIF orientation (5 to 8 turn the picture by a quarter).
PixelSize orientedSize(std::int64_t pixelWidth, std::int64_t pixelHeight, int orientation);
// Whether a picture of this size may be read at all.
bool allowsSize(std::int64_t pixelWidth, std::int64_t pixelHeight);

}  // namespace ImageDecoding

}  // namespace pennwick
