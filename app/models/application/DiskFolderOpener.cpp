/*
 * Opens folders and makes bookmarks on the real file system, passing failures back as values.
 */
#include "app/models/application/DiskFolderOpener.h"

#include "platform/bookmark/FolderBookmark.h"
#include "platform/execution/RunOn.h"

namespace pennwick {

QCoro::Task<ProjectFolder::Opening> DiskFolderOpener::open(QString path)
{
    auto opened = co_await ProjectFolder::open(std::move(path), watching_);
    co_return opened;
}

QCoro::Task<ProjectFolder::BookmarkOpening> DiskFolderOpener::openBookmark(QByteArray bytes)
{
    auto opened = co_await ProjectFolder::openBookmark(std::move(bytes));
    co_return opened;
}

QCoro::Task<Expected<QByteArray, QString>> DiskFolderOpener::bookmark(std::shared_ptr<ProjectFolder> folder)
{
    const QString root = folder->root();
    // The coroutine is suspended until the bookmark is made, so the reference to root stays valid.
    auto made = co_await runOn(concurrentExecutor(), [&] { return FolderBookmark::make(root); });
    if (!made.hasValue()) {
        const PlatformError& error = made.error();
        // An error without a message is named by domain and code: "disk" and 5 give "disk 5".
        co_return Unexpected(error.message.isEmpty() ? error.domain + u' ' + QString::number(error.code) : error.message);
    }
    co_return *made;
}

}  // namespace pennwick
