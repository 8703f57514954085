/*
 * Passes the watcher from the thread that starts reading to the one that ends the stream, under
 * one mutex that guards the flag and both handles.
 */
#include "app/models/project-folder/ListenerLink.h"

namespace pennwick {

void ListenerLink::end()
{
    cancel.cancel();
    std::shared_ptr<FolderWatcher> watcher;
    EventStream<FolderWatcher::Batch> changes;
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        watcher = std::move(watcher_);
        changes = std::move(changes_);
    }
    // Null when the stream ended before attach() ran, or when end() runs twice.
    if (watcher)
        watcher->stop();
}

void ListenerLink::attach(std::shared_ptr<FolderWatcher> watcher, EventStream<FolderWatcher::Batch> changes)
{
    std::unique_lock lock(mutex_);
    if (!ended_) {
        watcher_ = std::move(watcher);
        changes_ = std::move(changes);
        return;
    }
    lock.unlock();
    watcher->stop();
}

}  // namespace pennwick
