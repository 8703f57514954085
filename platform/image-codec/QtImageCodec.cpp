#include "platform/image-codec/QtImageCodec.h"

#include "core/file-error/FileError.h"
#include "platform/image-codec/ImageCodec.h"
#include "platform/image-codec/ImageHeader.h"

#include <QBuffer>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <mutex>

namespace pennwick {

namespace {

// Qt's transformations map one to one onto the EXIF orientations.
int orientationOf(QImageIOHandler::Transformations t)
{
    switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
    }
}

std::optional<ImageProbe> probeWith(QImageReader& reader)
{
    if (!reader.canRead())
        return std::nullopt;
    ImageProbe probe;
    const QSize size = reader.size();
    if (size.isValid()) {
        probe.stored.width = std::max(0, size.width());
        probe.stored.height = std::max(0, size.height());
    }
    probe.orientation = orientationOf(reader.transformation());
    return probe;
}

void prepare(QImageReader& reader)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
}

// Smooth scaling of a large picture straight to a small size reads every pixel many
// times; halving quickly first down to twice the size keeps the quality at a fraction of
// the time.
QImage shrunk(QImage image, QSize size)
{
    while (image.width() >= 4 * size.width() && image.height() >= 4 * size.height())
        image = image.scaled(image.width() / 2, image.height() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QtImageCodec::QtImageCodec()
{
    static std::once_flag raised;
    std::call_once(raised, [] {
        if (QImageReader::allocationLimit() < allocationLimitMegabytes)
            QImageReader::setAllocationLimit(allocationLimitMegabytes);
    });
}

std::optional<ImageProbe> QtImageCodec::probe(QIODevice& source) const
{
    const qint64 start = source.pos();
    QImageReader reader(&source);
    prepare(reader);
    auto probe = probeWith(reader);
    if (probe && probe->stored.width > 0 && probe->stored.height > 0)
        return probe;
    // Qt's reader gives no size for a picture whose data is cut short after its header
    // (nor, for some formats, reads it at all); the header still says how large it claims
    // to be.
    if (source.isSequential() || !source.seek(start))
        return probe;
    if (const auto stated = ImageHeader::pixelSize(source.peek(ImageHeader::readLength)))
        return ImageProbe{*stated, probe ? probe->orientation : 1};
    return probe;
}

std::optional<QImage> QtImageCodec::decodeUpright(QIODevice& source, std::int64_t longestSide) const
{
    QImageReader reader(&source);
    prepare(reader);
    const auto probe = probeWith(reader);
    if (!probe || longestSide < 1)
        return std::nullopt;
    const auto [width, height] = probe->stored;
    if (width < 1 || height < 1 || !ImageDecoding::allowsSize(width, height))
        return std::nullopt;

    // A longest side does not change when the picture turns, so the stored size is scaled
    // and the decoder turns the result.
    const std::int64_t longest = std::max(width, height);
    const QSize full{int(width), int(height)};
    QSize wanted = full;
    if (longest > longestSide) {
        const double scale = double(longestSide) / double(longest);
        const auto side = [scale](std::int64_t n) { return int(std::clamp<std::int64_t>(std::llround(double(n) * scale), 1, n)); };
        wanted = QSize(side(width), side(height));
    }
    // JPEG shrinks inside the decoder. Other formats decode whole, and Qt would then scale
    // smoothly from the full size, so they are shrunk here instead.
    const bool decoderScales = reader.format() == "jpeg";
    if (decoderScales && wanted != full)
        reader.setScaledSize(wanted);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (!decoderScales && wanted != full)
        image = shrunk(image, probe->orientation >= 5 ? wanted.transposed() : wanted);
    return image;
}

Expected<QByteArray, PlatformError> QtImageCodec::pngData(const QByteArray& bytes) const
{
    QBuffer input;
    input.setData(bytes);
    if (!input.open(QIODevice::ReadOnly))
        return Unexpected{FileError::make(FileError::fileReadCorruptFile)};
    QImageReader reader(&input);
    prepare(reader);
    const auto probe = probeWith(reader);
    if (!probe || probe->stored.width < 1 || probe->stored.height < 1
        || !ImageDecoding::allowsSize(probe->stored.width, probe->stored.height))
        return Unexpected{FileError::make(FileError::fileReadCorruptFile, reader.errorString())};
    const QImage image = reader.read();
    if (image.isNull())
        return Unexpected{FileError::make(FileError::fileReadCorruptFile, reader.errorString())};

    QByteArray png;
    QBuffer output(&png);
    if (!output.open(QIODevice::WriteOnly))
        return Unexpected{FileError::make(FileError::fileWriteUnknown)};
    QImageWriter writer(&output, "png");
    if (!writer.write(image))
        return Unexpected{FileError::make(FileError::fileWriteUnknown, writer.errorString())};
    return png;
}

}  // namespace pennwick
