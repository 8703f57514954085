#pragma once

#include "app/models/project-models/PictureCache.h"

#include <QCache>
#include <QImage>
#include <QMutex>
#include <QString>

#include <cstdint>

namespace pennwick {

struct ImageFile;

// The project's decoded pictures, shared by the editor, the reading view and printing, so
// that a picture decoded once at a width is not decoded again. Bounded by the bytes the
// pictures hold; safe to use from any thread. The project empties it when it changes.
class NoteImages final : public PictureCache {
public:
    static constexpr std::int64_t defaultLimit = 50'331'648;  // 48 MiB

    explicit NoteImages(std::int64_t limit = defaultLimit);

    // The decode width, "/", and the picture's path inside the project.
    static QString key(const ImageFile& file, int pixels);
    // The bytes a decoded picture holds.
    static std::int64_t cost(const QImage& image);
    // The image itself when the cache can hold it, else scaled down to half the limit.
    static QImage fitting(const QImage& image, std::int64_t limit);

    QImage image(const ImageFile& file, int pixels) const;
    void store(const QImage& image, const ImageFile& file, int pixels);
    void clear();
    void removeAll() override { clear(); }
    std::int64_t limit() const { return limit_; }
    std::int64_t totalCost() const;

private:
    std::int64_t limit_;
    mutable QMutex mutex_;
    QCache<QString, QImage> cache_;
};

}  // namespace pennwick
