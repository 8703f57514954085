#pragma once

// Small pictures made in memory: encoded by Qt, or written byte by byte where a test
// needs a header Qt would not write.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <cstdint>

namespace pennwick::fixtures {

// Left half red, right half blue.
inline QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

inline QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image))
        return {};
    return bytes;
}

// A JPEG carrying an EXIF orientation: an APP1 segment with one IFD entry put right
// after the start-of-image marker.
inline QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    QByteArray jpeg = encoded(image, "jpeg");
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("MM\0\x2A\0\0\0\x08", 8);        // big-endian TIFF header, IFD at 8
    exif += QByteArray("\0\x01", 2);                     // one entry
    exif += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8);  // Orientation, SHORT, count 1
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray("\0\0", 2);
    exif += QByteArray("\0\0\0\0", 4);  // no next IFD
    QByteArray segment("\xFF\xE1", 2);
    const int length = int(exif.size()) + 2;
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += exif;
    jpeg.insert(2, segment);
    return jpeg;
}

inline std::uint32_t crc32(const QByteArray& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk;
    char length[4];
    qToBigEndian<std::uint32_t>(std::uint32_t(data.size()), length);
    chunk.append(length, 4);
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    char crc[4];
    qToBigEndian<std::uint32_t>(crc32(body), crc);
    chunk.append(crc, 4);
    return chunk;
}

// The signature and header chunk of a black 1-bit greyscale PNG, and nothing after them.
inline QByteArray pngHeader(std::uint32_t width, std::uint32_t height)
{
    QByteArray ihdr(13, 0);
    qToBigEndian<std::uint32_t>(width, ihdr.data());
    qToBigEndian<std::uint32_t>(height, ihdr.data() + 4);
    ihdr[8] = 1;  // bit depth
    ihdr[9] = 0;  // greyscale
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr);
}

// A valid black 1-bit greyscale PNG of any size: small on disk even when huge in pixels.
inline QByteArray blackPng(std::uint32_t width, std::uint32_t height)
{
    const qsizetype row = 1 + (qsizetype(width) + 7) / 8;
    const QByteArray raw(row * qsizetype(height), 0);
    const QByteArray zlib = qCompress(raw, 9).mid(4);  // without Qt's length prefix
    return pngHeader(width, height) + pngChunk("IDAT", zlib) + pngChunk("IEND", {});
}

}  // namespace pennwick::fixtures
