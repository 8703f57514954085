#pragma once

#include <QImage>

namespace pennwick {

// The answer to a request for a picture to show: the decoded picture, or why there is
// none. A picture in a sync folder that is not on this computer yet is not fetched.
class ImageThumbnail {
public:
    enum class Kind { image, cloudOnly, unreadable };

    static ImageThumbnail image(QImage image) { return ImageThumbnail(Kind::image, std::move(image)); }
    static ImageThumbnail cloudOnly() { return ImageThumbnail(Kind::cloudOnly, {}); }
    static ImageThumbnail unreadable() { return ImageThumbnail(Kind::unreadable, {}); }

    Kind kind() const { return kind_; }
    // Null unless the kind is image.
    const QImage& picture() const { return image_; }

private:
    ImageThumbnail(Kind kind, QImage image) : kind_(kind), image_(std::move(image)) {}
    Kind kind_;
    QImage image_;
};

}  // namespace pennwick
