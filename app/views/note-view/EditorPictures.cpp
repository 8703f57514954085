/*
 * Turns the styler's picture requests into images the layout can draw. A request is queued to
 * serve(), which answers from the shared cache or starts a worker; finish() then records the
 * outcome with the styler and restyles the paragraphs on screen. Workers post their results to
 * receiver_ and never touch decoding_ or held_ themselves.
 */
#include "app/views/note-view/EditorPictures.h"

#include "app/views/note-view/MarkdownStyler.h"
#include "app/views/note-view/NoteImages.h"
#include "core/markdown/ImageReference.h"

#include <QCoreApplication>

namespace pennwick {

EditorPictures::EditorPictures(MarkdownStyler& styler, std::shared_ptr<NoteImages> images, PictureDecoder decoder)
    : styler_(styler), images_(std::move(images)), decoder_(std::move(decoder))
{
    // Two at a time: a large picture decodes at full size first and holds hundreds of MB.
    pool_.setMaxThreadCount(2);
    styler_.setRequester([this](const PictureRequest& r) {
        // The styler asks while it is styling a paragraph. Served at once, a cached picture would
        // restyle paragraphs before that styling had ended.
        QMetaObject::invokeMethod(&receiver_, [this, r] { serve(r); }, Qt::QueuedConnection);
    });
}

EditorPictures::~EditorPictures()
{
    // Workers post through this object, so those not begun are dropped and the running ones waited
    // for before its members go.
    styler_.setRequester(nullptr);
    pool_.clear();
    pool_.waitForDone();
}

void EditorPictures::serve(const PictureRequest& request)
{
    if (request.kind == PictureRequest::Kind::restyle) {
        if (restyler_)
            restyler_({request.location});
        return;
    }
    const ImageFile& file = request.file;
    // One decode per file at a time, whatever the width; finish() takes the file out again.
    if (decoding_.count(file))
        return;
    const double width = styler_.containerWidth();
    if (!decoder_ || !images_ || width <= 0) {
        // Nothing to decode with yet: forget the picture, so that the next styling asks again.
        styler_.setPictureState(file, std::nullopt);
        return;
    }
    const int pixels = int(ImageDecoding::pixelWidth(width, scale_));
    if (const QImage cached = images_->image(file, pixels); !cached.isNull()) {
        finish(file, pixels, cached);
        return;
    }
    decoding_.insert(file);
    ++decodesStarted_;
    pool_.start([this, decoder = decoder_, images = images_, file, pixels] {
        const DecodedPicture decoded = decoder(file, pixels);
        QImage image = decoded.failure ? QImage() : NoteImages::fitting(decoded.image, images->limit());
        images->store(image, file, pixels);
        QMetaObject::invokeMethod(&receiver_, [this, file, pixels, image] { finish(file, pixels, image); },
                                  Qt::QueuedConnection);
    });
}

void EditorPictures::finish(const ImageFile& file, int pixels, const QImage& image)
{
    decoding_.erase(file);
    if (image.isNull()) {
        styler_.setPictureState(file, PictureState::absent());
    } else {
        held_[NoteImages::key(file, pixels)] = image;
        styler_.setPictureState(file, PictureState::decoded(pixels, image.width(), image.height()));
    }
    if (showing_ && restyler_)
        restyler_(showing_(file));
}

QImage EditorPictures::picture(const ImageFile& file, int pixels) const
{
    auto it = held_.find(NoteImages::key(file, pixels));
    if (it != held_.end())
        return it->second;
    return images_ ? images_->image(file, pixels) : QImage();
}

void EditorPictures::holdShown(const std::vector<std::pair<ImageFile, int>>& shown)
{
    std::unordered_map<QString, QImage> held;
    // With A and C held and A and B shown, A is kept, B is taken from the cache if it is there,
    // and C is let go.
    for (const auto& [file, pixels] : shown) {
        QString key = NoteImages::key(file, pixels);
        if (auto it = held_.find(key); it != held_.end())
            held.emplace(key, it->second);
        else if (QImage image = images_ ? images_->image(file, pixels) : QImage(); !image.isNull())
            held.emplace(key, image);
    }
    held_ = std::move(held);
}

void EditorPictures::settle()
{
    // Waiting comes first: by then each running worker has posted its finish() call, which the
    // next line delivers at once.
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(&receiver_);
}

}  // namespace pennwick
