#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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

    // Gives the reading thread more work, done there in the order given once the fonts are
    // read: what the window's thread would otherwise do with them first. `wait` waits for
    // it too. The thread takes the work given by the end of the reading, once, and ends
    // with it; given later, or once the reading was waited for, work is done at once, on
    // the calling thread.
    void then(std::function<void()> next);

    // Returns once the fonts have been read, and what was given to `then` is done; at once
    // after the first time.
    void wait();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> next_;
    bool closing_ = false;
    bool taken_ = false;
    std::thread reading_;
};

}  // namespace pennwick
