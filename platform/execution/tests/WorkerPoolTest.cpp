#include "platform/execution/WorkerPool.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <condition_variable>
#include <mutex>

namespace pennwick {
namespace {

// Qt's painting hands the parts of a large fill or of a picture drawn scaled to its global
// pool and waits for them all: with that pool full of a search's or a long note's work, the
// window's paint waited for that work to end. Every worker is held here until the paint is
// done.
TEST(WorkerPool, APaintIsDoneWhileEveryWorkerIsBusy)
{
    QThreadPool& pool = workerPool();
    std::mutex lock;
    std::condition_variable changed;
    int busy = 0;
    bool painted = false;
    bool gaveUp = false;
    for (int i = 0; i < pool.maxThreadCount(); ++i)
        pool.start([&] {
            std::unique_lock guard(lock);
            ++busy;
            changed.notify_all();
            if (!changed.wait_for(guard, std::chrono::seconds(30), [&] { return painted; }))
                gaveUp = true;
        });
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return busy == pool.maxThreadCount(); });
    }

    // A see-through fill and a picture drawn smaller, as a selection and a note's picture are.
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QImage picture(1200, 300, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::darkBlue);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 600, 300), QColor(0, 0, 0, 128));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 300, 600, 150), picture);
    painter.end();
    {
        std::lock_guard guard(lock);
        painted = true;
    }
    changed.notify_all();
    ASSERT_TRUE(pool.waitForDone(60000));

    EXPECT_FALSE(gaveUp) << "the paint waited for the workers";
    EXPECT_EQ(qGray(image.pixel(300, 10)), 127);
    EXPECT_EQ(image.pixelColor(300, 350), QColor(Qt::darkBlue));
}

}  // namespace
}  // namespace pennwick
