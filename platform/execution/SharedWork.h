#pragma once

#include "platform/execution/CancelToken.h"

#include <cstddef>
#include <functional>

namespace pennwick {

// Runs `work(begin, end)` over [0, count) in pieces of `piece` items, on the calling thread
// and on up to `helpers` threads of the shared pool, and returns once every piece taken
// is done. The caller takes pieces too and never waits for a helper that has not started,
// so the work goes on when the pool is busy elsewhere (even with callers like this one).
// A helper that starts after the return finds nothing left and never calls `work`. No
// new piece is taken once `cancel` is cancelled.
void shareWork(std::size_t count, std::size_t piece, int helpers,
               const std::function<void(std::size_t begin, std::size_t end)>& work,
               const CancelToken& cancel = CancelToken());

// The helpers worth asking for `count` items in pieces of `piece`: none for one piece,
// at most one fewer than the pool's threads.
int helpersFor(std::size_t count, std::size_t piece);

}  // namespace pennwick
