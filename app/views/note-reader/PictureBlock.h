#pragma once

#include "app/views/note-reader/PictureLook.h"
#include "core/markdown/ImageReference.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace pennwick {

// The rules of one picture of the reading view: which decoding it asks for, how wide it is
// shown and what stands in its place while it is missing.
namespace PictureBlock {

struct Request {
    ImageFile file;
    int pixels = 0;
    friend bool operator==(const Request&, const Request&) = default;
};

// The alternative text, or "Image" when it has none.
QString label(const MarkdownImage& image);
// The status text and symbol of a placeholder row.
QString status(Look look);
QString symbol(Look look);

// None without a project picture or without room.
std::optional<Request> request(const MarkdownImage& image, double width, double scale);

// One point per decoded pixel, never wider than the column, proportions kept; empty when
// any measure is missing.
QSizeF shownSize(double width, QSize decoded);

// The decoded picture as the reader draws it at `size`: corners rounded.
QImage rounded(const QImage& decoded, QSizeF size, double scale);

}  // namespace PictureBlock

}  // namespace pennwick
