#pragma once

#include "core/project-model/Paths.h"
#include "core/text/Hashing.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace pennwick {

// A picture as the reading view holds it: its alternative text and, when its address
// named an image file of the project, that file.
struct MarkdownImage {
    QString alt;
    std::optional<ImageFile> file;

    std::size_t hash() const;
    friend bool operator==(const MarkdownImage& a, const MarkdownImage& b);
};

// How an image address written in a note becomes a file of the project.
namespace ImageAddress {

// The file a relative address names from a note in `folder`. Refused (none) when the
// address has a scheme or an authority, when its decoded path is empty, absolute, ends
// with "/", ends with "." or "..", climbs above the project's root, or does not decode
// to well-formed UTF-8 without NUL.
std::optional<ImageFile> file(const QUrl& address, const FolderPath& folder);

// As `file`, for picture addresses only: no hidden part on the way, a file name that
// is not hidden, and an image extension.
std::optional<ImageFile> imageFile(const QUrl& address, const FolderPath& folder);

}  // namespace ImageAddress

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

PENNWICK_STD_HASH(pennwick::MarkdownImage);
