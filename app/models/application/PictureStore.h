#pragma once

#include "app/models/project-models/PictureCache.h"

#include <QImage>

#include <optional>

namespace pennwick {

struct ImageFile;

// The project's decoded pictures as printing and the note views share them, keyed by the
// decode width and the picture's path. Safe from any thread.
class PictureStore : public PictureCache {
public:
    virtual std::optional<QImage> image(const ImageFile& file, int pixels) const = 0;
    virtual void store(const QImage& image, const ImageFile& file, int pixels) = 0;
};

}  // namespace pennwick
