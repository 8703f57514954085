#pragma once

namespace pennwick {

// The project's cache of decoded pictures, as the project model sees it: something to
// empty when the project changes, so no picture of one project is shown for another. The
// cache itself, its keys and its costs belong to the code that decodes and draws pictures.
class PictureCache {
public:
    virtual ~PictureCache() = default;
    // Safe from any thread.
    virtual void removeAll() = 0;
};

}  // namespace pennwick
