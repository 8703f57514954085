#pragma once

#include "app/models/application/PictureStore.h"
#include "app/views/note-view/NoteImages.h"

#include <memory>

namespace pennwick {

// The project's one cache of decoded pictures, as the window's model and the note views
// both reach it.
class SharedPictures final : public PictureStore {
public:
    SharedPictures() : images_(std::make_shared<NoteImages>()) {}

    const std::shared_ptr<NoteImages>& images() const { return images_; }

    std::optional<QImage> image(const ImageFile& file, int pixels) const override
    {
        QImage found = images_->image(file, pixels);
        if (found.isNull())
            return std::nullopt;
        return found;
    }
    void store(const QImage& image, const ImageFile& file, int pixels) override { images_->store(image, file, pixels); }
    void removeAll() override { images_->clear(); }

private:
    std::shared_ptr<NoteImages> images_;
};

}  // namespace pennwick
