#include "platform/folder-watcher/WatchCore.h"

#include "core/text/Utf8.h"
#include "platform/app-log/AppLog.h"
#include "platform/folder-watcher/WatchPaths.h"

#include <QFile>

#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pennwick {

namespace {

using namespace watchPaths;

constexpr std::uint32_t watchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE
                                    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR
                                    | IN_EXCL_UNLINK;

}  // namespace

WatchCore::WatchCore(QByteArray root, WatcherOptions options, StreamContinuation<FolderWatcher::Batch> out)
    : root_(std::move(root)), options_(std::move(options)), out_(std::move(out)), poll_(root_, options_.pollRound)
{
}

WatchCore::~WatchCore()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool WatchCore::begin()
{
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return false;
    if (!watchOne({}, false))
        return false;
    rootAccessChanged();
    watchParent();
    if (!options_.walkBeside) {
        // The first walk covers the whole tree before anything reads it: worth a few threads.
        watchTree({}, false, true, std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4));
        WatcherThread::add(shared_from_this());
        return true;
    }
    // Beside a reading that watches each folder before it lists it the walk is out of the
    // way: one thread, left to the folders the reading never lists.
    walked_ = false;
    watchedEarly_.insert(QByteArray());
    WatcherThread::reserve();
    std::thread([self = shared_from_this()] {
        ::pthread_setname_np(::pthread_self(), "folder-walk");
        self->watchTree({}, false, true);
        {
            const std::lock_guard guard(self->treeLock_);
            self->walked_ = true;
            self->watchedEarly_.clear();
        }
        // The shared thread takes commands in order: a stop that came before this add
        // removed nothing, and is repeated.
        WatcherThread::addReserved(self);
        if (self->isStopped())
            WatcherThread::remove(self);
    }).detach();
    return true;
}

void WatchCore::watchAhead(const QByteArray& relative)
{
    QByteArray parent;
    for (const QByteArray& name : relative.split('/')) {
        if (!isWatchable(parent, name))
            return;
        parent = joined(parent, name);
    }
    const std::lock_guard guard(treeLock_);
    if (!walked_ && !isStopped())
        watchOnce(relative, false);
}

// The folder's own removal reaches its watch only once nothing holds it open any more,
// and the project holds it open; its parent tells at once.
void WatchCore::watchParent()
{
    const qsizetype slash = root_.lastIndexOf('/');
    if (slash <= 0 || slash + 1 >= root_.size())
        return;
    rootName_ = root_.mid(slash + 1);
    parentWatch_ = ::inotify_add_watch(fd_, root_.left(slash).constData(),
                                       IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_ONLYDIR);
}

bool WatchCore::rootAccessChanged()
{
    struct stat s {};
    std::optional<std::array<unsigned, 3>> now;
    if (::stat(root_.constData(), &s) == 0)
        now = std::array<unsigned, 3>{unsigned(s.st_mode & 07777), unsigned(s.st_uid), unsigned(s.st_gid)};
    const bool changed = now != rootAccess_;
    rootAccess_ = now;
    return changed;
}

QByteArray WatchCore::absolute(const QByteArray& relative) const
{
    if (relative.isEmpty())
        return root_;
    return root_ == "/" ? "/" + relative : root_ + '/' + relative;
}

bool WatchCore::watchOne(const QByteArray& relative, bool report)
{
    int wd = -1;
    if (options_.watchLimit >= 0 && watchCount_ >= options_.watchLimit)
        errno = ENOSPC;
    else
        wd = ::inotify_add_watch(fd_, absolute(relative).constData(), watchMask);
    if (wd < 0) {
        if (errno == ENOSPC) {
            poll_.add(relative);
            if (!limitLogged_) {
                limitLogged_ = true;
                AppLog::app(AppLog::Level::error,
                            AppLog::format(u"folder watcher: no watches left, %{public}s is read instead of watched",
                                           {QFile::decodeName(absolute(relative))}));
                if (options_.onPolling)
                    options_.onPolling();
            }
            if (report)
                add(relative, FolderSignals{.isDirectory = true, .mustScanSubDirs = true});
        }
        return false;
    }
    if (relative.isEmpty())
        rootWatch_ = wd;
    if (folders_.insert_or_assign(wd, relative).second)
        ++watchCount_;
    return true;
}

bool WatchCore::watchOnce(const QByteArray& relative, bool report)
{
    if (walked_)
        return watchOne(relative, report);
    if (watchedEarly_.contains(relative))
        return true;
    if (!watchOne(relative, report))
        return false;
    watchedEarly_.insert(relative);
    return true;
}

// The plain folders in `folder` (hidden ones but the trash left out), by listing alone
// where the file system tells the kinds.
std::vector<QByteArray> WatchCore::subfolders(const QByteArray& folder) const
{
    std::vector<QByteArray> out;
    DIR* dir = ::opendir(absolute(folder).constData());
    if (!dir)
        return out;
    while (const dirent* entry = ::readdir(dir)) {
        // Only a folder's name is kept: a flat folder of notes costs the walk no copy of
        // each note's name while the reading lists the same folder.
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        const QByteArray name(entry->d_name);
        if (name == "." || name == ".." || !isWatchable(folder, name))
            continue;
        bool isDirectory = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat s {};
            isDirectory = ::fstatat(::dirfd(dir), entry->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(s.st_mode);
        }
        if (isDirectory)
            out.push_back(joined(folder, name));
    }
    ::closedir(dir);
    return out;
}

void WatchCore::watchTree(const QByteArray& relative, bool report, bool isWatched, int walkers)
{
    // Folders are listed by several walkers at once; watches and the map are added under
    // the walk's lock. A folder is watched before it is listed, so a subfolder made
    // meanwhile is either listed or reported.
    struct Walk {
        std::condition_variable changed;
        std::vector<std::pair<QByteArray, bool>> todo;
        int listing = 0;
    } walk;
    walk.todo.emplace_back(relative, isWatched);
    const auto run = [&] {
        std::unique_lock guard(treeLock_);
        for (;;) {
            walk.changed.wait(guard, [&] { return !walk.todo.empty() || walk.listing == 0; });
            // A watcher stopped during its first walk has nothing more to watch.
            if (walk.todo.empty() || isStopped()) {
                walk.todo.clear();
                walk.changed.notify_all();
                return;
            }
            const auto [folder, watched] = std::move(walk.todo.back());
            walk.todo.pop_back();
            if (!watched && !watchOnce(folder, report))
                continue;
            ++walk.listing;
            guard.unlock();
            std::vector<QByteArray> found = subfolders(folder);
            guard.lock();
            --walk.listing;
            for (QByteArray& child : found)
                walk.todo.emplace_back(std::move(child), false);
            walk.changed.notify_all();
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < walkers; ++i)
        helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers)
        helper.join();
}

void WatchCore::forgetTree(const QByteArray& relative, bool removeWatches)
{
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->first != rootWatch_ && isUnder(it->second, relative)) {
            if (removeWatches)
                ::inotify_rm_watch(fd_, it->first);
            it = folders_.erase(it);
            --watchCount_;
        } else {
            ++it;
        }
    }
}

void WatchCore::moveTree(const QByteArray& from, const QByteArray& to)
{
    for (auto& [wd, path] : folders_)
        if (wd != rootWatch_ && isUnder(path, from))
            path = to + path.mid(from.size());
}

void WatchCore::add(const QByteArray& relative, FolderSignals flags)
{
    std::optional<QString> path = utf8::decode(absolute(relative));
    if (!path)
        return;  // a name that is not text never reaches the project
    if (options_.onChange)
        options_.onChange(relative, flags);
    FolderEvent event{std::move(*path), flags};
    if (!pending_.empty() && pending_.back().flags == flags && pending_.back().path == event.path)
        return;  // one write() after another: the batch needs the change once
    if (pending_.empty())
        deadline_ = Clock::now() + options_.latency;
    pending_.push_back(std::move(event));
}

void WatchCore::handle(int wd, std::uint32_t mask, std::uint32_t cookie, const char* name)
{
    if (mask & IN_Q_OVERFLOW) {
        overflow();
        return;
    }
    if (wd == parentWatch_ && parentWatch_ >= 0) {
        if (mask & IN_IGNORED)
            parentWatch_ = -1;
        else if (name && rootName_ == name)
            add({}, FolderSignals{.rootChanged = true});
        return;
    }
    const auto found = folders_.find(wd);
    if (found == folders_.end())
        return;
    const QByteArray folder = found->second;
    if (wd == rootWatch_ && (mask & IN_ATTRIB) && (!name || !*name)) {
        // The project may have become unreadable, or readable again: the whole of it is
        // looked at anew. A mere change of its dates is not worth that.
        if (rootAccessChanged())
            add({}, FolderSignals{.rootChanged = true});
        return;
    }
    if (wd == rootWatch_ && (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))) {
        add({}, FolderSignals{.rootChanged = true});
        if (mask & IN_IGNORED) {
            folders_.erase(found);
            --watchCount_;
            rootWatch_ = -1;
        }
        return;
    }
    if (mask & IN_IGNORED) {
        folders_.erase(found);
        --watchCount_;
        return;
    }
    if (mask & IN_UNMOUNT) {
        add(folder, FolderSignals{.isDirectory = true, .mustScanSubDirs = true});
        return;
    }
    if ((mask & (IN_DELETE_SELF | IN_MOVE_SELF)) || !name || !*name)
        return;  // the folder's own removal or move is reported by its parent

    const QByteArray childName(name);
    const QByteArray child = joined(folder, childName);
    FolderSignals flags;
    flags.isDirectory = (mask & IN_ISDIR) != 0;
    if (!flags.isDirectory) {
        struct stat s {};
        flags.isSymlink = ::lstat(absolute(child).constData(), &s) == 0 && S_ISLNK(s.st_mode);
        flags.isFile = !flags.isSymlink;
    }
    flags.isCreated = (mask & IN_CREATE) != 0;
    flags.isRemoved = (mask & IN_DELETE) != 0;
    flags.isRenamed = (mask & (IN_MOVED_FROM | IN_MOVED_TO)) != 0;
    add(child, flags);

    if (!flags.isDirectory)
        return;
    const bool watchable = isWatchable(folder, childName);
    if (mask & IN_CREATE) {
        if (watchable)
            watchTree(child, true, false);
    } else if (mask & IN_MOVED_FROM) {
        movedAway_[cookie] = child;
    } else if (mask & IN_MOVED_TO) {
        const auto from = movedAway_.find(cookie);
        bool moved = false;
        if (from != movedAway_.end()) {
            const QByteArray old = from->second;
            movedAway_.erase(from);
            const bool wasWatched = std::any_of(folders_.begin(), folders_.end(),
                                                [&](const auto& f) { return f.first != rootWatch_ && f.second == old; });
            if (wasWatched && watchable) {
                moveTree(old, child);
                moved = true;
            } else {
                forgetTree(old, true);
            }
        }
        if (!moved && watchable)
            watchTree(child, true, false);
    }
}

void WatchCore::drain()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            handle(event->wd, event->mask, event->cookie, event->len ? event->name : nullptr);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void WatchCore::overflow()
{
    poll_.clear();
    // Watches may have been missed meanwhile: set them all again.
    for (const auto& [wd, path] : folders_)
        ::inotify_rm_watch(fd_, wd);
    folders_.clear();
    movedAway_.clear();
    watchCount_ = 0;
    rootWatch_ = -1;
    if (parentWatch_ >= 0)
        ::inotify_rm_watch(fd_, parentWatch_);
    parentWatch_ = -1;
    if (watchOne({}, false)) {
        watchParent();
        watchTree({}, true, true);
    }
    // Told once every watch is set again: a reading after this misses nothing.
    add({}, FolderSignals{.kernelDropped = true});
}

void WatchCore::pollIfDue(Clock::time_point now)
{
    // Watches freed since (a watched folder deleted, another program that watched ended)
    // are taken back once a round rather than leaving the folders on the timer for good.
    if (poll_.beginsRound(now))
        regainWatches();
    for (const QByteArray& folder : poll_.look(now))
        add(folder, FolderSignals{.isDirectory = true, .mustScanSubDirs = true});
}

void WatchCore::regainWatches()
{
    for (const QByteArray& top : poll_.tops()) {
        if (options_.watchLimit >= 0 && watchCount_ >= options_.watchLimit)
            return;
        // Still without a watch, the folder goes back on the timer; gone, its parent's
        // watch or look tells.
        poll_.remove(top);
        const int before = watchCount_;
        watchTree(top, false, false);
        // What changed between the last look and the new watch is read anew.
        if (watchCount_ > before)
            add(top, FolderSignals{.isDirectory = true, .mustScanSubDirs = true});
    }
}

void WatchCore::flushIfDue(Clock::time_point now)
{
    if (deadline_ && now >= *deadline_)
        flush();
}

void WatchCore::flush()
{
    // A folder moved away with no arrival in the same moment left the tree: its watches
    // would go on reporting under its old path.
    for (const auto& [cookie, path] : movedAway_)
        forgetTree(path, true);
    movedAway_.clear();
    deadline_.reset();
    if (pending_.empty() || isStopped())
        return;
    out_.yield(std::exchange(pending_, {}));
}

void WatchCore::stop()
{
    if (stopped_.exchange(true, std::memory_order_acq_rel))
        return;
    out_.finish();
    WatcherThread::remove(shared_from_this());
}

}  // namespace pennwick
