#pragma once

#include "core/markdown/ImageDecoding.h"

#include <QByteArrayView>

#include <optional>

namespace pennwick {

// A picture's size as its header states it, read from the bytes alone: for a picture Qt's
// reader cannot size, such as one whose data is cut short after the header. Knows PNG,
// JPEG, GIF, BMP, WebP, TIFF and HEIC; none for anything else or a header cut short.
namespace ImageHeader {

// How many of the first bytes a header is looked for in.
inline constexpr qsizetype readLength = 512 * 1024;

std::optional<ImageDecoding::PixelSize> pixelSize(QByteArrayView bytes);

}  // namespace ImageHeader

}  // namespace pennwick
