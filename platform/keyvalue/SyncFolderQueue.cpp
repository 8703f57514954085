#include "platform/keyvalue/SyncFolderQueue.h"

namespace pennwick {

SyncFolderQueue::SyncFolderQueue() : pool_(new QThreadPool)
{
    pool_->setMaxThreadCount(1);
}

SyncFolderQueue& SyncFolderQueue::shared()
{
    // Never destroyed: a thread held by a folder that stopped answering must not hold the
    // program's exit as well.
    static SyncFolderQueue* const queue = new SyncFolderQueue;
    return *queue;
}

void SyncFolderQueue::post(std::function<void()> work) { pool_->start(std::move(work)); }

}  // namespace pennwick
