#pragma once

#include "platform/execution/CancelToken.h"
#include "platform/execution/EventStream.h"
#include "platform/folder-watcher/FolderWatcher.h"

#include <memory>
#include <mutex>

namespace pennwick {

// What ties one listener's stream to its reading task and its watcher. The stream's end
// and the task's start may come in either order, from different threads: whichever
// comes second stops the watcher.
struct ListenerLink {
    CancelToken cancel;

    void end();
    void attach(std::shared_ptr<FolderWatcher> watcher, EventStream<FolderWatcher::Batch> changes);

private:
    std::mutex mutex_;
    bool ended_ = false;
    std::shared_ptr<FolderWatcher> watcher_;
    EventStream<FolderWatcher::Batch> changes_;
};

}  // namespace pennwick
