/*
 * Turns Qt MIME data into what the editor can insert: dragged project items, or pictures ready for
 * storing. For pictures, the local file URLs and the type names from `pasteTypes` go to
 * `ImagePaste`, whose verdict decides whether files, picture bytes or nothing is read. No state is
 * kept between calls, and input that can't be used gives an empty result.
 */
#include "app/views/note-editor/PastedData.h"

#include "app/models/organizer/ProjectItemDrag.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>

namespace pennwick::PastedData {

namespace {

// Qt's own image on the clipboard, put there by a Qt program that copied a QImage.
QByteArray qtImageAsPng(const QMimeData& data)
{
    // The cast gives a null image when the variant holds no image, and the empty array returned
    // then counts as no picture in `images`.
    const QImage image = qvariant_cast<QImage>(data.imageData());
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

QString mimeType(PastedImageFormat format)
{
    switch (format) {
    case PastedImageFormat::png:
        return QStringLiteral("image/png");
    case PastedImageFormat::jpeg:
        return QStringLiteral("image/jpeg");
    case PastedImageFormat::heic:
        return QStringLiteral("image/heic");
    case PastedImageFormat::gif:
        return QStringLiteral("image/gif");
    case PastedImageFormat::tiff:
        return QStringLiteral("image/tiff");
    }
    return {};
}

QStringList pasteTypes(const QMimeData& data)
{
    QStringList types;
    for (PastedImageFormat format : PastedImageFormats::allCases()) {
        // A bare Qt image has no encoded bytes to offer, so it is announced as PNG, the format
        // `images` encodes it to.
        const bool qtImage = format == PastedImageFormat::png && data.hasImage();
        if (data.hasFormat(mimeType(format)) || qtImage)
            types.append(PastedImageFormats::pasteboardType(format));
    }
    if (data.hasText())
        types.append(ImagePaste::plainTextType());
    return types;
}

std::vector<ProjectItem> draggedItems(const QMimeData& data)
{
    return ProjectItemDrag::localItems(&data).value_or(std::vector<ProjectItem>{});
}

std::vector<NewImage> images(const QMimeData& data, const QString& imageWords)
{
    std::vector<QUrl> files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.push_back(url);
    const ImagePaste paste = ImagePaste::fromPasteboard(files, pasteTypes(data));
    std::vector<NewImage> images;
    switch (paste.kind()) {
    case ImagePaste::Kind::files:
        for (const QUrl& url : paste.urls())
            images.push_back(
                {NewImage::Source::file(url), ImageAttachment::name(url.fileName(QUrl::FullyDecoded), imageWords)});
        break;
    case ImagePaste::Kind::image: {
        // PNG may have been listed only because of a Qt image. `data` then returns nothing under
        // image/png, and the image is encoded here instead. Other formats have no such fallback.
        QByteArray bytes = data.data(mimeType(paste.format()));
        if (bytes.isEmpty() && paste.format() == PastedImageFormat::png)
            bytes = qtImageAsPng(data);
        if (!bytes.isEmpty())
            images.push_back({NewImage::Source::bytes(std::move(bytes), paste.format()), imageWords});
        break;
    }
    case ImagePaste::Kind::text:
        break;
    }
    return images;
}

}  // namespace pennwick::PastedData
