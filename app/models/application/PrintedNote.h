#pragma once

#include "app/models/note-printing/PrintedNote.h"
#include "app/models/project-models/PictureCache.h"
#include "core/markdown/MarkdownBlock.h"
#include "core/preferences/PreferenceValues.h"
#include "core/project-model/Paths.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

class NoteDocument;

// The project's decoded pictures as printing and the note views share them, keyed by the
// decode width and the picture's path. Safe from any thread.
class PictureStore : public PictureCache {
public:
    virtual std::optional<QImage> image(const ImageFile& file, int pixels) const = 0;
    virtual void store(const QImage& image, const ImageFile& file, int pixels) = 0;
};

// Lays a prepared note out on paper or into a PDF file, asking the user where as usual.
class NotePrinter {
public:
    enum class Way { printer, pdf };
    virtual ~NotePrinter() = default;
    virtual void print(NoteDocument& document, const PrintedNote& note, Way way) = 0;
};

}  // namespace pennwick
