#pragma once

#include <cstdint>

namespace pennwick {

// The processor time the calling thread has used, in nanoseconds. What a stretch of work
// cost its thread: on a busy machine the thread may be set aside in the middle of it,
// which lengthens the time that passes but not this.
std::int64_t threadCpuNanoseconds();

}  // namespace pennwick
