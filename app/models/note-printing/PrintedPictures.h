#pragma once

#include <QImage>

#include <cstddef>
#include <memory>

namespace pennwick {

struct ImageFile;

// The pictures a printed note shows, by their files. The map lives out of line, so that
// what prints a note does not depend on how a path is made.
class PrintedPictures {
public:
    PrintedPictures();
    PrintedPictures(const PrintedPictures& other);
    PrintedPictures(PrintedPictures&& other) noexcept;
    PrintedPictures& operator=(const PrintedPictures& other);
    PrintedPictures& operator=(PrintedPictures&& other) noexcept;
    ~PrintedPictures();

    // A file keeps the first picture given for it.
    void add(const ImageFile& file, QImage picture);
    bool contains(const ImageFile& file) const;
    // The file's picture; a null image for a file without one.
    QImage picture(const ImageFile& file) const;
    std::size_t size() const;
    bool empty() const { return size() == 0; }

private:
    struct Map;
    // None while empty, also after a move.
    std::unique_ptr<Map> map_;
};

}  // namespace pennwick
