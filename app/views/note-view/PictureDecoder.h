#pragma once


#include <QImage>

#include <functional>
#include <memory>
#include <optional>

namespace pennwick {

struct ImageFile;

// A picture decoded for the editor, or why it cannot be shown.
struct DecodedPicture {
    enum class Failure { missing, cloudOnly, unreadable };
    QImage image;
    std::optional<Failure> failure;
};

// Decodes a picture of the project no wider than `pixels`. Called on a worker thread, so
// it must not touch the GUI; the project folder's thumbnails provide it.
using PictureDecoder = std::function<DecodedPicture(const ImageFile& file, int pixels)>;

class FolderPort;

// The pictures of the folder, decoded on a worker thread straight from the disk; the
// sample project has no picture files, and a closed folder none at all.
PictureDecoder pictureDecoder(const std::shared_ptr<FolderPort>& port);

}  // namespace pennwick
