#pragma once

#include "core/markdown/LineDisplay.h"
#include "core/markdown/LineShape.h"
#include "core/project-model/Paths.h"

#include <QtGlobal>

#include <optional>
#include <vector>

namespace pennwick {

// The size a picture is shown at, in points, and the decode width it is cached under.
struct PictureShown {
    int pixels = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const PictureShown&, const PictureShown&) = default;
};

// A line that shows a picture under it; no size until the picture is decoded.
struct LinePicture {
    ImageFile file;
    std::optional<PictureShown> shown;
    friend bool operator==(const LinePicture&, const LinePicture&) = default;
};

// What the layout reads of a styled paragraph beside its character formats.
struct LineLook {
    LineShape shape;
    std::vector<TaskBoxShown> boxes;  // paragraph-relative
    std::optional<LinePicture> picture;
    friend bool operator==(const LineLook&, const LineLook&) = default;
};

// What the editor knows of one picture of the note.
struct PictureState {
    enum class Kind { decoded, loading, absent };
    Kind kind = Kind::loading;
    int pixels = 0;  // the decode width, for a decoded picture
    int width = 0;   // the decoded image's size in pixels
    int height = 0;

    static PictureState decoded(int pixels, int width, int height) { return {Kind::decoded, pixels, width, height}; }
    static PictureState loading() { return {}; }
    static PictureState absent() { return {Kind::absent, 0, 0, 0}; }
    friend bool operator==(const PictureState&, const PictureState&) = default;
};

// Asks the picture loader to decode a picture, or to style the paragraph at a location again.
struct PictureRequest {
    enum class Kind { load, restyle };
    Kind kind = Kind::load;
    ImageFile file;
    qsizetype location = 0;

    static PictureRequest load(ImageFile f) { return {Kind::load, std::move(f), 0}; }
    static PictureRequest restyle(qsizetype at) { return {Kind::restyle, {}, at}; }
    friend bool operator==(const PictureRequest&, const PictureRequest&) = default;
};

}  // namespace pennwick
