/*
 * Keeps a note's decoded pictures in a map made by the first add(). The queries check for a
 * missing map and then answer as for an empty set. Copying makes a second map, moving hands the
 * map over.
 */
#include "app/models/note-printing/PrintedPictures.h"

#include "core/project-model/Paths.h"

#include <unordered_map>

namespace pennwick {

struct PrintedPictures::Map {
    std::unordered_map<ImageFile, QImage> pictures;
};

PrintedPictures::PrintedPictures() = default;
// The new map is separate, but its images share their pixels with the old ones until one is
// changed.
PrintedPictures::PrintedPictures(const PrintedPictures& other)
    : map_(other.map_ ? std::make_unique<Map>(*other.map_) : nullptr)
{
}
PrintedPictures::PrintedPictures(PrintedPictures&& other) noexcept = default;
PrintedPictures& PrintedPictures::operator=(const PrintedPictures& other)
{
    if (this != &other)
        map_ = other.map_ ? std::make_unique<Map>(*other.map_) : nullptr;
    return *this;
}
PrintedPictures& PrintedPictures::operator=(PrintedPictures&& other) noexcept = default;
// Defined here because unique_ptr can delete Map only where the type is complete.
PrintedPictures::~PrintedPictures() = default;

void PrintedPictures::add(const ImageFile& file, QImage picture)
{
    if (!map_)
        map_ = std::make_unique<Map>();
    map_->pictures.emplace(file, std::move(picture));
}

bool PrintedPictures::contains(const ImageFile& file) const
{
    return map_ && map_->pictures.contains(file);
}

QImage PrintedPictures::picture(const ImageFile& file) const
{
    if (!map_)
        return {};
    const auto found = map_->pictures.find(file);
    return found == map_->pictures.end() ? QImage() : found->second;
}

std::size_t PrintedPictures::size() const
{
    return map_ ? map_->pictures.size() : 0;
}

}  // namespace pennwick
