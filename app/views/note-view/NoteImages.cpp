/*
 * Pictures sit in a least-recently-used cache behind one mutex. store() and image() build the same
 * key, so a picture is found only at the width it was stored under. fitting() touches no shared
 * state, and store() does not call it.
 */
#include "app/views/note-view/NoteImages.h"

#include "core/project-model/Paths.h"

#include <QMutexLocker>

#include <cmath>

namespace pennwick {

NoteImages::NoteImages(std::int64_t limit) : limit_(limit) { cache_.setMaxCost(qsizetype(limit)); }

QString NoteImages::key(const ImageFile& file, int pixels)
{
    QString k = QString::number(pixels) + u'/';
    for (const QString& component : file.folder.components)
        k += component + u'/';
    return k + file.filename;
}

std::int64_t NoteImages::cost(const QImage& image) { return std::int64_t(image.bytesPerLine()) * image.height(); }

QImage NoteImages::fitting(const QImage& image, std::int64_t limit)
{
    const std::int64_t c = cost(image);
    if (image.isNull() || c <= limit)
        return image;
    // Bytes grow with the square of the scale, hence the root: at a limit of 50,331,648, a 4000 by
    // 4000 picture of 64,000,000 bytes becomes 2508 by 2508.
    const double factor = std::sqrt(double(limit) / 2 / double(c));
    const int width = std::max(1, int(std::floor(image.width() * factor)));
    const int height = std::max(1, int(std::floor(image.height() * factor)));
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage NoteImages::image(const ImageFile& file, int pixels) const
{
    const QString k = key(file, pixels);
    QMutexLocker lock(&mutex_);
    // A lookup reorders the entries, so reading locks too; the copy is taken before another thread
    // can evict the entry.
    const QImage* found = cache_.object(k);
    return found ? *found : QImage();
}

void NoteImages::store(const QImage& image, const ImageFile& file, int pixels)
{
    if (image.isNull())
        return;
    const QString k = key(file, pixels);
    QMutexLocker lock(&mutex_);
    // The cache owns the new image and deletes it at once if its cost exceeds the limit.
    cache_.insert(k, new QImage(image), qsizetype(cost(image)));
}

void NoteImages::clear()
{
    QMutexLocker lock(&mutex_);
    cache_.clear();
}

std::int64_t NoteImages::totalCost() const
{
    QMutexLocker lock(&mutex_);
    return cache_.totalCost();
}

}  // namespace pennwick
