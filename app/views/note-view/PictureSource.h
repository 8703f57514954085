#pragma once

#include "core/project-model/Paths.h"

#include <QImage>

#include <utility>
#include <vector>

namespace pennwick {

// Where the editor's layout finds decoded pictures to draw.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    // The picture decoded at this width, or a null image.
    virtual QImage picture(const ImageFile& file, int pixels) const = 0;
    // The pictures now on screen, which stay held until they leave it.
    virtual void holdShown(const std::vector<std::pair<ImageFile, int>>& shown) = 0;
};

}  // namespace pennwick
