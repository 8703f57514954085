#pragma once

#include "platform/folder-watcher/FolderPoll.h"
#include "platform/folder-watcher/FolderWatcher.h"

#include <QByteArray>
#include <QSet>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

// One watcher's inotify instance and its map of watched folders. Made and filled on
// the starting thread; from then on touched only by the shared watcher thread, but for
// stop() and the stopped flag.
class WatchCore : public std::enable_shared_from_this<WatchCore> {
public:
    using Clock = std::chrono::steady_clock;

    WatchCore(QByteArray root, WatcherOptions options, StreamContinuation<FolderWatcher::Batch> out);
    ~WatchCore();

    // Creates the instance and watches the top folder, then the whole tree, and hands
    // the watcher to the shared thread: before it returns, or with `walkBeside` on a
    // thread of its own. False when the top folder cannot be watched.
    bool begin();
    // Any thread: the folder watched before this returns while the walk beside goes on.
    void watchAhead(const QByteArray& relative);
    int fd() const { return fd_; }

    // On the watcher thread: reads what the kernel has, and delivers a batch that is due.
    void drain();
    void flushIfDue(Clock::time_point now);
    std::optional<Clock::time_point> deadline() const { return deadline_; }
    // The folders without a watch: when they are next looked at, and the look.
    std::optional<Clock::time_point> pollDue() const { return poll_.due(); }
    void pollIfDue(Clock::time_point now);
    void overflow();
    // Any thread: the folders looked at on the timer.
    std::vector<QByteArray> polledTops() const { return poll_.tops(); }

    // Any thread.
    void stop();
    bool isStopped() const { return stopped_.load(std::memory_order_acquire); }

private:
    // Watches the folder at `relative` ("" for the top) and every plain folder below it;
    // `report` asks for a re-scan event for a folder the system has no watch left for;
    // `walkers` threads list folders at once while the caller waits.
    void watchTree(const QByteArray& relative, bool report, bool isWatched, int walkers = 1);
    std::vector<QByteArray> subfolders(const QByteArray& folder) const;
    bool watchOne(const QByteArray& relative, bool report);
    // watchOne, once for each folder while the walk beside goes on; under treeLock_.
    bool watchOnce(const QByteArray& relative, bool report);
    void watchParent();
    // The folders looked at on the timer try for a watch again, and those that get one
    // leave the timer.
    void regainWatches();
    // Who may use the top folder (its mode and owners), as it was when last looked at;
    // true when that changed since.
    bool rootAccessChanged();
    void forgetTree(const QByteArray& relative, bool removeWatches);
    void moveTree(const QByteArray& from, const QByteArray& to);
    void handle(int wd, std::uint32_t mask, std::uint32_t cookie, const char* name);
    void add(const QByteArray& relative, FolderSignals flags);
    void flush();
    QByteArray absolute(const QByteArray& relative) const;

    QByteArray root_;
    WatcherOptions options_;
    StreamContinuation<FolderWatcher::Batch> out_;
    int fd_ = -1;
    int rootWatch_ = -1;
    int parentWatch_ = -1;
    QByteArray rootName_;
    std::optional<std::array<unsigned, 3>> rootAccess_;
    int watchCount_ = 0;
    bool limitLogged_ = false;
    FolderPoll poll_;
    std::unordered_map<int, QByteArray> folders_;  // watch descriptor to relative path
    std::unordered_map<std::uint32_t, QByteArray> movedAway_;  // folders moved from, by cookie
    FolderWatcher::Batch pending_;
    std::optional<Clock::time_point> deadline_;
    std::atomic<bool> stopped_{false};
    // The walk's lock: the map of watched folders and what watching changes are shared by
    // the walk's threads and, beside it, the caller that watches ahead of its reading.
    std::mutex treeLock_;
    bool walked_ = true;              // the walk is done, or was never beside
    QSet<QByteArray> watchedEarly_;   // watched during the walk beside, by it or the caller
};

// The one thread every watcher delivers on.
namespace WatcherThread {
void add(std::shared_ptr<WatchCore> core);
// Counts a watcher as running before it is added, while its first walk goes on; it is
// then added by addReserved, which counts it no second time.
void reserve();
void addReserved(std::shared_ptr<WatchCore> core);
void remove(std::shared_ptr<WatchCore> core);
void overflow(std::shared_ptr<WatchCore> core);
// Whether the watcher runs on the thread and has taken every change the kernel held for
// it when this was called; false after a while without an answer.
bool catchUp(const std::shared_ptr<WatchCore>& core);
int running();
}  // namespace WatcherThread

}  // namespace pennwick
