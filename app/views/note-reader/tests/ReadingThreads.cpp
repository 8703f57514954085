#include "platform/execution/WorkerPool.h"
#include "testing/QtApplication.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>

namespace pennwick::readertest {
namespace {

// A long note is cut into as many parts as the pool has threads to read them. The tests of
// long notes look at readings cut into several, so they run with at least four threads,
// however few cores the machine that runs them has. The pool is first asked for once text
// has been measured, as in the program: made before Qt's font cache, it would go after it,
// and the font caches of its threads would outlive it.
class ReadingThreads final : public ::testing::Environment {
public:
    void SetUp() override
    {
        pennwick::testing::application<QApplication>();
        (void)QFontMetricsF(QApplication::font()).height();
        workerPool().setMaxThreadCount(std::max(4, workerPool().maxThreadCount()));
    }
};

[[maybe_unused]] ::testing::Environment* const readingThreads =
    ::testing::AddGlobalTestEnvironment(new ReadingThreads);

}  // namespace
}  // namespace pennwick::readertest
