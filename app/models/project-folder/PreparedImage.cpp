/*
 * Turns a pasted or dropped picture into the bytes and extension to store. preparedImage() takes
 * the pasted data or has readDroppedPicture() read the file, puts either through
 * checkPixelLimit(), and then re-encodes pasted formats that need PNG. The first failure ends the
 * work and is returned.
 */
#include "app/models/project-folder/PreparedImage.h"

#include "core/markdown/ImageAttachment.h"
#include "core/text/PathExtension.h"
#include "platform/rooted-fs/RootedFolder.h"

#include <QBuffer>
#include <QFileInfo>

namespace pennwick {

Expected<void, WriteFailure> checkPixelLimit(const QByteArray& bytes, const ImageCodec& codec)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    const auto probe = codec.probe(buffer);
    if (!probe)
        return {};
    const auto shown = probe->shown();
    return ImageAttachment::checkPixels(shown.width, shown.height);
}

Expected<QByteArray, AnyError> readDroppedPicture(const QUrl& url)
{
    // A drop may name a remote address or any kind of file; only local pictures are taken.
    if (!url.isLocalFile() || !ImageAttachment::isImage(url))
        return Unexpected(AnyError(WriteFailure::notPermitted));
    // Split into folder and name so that the facts and the read both go through the same opened
    // folder.
    const QFileInfo file(url.toLocalFile());
    auto folder = RootedFolder::open(file.absolutePath());
    if (!folder)
        return Unexpected(AnyError(folder.error()));
    const RootedPath name(QStringList{file.fileName()});
    const auto facts = (*folder)->facts(name);
    if (!facts)
        return Unexpected(AnyError(facts.error()));
    if (!facts->isRegularFile)
        return Unexpected(AnyError(FileError::make(FileError::fileReadNoSuchFile)));
    // Refuses a file already too large without reading any of it.
    if (facts->size > ImageAttachment::maxImageBytes)
        return Unexpected(AnyError(WriteFailure::tooLarge));
    auto read = (*folder)->read(name, ImageAttachment::maxImageBytes);
    if (!read) {
        // The file grew past the limit after it was measured.
        if (read.error().domain == FileError::domain() && read.error().code == FileError::fileReadTooLarge)
            return Unexpected(AnyError(WriteFailure::tooLarge));
        return Unexpected(AnyError(read.error()));
    }
    return std::move(read->bytes);
}

Expected<PreparedImage, AnyError> preparedImage(const NewImage::Source& source, const ImageCodec& codec)
{
    PreparedImage prepared;
    if (const QUrl* url = source.fileIf()) {
        auto bytes = readDroppedPicture(*url);
        if (!bytes)
            return Unexpected(bytes.error());
        prepared = {std::move(*bytes), text::pathExtension(url->fileName(QUrl::FullyDecoded)).toString()};
    } else {
        const auto& pasted = *source.bytesIf();
        // QByteArray shares its data, so this copy does not duplicate the pasted bytes.
        prepared = {pasted.data, PastedImageFormats::fileExtension(pasted.format)};
    }
    // Tested before the conversion below, so a picture over the limit is never re-encoded.
    if (auto pixels = checkPixelLimit(prepared.bytes, codec); !pixels)
        return Unexpected(AnyError(pixels.error()));
    if (const auto* pasted = source.bytesIf(); pasted && PastedImageFormats::needsPNG(pasted->format)) {
        auto png = codec.pngData(prepared.bytes);
        if (!png)
            return Unexpected(AnyError(png.error()));
        // Only the bytes change here. The extension was set from the pasted format above, so
        // fileExtension() must already give the one that suits the PNG.
        prepared.bytes = std::move(*png);
    }
    return prepared;
}

}  // namespace pennwick
