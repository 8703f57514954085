/*
 * Runs every watcher from one epoll loop. Callers on other threads queue a command or a catch-up
 * under a mutex and write to an eventfd, which wakes the loop. Each turn takes the queued commands
 * first, then drains the watchers whose inotify descriptors are ready, then lets every watcher do
 * its timed looks and hand over a batch that is due. The map of watchers is touched by the loop's
 * thread alone and so needs no lock.
 */
#include "platform/folder-watcher/WatchCore.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pennwick {

namespace {

// The one thread that reads every watcher's events and hands their batches over, made on
// first use and kept for the life of the program.
class Thread {
public:
    enum class Command { add, addReserved, remove, overflow };

    Thread()
    {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
        // Started last: the loop uses both descriptors from its first turn.
        std::thread([this] { run(); }).detach();
    }

    void post(Command command, std::shared_ptr<WatchCore> core)
    {
        // Counted on the caller's thread, so running() includes the watcher before the loop has
        // taken the command. For addReserved, reserve() has counted already.
        if (command == Command::add)
            running_.fetch_add(1, std::memory_order_acq_rel);
        {
            const std::lock_guard lock(mutex_);
            commands_.emplace_back(command, std::move(core));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }

    bool catchUp(const std::shared_ptr<WatchCore>& core)
    {
        // Shared with the queue entry, so an answer that comes after the caller gave up still has
        // a promise to go to.
        auto answer = std::make_shared<std::promise<bool>>();
        std::future<bool> answered = answer->get_future();
        {
            const std::lock_guard lock(mutex_);
            catchUps_.emplace_back(core, std::move(answer));
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
        // The thread only reads and batches, so it answers at once; a thread held up this
        // long leaves the caller to look for itself.
        if (answered.wait_for(std::chrono::seconds(2)) != std::future_status::ready)
            return false;
        return answered.get();
    }

    int running() const { return running_.load(std::memory_order_acquire); }
    void reserve() { running_.fetch_add(1, std::memory_order_acq_rel); }

private:
    void run()
    {
        ::pthread_setname_np(::pthread_self(), "folder-watcher");
        std::vector<epoll_event> ready(64);
        for (;;) {
            const int count = ::epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), timeout());
            // Before the ready descriptors are served, so a watcher removed in this turn is no
            // longer found below and isn't drained.
            takeCommands();
            for (int i = 0; i < count; ++i) {
                if (ready[i].data.fd == wake_)
                    continue;
                const auto found = cores_.find(ready[i].data.fd);
                if (found != cores_.end())
                    found->second->drain();
            }
            const auto now = WatchCore::Clock::now();
            // Every watcher, not just the ready ones, since a deadline passes without an event. A
            // stop called from onChange merely queues a remove, so the map doesn't change during
            // the loop.
            for (const auto& [fd, core] : cores_) {
                core->pollIfDue(now);
                core->flushIfDue(now);
            }
        }
    }

    int timeout() const
    {
        std::optional<WatchCore::Clock::time_point> soonest;
        for (const auto& [fd, core] : cores_)
            for (const auto due : {core->deadline(), core->pollDue()})
                if (due && (!soonest || *due < *soonest))
                    soonest = due;
        if (!soonest)
            return -1;
        // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would give 0 and spin
        // until the deadline. A deadline already past gives a negative wait, raised to 0.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*soonest - WatchCore::Clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
    }

    void takeCommands()
    {
        std::uint64_t ignored = 0;
        // Resets the eventfd before the queues are taken. A post that lands in between leaves it
        // readable and wakes the loop again; in the opposite order that wake could be swallowed
        // with its command still queued.
        [[maybe_unused]] const ssize_t read = ::read(wake_, &ignored, sizeof ignored);
        std::vector<std::pair<Command, std::shared_ptr<WatchCore>>> commands;
        std::vector<std::pair<std::shared_ptr<WatchCore>, std::shared_ptr<std::promise<bool>>>> catchUps;
        {
            const std::lock_guard lock(mutex_);
            // Swapped out so the commands run without the lock: draining can reach onChange, and a
            // stop from there posts a command, which takes this mutex.
            commands.swap(commands_);
            catchUps.swap(catchUps_);
        }
        for (auto& [command, core] : commands) {
            switch (command) {
            case Command::add:
            case Command::addReserved: {
                epoll_event event{};
                event.events = EPOLLIN;
                event.data.fd = core->fd();
                ::epoll_ctl(epoll_, EPOLL_CTL_ADD, core->fd(), &event);
                cores_.emplace(core->fd(), core);
                // Changes made before it was added wait in its queue.
                core->drain();
                break;
            }
            case Command::remove:
                // A repeated remove, or one that precedes the add, erases nothing and so leaves
                // the count alone.
                if (cores_.erase(core->fd()) > 0) {
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, core->fd(), nullptr);
                    running_.fetch_sub(1, std::memory_order_acq_rel);
                }
                break;
            case Command::overflow:
                // Before its add, a watcher's folders may still be in use by its walk, so an
                // overflow for it is dropped.
                if (cores_.contains(core->fd()))
                    core->overflow();
                break;
            }
        }
        // After the commands, so a watcher added in the same turn has its queue read too.
        for (auto& [core, answer] : catchUps) {
            const auto found = cores_.find(core->fd());
            const bool running = found != cores_.end() && found->second == core && !core->isStopped();
            if (running)
                core->drain();
            // Set after the drain, so the caller resumes once onChange has been told. A watcher
            // not in the map gets false at once instead of waiting out the limit.
            answer->set_value(running);
        }
    }

    int epoll_ = -1;
    int wake_ = -1;
    std::mutex mutex_;
    std::vector<std::pair<Command, std::shared_ptr<WatchCore>>> commands_;
    std::vector<std::pair<std::shared_ptr<WatchCore>, std::shared_ptr<std::promise<bool>>>> catchUps_;
    std::unordered_map<int, std::shared_ptr<WatchCore>> cores_;  // the thread's own
    std::atomic<int> running_{0};
};

// Never deleted, because the detached thread goes on using the object until the process ends.
Thread& shared()
{
    static Thread* thread = new Thread;
    return *thread;
}

}  // namespace

void WatcherThread::add(std::shared_ptr<WatchCore> core) { shared().post(Thread::Command::add, std::move(core)); }
void WatcherThread::reserve() { shared().reserve(); }
void WatcherThread::addReserved(std::shared_ptr<WatchCore> core)
{
    shared().post(Thread::Command::addReserved, std::move(core));
}
void WatcherThread::remove(std::shared_ptr<WatchCore> core) { shared().post(Thread::Command::remove, std::move(core)); }
void WatcherThread::overflow(std::shared_ptr<WatchCore> core) { shared().post(Thread::Command::overflow, std::move(core)); }
bool WatcherThread::catchUp(const std::shared_ptr<WatchCore>& core) { return shared().catchUp(core); }
int WatcherThread::running() { return shared().running(); }

}  // namespace pennwick
