#pragma once

#include "core/markdown/ImageDecoding.h"
#include "core/project-model/Paths.h"
#include "core/text/Hashing.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace pennwick {

// A picture as the reading view holds it: its alternative text and, when its address
// named an image file of the project, that file.
struct MarkdownImage {
    QString alt;
    std::optional<ImageFile> file;

    std::size_t hash() const;
    friend bool operator==(const MarkdownImage& a, const MarkdownImage& b);
};

// How an image address written in a note becomes a file of the project.
namespace ImageAddress {

// The file a relative address names from a note in `folder`. Refused (none) when the
// address has a scheme or an authority, when its decoded path is empty, absolute, ends
// with "/", ends with "." or "..", climbs above the project's root, or does not decode
// to well-formed UTF-8 without NUL.
std::optional<ImageFile> file(const QUrl& address, const FolderPath& folder);

// As `file`, for picture addresses only: no hidden part on the way, a file name that
// is not hidden, and an image extension.
std::optional<ImageFile> imageFile(const QUrl& address, const FolderPath& folder);

}  // namespace ImageAddress

}  // namespace pennwick

PENNWICK_STD_HASH(pennwick::MarkdownImage);
