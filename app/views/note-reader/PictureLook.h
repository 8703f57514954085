#pragma once

// Apart from the picture rules, so that what only names a look needs no project paths.

namespace pennwick::PictureBlock {

// What the block shows.
enum class Look {
    pending,      // clear space until the decoding answers
    placeholder,  // the "photo" row: no project picture, or one that does not decode
    cloudOnly,    // the sync-folder row: the picture is not on this computer yet
    picture,
};

}  // namespace pennwick::PictureBlock
