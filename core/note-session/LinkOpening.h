#pragma once

#include "core/project-model/LibraryState.h"
#include "core/project-model/Paths.h"

#include <QUrl>

namespace pennwick {

// What a click on a link in a note does.
class LinkOpening {
public:
    enum class Kind { note, outside, unavailable, ignored };

    static LinkOpening note(NotePath path) { return LinkOpening(Kind::note, std::move(path)); }
    static LinkOpening outside() { return LinkOpening(Kind::outside, {}); }
    static LinkOpening unavailable() { return LinkOpening(Kind::unavailable, {}); }
    static LinkOpening ignored() { return LinkOpening(Kind::ignored, {}); }

    // Web and mail links leave the application; a relative link to a note of the project
    // opens it; anything else (other schemes, absolute paths, paths above the project
    // folder, files that are not notes) is ignored.
    static LinkOpening forUrl(const QUrl& url, const FolderPath& noteFolder, const LibraryState& library);

    Kind kind() const { return kind_; }
    const NotePath& path() const { return path_; }
    friend bool operator==(const LinkOpening& a, const LinkOpening& b);

private:
    LinkOpening(Kind k, NotePath p) : kind_(k), path_(std::move(p)) {}
    Kind kind_;
    NotePath path_;
};

}  // namespace pennwick
