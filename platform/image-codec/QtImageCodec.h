#pragma once

#include "core/text/Expected.h"
#include "platform/image-codec/ImageCodec.h"

#include <QByteArray>
#include <QImage>
#include <QIODevice>

#include <cstdint>
#include <optional>

namespace pennwick {

// The codec over Qt's image plugins (with Debian's qt6-image-formats-plugins: TIFF and
// WebP besides PNG, JPEG and GIF).
class QtImageCodec final : public ImageCodec {
public:
    // Raises Qt's allocation limit once, so that a picture at the pixel limit can decode.
    QtImageCodec();

    std::optional<ImageProbe> probe(QIODevice& source) const override;
    std::optional<QImage> decodeUpright(QIODevice& source, std::int64_t longestSide) const override;
    Expected<QByteArray, PlatformError> pngData(const QByteArray& bytes) const override;

    // Megabytes Qt may allocate for one decoded picture: the pixel limit at 4 bytes a pixel,
    // with room to spare.
    static constexpr int allocationLimitMegabytes = 512;
};

}  // namespace pennwick
