#pragma once

#include "app/models/project-folder/NewImage.h"
#include "core/project-model/WriteFailure.h"
#include "core/text/Expected.h"
#include "platform/image-codec/ImageCodec.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace pennwick {

// A picture ready to be stored beside a note: its bytes and the extension of its name.
struct PreparedImage {
    QByteArray bytes;
    QString extension;
    friend bool operator==(const PreparedImage&, const PreparedImage&) = default;
};

// The bytes to store for a pasted or dropped picture: pasted bytes as they are (TIFF
// re-encoded as PNG), a dropped file's bytes with its extension as written. Refuses a
// picture above the pixel limit; bytes that are no readable picture pass that test.
Expected<PreparedImage, AnyError> preparedImage(const NewImage::Source& source, const ImageCodec& codec);

// The bytes of a picture file dropped from outside the project. Only a local regular
// file named as a picture is read, never through a link and never beyond the byte limit
// and one byte more, whatever size the file claims.
Expected<QByteArray, AnyError> readDroppedPicture(const QUrl& url);

// tooManyPixels when the picture, turned upright, has more pixels than a note may hold.
Expected<void, WriteFailure> checkPixelLimit(const QByteArray& bytes, const ImageCodec& codec);

}  // namespace pennwick
