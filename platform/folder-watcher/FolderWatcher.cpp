/*
 * Sets up a stream and the WatchCore that writes to it, then passes later calls to that core or,
 * for an overflow or a catch-up, to the shared watcher thread.
 */
#include "platform/folder-watcher/FolderWatcher.h"

#include "platform/folder-watcher/WatchCore.h"

#include <QFile>

namespace pennwick {

FolderWatcher::Started FolderWatcher::start(const QString& root, WatcherOptions options)
{
    auto [changes, out] = EventStream<Batch>::make();
    auto core = std::make_shared<WatchCore>(QFile::encodeName(root), options, out);
    auto watcher = std::make_shared<FolderWatcher>(core);
    if (!core->begin()) {
        out.finish();
        return {std::move(changes), std::move(watcher)};
    }
    // Held weakly, so that a handler left with the stream doesn't keep the core and its inotify
    // descriptor alive.
    out.onTermination([weak = std::weak_ptr<WatchCore>(core)](StreamEnd) {
        if (const auto alive = weak.lock())
            alive->stop();
    });
    return {std::move(changes), std::move(watcher)};
}

void FolderWatcher::stop() { core_->stop(); }

void FolderWatcher::watchBeforeReading(const QString& relative) { core_->watchAhead(QFile::encodeName(relative)); }

void FolderWatcher::simulateOverflow()
{
    if (!core_->isStopped())
        WatcherThread::overflow(core_);
}

std::optional<std::vector<QByteArray>> FolderWatcher::catchUp()
{
    // A stop can come during the wait, hence the second look at the flag. The tops are read last,
    // to include folders the drain put on the timer.
    if (core_->isStopped() || !WatcherThread::catchUp(core_) || core_->isStopped())
        return std::nullopt;
    return core_->polledTops();
}

bool FolderWatcher::isRunning() const { return !core_->isStopped(); }

int FolderWatcher::runningCount() { return WatcherThread::running(); }

}  // namespace pennwick
