#pragma once

#include "app/views/note-view/LineLook.h"
#include "app/views/note-view/PictureDecoder.h"
#include "app/views/note-view/PictureSource.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace pennwick {

class MarkdownStyler;
class NoteImages;

// The editor's picture loader: serves the styler's requests by decoding pictures on a
// worker at a width that fits the editor, records the result with the styler and has the
// paragraphs on screen that show the picture styled again. Pictures on screen are held
// here as well as in the shared cache, so that large pictures shown together never evict
// one another over and over.
class EditorPictures : public PictureSource {
public:
    EditorPictures(MarkdownStyler& styler, std::shared_ptr<NoteImages> images, PictureDecoder decoder);
    ~EditorPictures() override;

    // The display's pixels per point; 2 until a window gives its own.
    void setScale(double scale) { scale_ = scale; }
    // Styles again the paragraphs at these locations, unless an input method is composing.
    void setRestyler(std::function<void(const std::vector<qsizetype>&)> restyler) { restyler_ = std::move(restyler); }
    // The starts of the paragraphs on screen that show a picture.
    void setShowing(std::function<std::vector<qsizetype>(const ImageFile&)> showing) { showing_ = std::move(showing); }

    void serve(const PictureRequest& request);

    QImage picture(const ImageFile& file, int pixels) const override;
    void holdShown(const std::vector<std::pair<ImageFile, int>>& shown) override;

    bool isDecoding(const ImageFile& file) const { return decoding_.count(file) > 0; }
    qsizetype decodesStarted() const { return decodesStarted_; }
    qsizetype heldCount() const { return qsizetype(held_.size()); }
    // Waits for the running decodes and delivers their results.
    void settle();

private:
    void finish(const ImageFile& file, int pixels, const QImage& image);

    MarkdownStyler& styler_;
    std::shared_ptr<NoteImages> images_;
    PictureDecoder decoder_;
    std::function<void(const std::vector<qsizetype>&)> restyler_;
    std::function<std::vector<qsizetype>(const ImageFile&)> showing_;
    std::unordered_set<ImageFile> decoding_;
    std::unordered_map<QString, QImage> held_;
    double scale_ = 2;
    qsizetype decodesStarted_ = 0;
    QObject receiver_;  // results come back through its thread; it goes before the pool ends
    QThreadPool pool_;
};

}  // namespace pennwick
