#pragma once

#include "app/models/project-folder/ImageThumbnail.h"

namespace pennwick {

struct ImageFile;

// The project's pictures decoded on the calling thread, for views that decode on a worker
// of their own rather than awaiting the port. Called from any thread at once.
class ThumbnailSource {
public:
    virtual ~ThumbnailSource();
    // What FolderPort::thumbnail hands back for the same picture.
    virtual ImageThumbnail decodeThumbnail(const ImageFile& image, int pixels) const = 0;
};

}  // namespace pennwick
