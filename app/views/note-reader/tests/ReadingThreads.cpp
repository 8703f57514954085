#include "platform/execution/WorkerPool.h"

#include <QThreadPool>

#include <algorithm>

namespace pennwick::readertest {
namespace {

// A long note is cut into as many parts as the pool has threads to read them. The tests of
// long notes look at readings cut into several, so they run with at least four threads,
// however few cores the machine that runs them has.
[[maybe_unused]] const bool readingThreadsOfAWiderMachine = [] {
    workerPool().setMaxThreadCount(std::max(4, workerPool().maxThreadCount()));
    return true;
}();

}  // namespace
}  // namespace pennwick::readertest
