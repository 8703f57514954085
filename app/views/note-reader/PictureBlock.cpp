/*
 * Works out which decoding a picture needs, the size it is shown at and its rounded image, along
 * with the words and symbol for its row; nothing is kept between calls.
 */
#include "app/views/note-reader/PictureBlock.h"

#include "app/views/note-reader/ReaderComposer.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace pennwick::PictureBlock {

QString label(const MarkdownImage& image)
{
    return image.alt.isEmpty() ? QCoreApplication::translate("PictureBlock", "Image") : image.alt;
}

QString status(Look look)
{
    return look == Look::cloudOnly ? QCoreApplication::translate("PictureBlock", "In sync folder") : QString();
}

QString symbol(Look look)
{
    return look == Look::cloudOnly ? QStringLiteral("icloud") : QStringLiteral("photo");
}

std::optional<Request> request(const MarkdownImage& image, double width, double scale)
{
    // Written as a negation so that a NaN width is refused too.
    if (!image.file || !(width > 0))
        return std::nullopt;
    return Request{*image.file, int(ImageDecoding::pixelWidth(width, scale))};
}

QSizeF shownSize(double width, QSize decoded)
{
    if (!(width > 0) || decoded.width() <= 0 || decoded.height() <= 0)
        return {};
    // A 1200 by 800 picture in a column 600 wide gives 600 by 400; one 300 wide stays at 300.
    const double w = std::min(width, double(decoded.width()));
    return {w, w * decoded.height() / decoded.width()};
}

QImage rounded(const QImage& decoded, QSizeF size, double scale)
{
    const QSize pixels((size * scale).toSize());
    if (pixels.isEmpty())
        return {};
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Set before the painter opens, so that it draws in points: at scale 2, a size of 300 by 200
    // fills 600 by 400 pixels.
    out.setDevicePixelRatio(scale);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    const QRectF rect(QPointF(), size);
    clip.addRoundedRect(rect, ReaderMetrics::boxRadius, ReaderMetrics::boxRadius);
    p.setClipPath(clip);
    p.drawImage(rect, decoded);
    return out;
}

}  // namespace pennwick::PictureBlock
