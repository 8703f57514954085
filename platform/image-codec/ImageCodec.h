#pragma once

#include "core/file-error/PlatformError.h"
#include "core/markdown/ImageDecoding.h"
#include "core/text/Expected.h"

#include <QByteArray>
#include <QImage>
#include <QIODevice>

#include <cstdint>
#include <optional>

namespace pennwick {

// What a picture's header says, read without decoding the picture.
struct ImageProbe {
    ImageDecoding::PixelSize stored;  // as the pixels are stored; 0 for a side not given
    int orientation = 1;              // the EXIF orientation, 1 to 8

    // The size as shown, turned upright: sides swapped for the quarter turns (5 to 8).
    ImageDecoding::PixelSize shown() const { return ImageDecoding::orientedSize(stored.width, stored.height, orientation); }
    friend bool operator==(const ImageProbe&, const ImageProbe&) = default;
};

// Reading and writing pictures. Only the first picture of a file with several counts.
// The format is always taken from the bytes, never from a file name.
class ImageCodec {
public:
    virtual ~ImageCodec() = default;

    // None when the bytes are not a picture this system can read (a HEIC picture, unless
    // an installed image plugin reads it).
    virtual std::optional<ImageProbe> probe(QIODevice& source) const = 0;

    // The picture turned upright, its longest side at most `longestSide` (never enlarged).
    // None when it cannot be decoded, its size is unknown, or it is above the pixel limit;
    // a picture above the limit is refused from its header, before any pixel is decoded.
    virtual std::optional<QImage> decodeUpright(QIODevice& source, std::int64_t longestSide) const = 0;

    // The picture re-encoded as PNG: fileReadCorruptFile when it cannot be read,
    // fileWriteUnknown when it cannot be encoded.
    virtual Expected<QByteArray, PlatformError> pngData(const QByteArray& bytes) const = 0;
};

}  // namespace pennwick
