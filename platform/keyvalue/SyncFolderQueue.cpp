#include "platform/keyvalue/SyncFolderQueue.h"

namespace pennwick {

SyncFolderQueue::SyncFolderQueue() : worker_(SerialExecutor::make(QStringLiteral("sync folder"))) {}

SyncFolderQueue& SyncFolderQueue::shared()
{
    // Never destroyed: a thread held by a folder that stopped answering must not hold the
    // program's exit as well.
    static SyncFolderQueue* const queue = new SyncFolderQueue;
    return *queue;
}

}  // namespace pennwick
