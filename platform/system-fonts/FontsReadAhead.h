#pragma once

#include <thread>

namespace pennwick {

// The system's font configuration, read on a thread of its own from the program's start.
// Reading it (every configuration file and the cache of every installed font) is the
// largest single piece of a window's first picture, and nothing before the first text is
// measured needs it: read meanwhile, it is there when the first text is measured. Fonts
// are read once per process, by whoever comes first; `wait` before anything else may ask
// for them, so that they are not read twice at once.
class FontsReadAhead final {
public:
    FontsReadAhead();
    // Waits for the reading, if it was not waited for.
    ~FontsReadAhead();
    FontsReadAhead(const FontsReadAhead&) = delete;
    FontsReadAhead& operator=(const FontsReadAhead&) = delete;

    // Returns once the fonts have been read; at once after the first time.
    void wait();

private:
    std::thread reading_;
};

}  // namespace pennwick
