/*
 * Runs coroutine tasks on the Qt event loop and records when their bodies start, resume, end and
 * hear of a cancellation. Bodies hop to a serial executor through runOn and come back to the
 * awaiting thread, so the recorded steps need no lock. The tests pump events with waitUntil, since
 * the bodies move on only with the loop. The later tests share Queue, which chains three tasks so
 * that completion travels forward and cancellation backward.
 */
#include "platform/execution/AsyncTask.h"
#include "platform/execution/RunOn.h"
#include "platform/execution/SerialExecutor.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QThread>

#include <future>
#include <string>
#include <vector>

namespace pennwick {
namespace {

using testing::waitUntil;

class AsyncTaskTest : public ::testing::Test {
protected:
    void SetUp() override { testing::application(); }
};

TEST_F(AsyncTaskTest, BodyStartsAfterTheCallerHasTheHandle)
{
    // start() only schedules the body, so "handle" is recorded first and the task stays unfinished
    // until events are pumped.
    std::vector<std::string> steps;
    auto task = AsyncTask::start([&](CancelToken) -> QCoro::Task<void> {
        steps.push_back("body");
        co_return;
    });
    steps.push_back("handle");
    EXPECT_FALSE(task->isFinished());
    ASSERT_TRUE(waitUntil([&] { return task->isFinished(); }));
    EXPECT_EQ(steps, (std::vector<std::string>{"handle", "body"}));
}

TEST_F(AsyncTaskTest, AwaitingTheEndResumesAfterTheBodyOnTheAwaitingThread)
{
    auto folder = SerialExecutor::make(QStringLiteral("folder"));
    std::vector<std::string> steps;
    auto write = AsyncTask::start([&](CancelToken) -> QCoro::Task<void> {
        steps.push_back("write starts");
        const int result = co_await runOn(*folder, [] { return 42; });
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        steps.push_back("write ends with " + std::to_string(result));
    });
    auto waiter = AsyncTask::start([&](CancelToken) -> QCoro::Task<void> {
        // Suspends while write still waits for the folder's job, which puts both of write's steps
        // before this task's first.
        co_await write->ended();
        steps.push_back("waiter sees the end");
        co_await write->ended();  // an ended task is awaited at once
        steps.push_back("again");
    });
    bool notified = false;
    write->whenEnded([&] { notified = true; });
    ASSERT_TRUE(waitUntil([&] { return waiter->isFinished() && notified; }));
    EXPECT_EQ(steps, (std::vector<std::string>{"write starts", "write ends with 42", "waiter sees the end", "again"}));
}

TEST_F(AsyncTaskTest, CancellingSetsTheTokenAndTheEndStillArrives)
{
    auto folder = SerialExecutor::make(QStringLiteral("folder"));
    bool sawCancel = false;
    auto write = AsyncTask::start([&](CancelToken token) -> QCoro::Task<void> {
        // The folder's job looks at the token at its own check points.
        sawCancel = co_await runOn(*folder, [&token] {
            // The reference stays valid because the coroutine frame holding the token is suspended
            // until this job returns. The loop has no other way out, so a true result proves that
            // the cancellation reached the folder's thread.
            while (!token.isCancelled())
                QThread::msleep(1);
            return true;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return true; }));
    write->cancel();
    EXPECT_TRUE(write->isCancelled());
    ASSERT_TRUE(waitUntil([&] { return write->isFinished(); }));
    EXPECT_TRUE(sawCancel);
}

// Each queued task waits for the one queued before it; while it waits, cancelling it
// cancels that one too. The first holds on until a gate opens.
struct Queue {
    std::shared_ptr<SerialExecutor> folder = SerialExecutor::make(QStringLiteral("folder"));
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::vector<int> order;
    std::vector<std::shared_ptr<AsyncTask>> tasks;

    Queue()
    {
        for (int i = 0; i < 3; ++i) {
            // Null for the first task, which then takes the gate branch. The others capture it by
            // value and so keep their predecessor alive while they await its end.
            std::shared_ptr<AsyncTask> previous = tasks.empty() ? nullptr : tasks.back();
            tasks.push_back(AsyncTask::start([this, i, previous](CancelToken token) -> QCoro::Task<void> {
                if (previous) {
                    // The registration lives to the end of this block, so the link backward lasts
                    // exactly as long as the wait.
                    auto passOn = token.onCancel([previous] { previous->cancel(); });
                    co_await previous->ended();
                } else {
                    co_await runOn(*folder, [this] { opened.wait(); });
                }
                // Task 0 records itself even when cancelled; a cancelled 1 or 2 still finishes but
                // leaves no number.
                if (i == 0 || !token.isCancelled())
                    order.push_back(i);
            }));
        }
        // Without this the handlers would not be registered yet, and a cancel right after
        // construction would reach the last task alone.
        QCoreApplication::processEvents();  // every body is now waiting
    }
};

TEST_F(AsyncTaskTest, QueuedTasksRunOneAfterAnother)
{
    Queue queue;
    queue.gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return queue.tasks.back()->isFinished(); }));
    EXPECT_EQ(queue.order, (std::vector<int>{0, 1, 2}));
}

TEST_F(AsyncTaskTest, CancellingTheLastQueuedTaskCancelsEveryOneBeforeIt)
{
    Queue queue;
    // The handlers run inside cancel(), from 2 to 1 to 0, so the flags can be checked while the
    // gate is still shut.
    queue.tasks.back()->cancel();
    for (const auto& t : queue.tasks)
        EXPECT_TRUE(t->isCancelled());
    queue.gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return queue.tasks.back()->isFinished(); }));
    EXPECT_EQ(queue.order, (std::vector<int>{0}));
}

TEST_F(AsyncTaskTest, ACancellationHandlerCoversItsWaitOnly)
{
    Queue queue;
    queue.gate.set_value();
    ASSERT_TRUE(waitUntil([&] { return queue.tasks.back()->isFinished(); }));
    // Task 2 has left its wait and dropped the handler, so this cancel stops at task 2.
    queue.tasks[2]->cancel();
    EXPECT_FALSE(queue.tasks[1]->isCancelled());
}

}  // namespace
}  // namespace pennwick
