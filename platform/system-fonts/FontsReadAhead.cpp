#include "platform/system-fonts/FontsReadAhead.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace pennwick {

// The configuration read here becomes the process's current one, which Qt's font
// database then finds made.
FontsReadAhead::FontsReadAhead()
    : reading_([this] {
          FcInit();
          std::vector<std::function<void()>> work;
          {
              std::unique_lock lock(mutex_);
              changed_.wait(lock, [this] { return !next_.empty() || closing_; });
              work = std::exchange(next_, {});
              taken_ = true;
          }
          // The thread ends with its work: `wait` then finds it ended, rather than waking
          // it to end, which takes long on busy cores.
          for (const auto& piece : work)
              piece();
      })
{
}

FontsReadAhead::~FontsReadAhead() { wait(); }

void FontsReadAhead::then(std::function<void()> next)
{
    {
        std::lock_guard lock(mutex_);
        if (!closing_ && !taken_) {
            next_.push_back(std::move(next));
            changed_.notify_all();
            return;
        }
    }
    next();
}

void FontsReadAhead::wait()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        changed_.notify_all();
    }
    if (reading_.joinable())
        reading_.join();
}

}  // namespace pennwick
