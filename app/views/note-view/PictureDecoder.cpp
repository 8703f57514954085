/*
 * Wraps a folder's thumbnail source in a function that returns either an image or the reason there
 * is none.
 */
#include "app/views/note-view/PictureDecoder.h"

#include "app/models/project-folder/FolderPort.h"

namespace pennwick {

PictureDecoder pictureDecoder(const std::shared_ptr<FolderPort>& port)
{
    // Held weakly, so a decoder that outlives the source reports missing, as it does without a
    // port; the lock below keeps the source alive while it decodes.
    std::weak_ptr<const ThumbnailSource> source = port ? port->thumbnailSource() : nullptr;
    return [source](const ImageFile& file, int pixels) -> DecodedPicture {
        const auto open = source.lock();
        if (!open)
            return {{}, DecodedPicture::Failure::missing};
        const ImageThumbnail thumbnail = open->decodeThumbnail(file, pixels);
        switch (thumbnail.kind()) {
        case ImageThumbnail::Kind::image: return {thumbnail.picture(), std::nullopt};
        case ImageThumbnail::Kind::cloudOnly: return {{}, DecodedPicture::Failure::cloudOnly};
        case ImageThumbnail::Kind::unreadable: break;
        }
        return {{}, DecodedPicture::Failure::unreadable};
    };
}

}  // namespace pennwick
