#include "platform/system-fonts/FontsReadAhead.h"

#include <fontconfig/fontconfig.h>

namespace pennwick {

// The configuration read here becomes the process's current one, which Qt's font
// database then finds made.
FontsReadAhead::FontsReadAhead() : reading_([] { FcInit(); }) {}

FontsReadAhead::~FontsReadAhead() { wait(); }

void FontsReadAhead::wait()
{
    if (reading_.joinable())
        reading_.join();
}

}  // namespace pennwick
