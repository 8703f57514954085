#include "platform/folder-watcher/FolderPoll.h"

#include "platform/folder-watcher/WatchPaths.h"

#include <QHashFunctions>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace pennwick {

namespace {

using namespace watchPaths;

std::size_t mixed(std::size_t seed, std::size_t value) { return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2)); }

std::size_t printOf(const struct stat& s)
{
    std::size_t p = 0;
    for (const auto value : {std::size_t(s.st_ino), std::size_t(s.st_mode), std::size_t(s.st_size),
                             std::size_t(s.st_mtim.tv_sec), std::size_t(s.st_mtim.tv_nsec),
                             std::size_t(s.st_ctim.tv_sec), std::size_t(s.st_ctim.tv_nsec)})
        p = mixed(p, value);
    return p;
}

}  // namespace

FolderPoll::FolderPoll(QByteArray root, std::chrono::milliseconds round) : root_(std::move(root)), round_(round) {}

void FolderPoll::add(const QByteArray& relative)
{
    const std::lock_guard guard(topsLock_);
    if (std::find(tops_.begin(), tops_.end(), relative) != tops_.end())
        return;
    tops_.push_back(relative);
    topsChanged_ = true;
}

void FolderPoll::clear()
{
    const std::lock_guard guard(topsLock_);
    tops_.clear();
    topsChanged_ = true;
}

std::vector<QByteArray> FolderPoll::tops() const
{
    const std::lock_guard guard(topsLock_);
    return tops_;
}

void FolderPoll::remove(const QByteArray& relative)
{
    const std::lock_guard guard(topsLock_);
    if (std::erase(tops_, relative) > 0)
        topsChanged_ = true;
}

bool FolderPoll::beginsRound(Clock::time_point now) const
{
    const auto when = due();
    return ticksLeft_ == 0 && when && now >= *when;
}

std::optional<FolderPoll::Clock::time_point> FolderPoll::due() const
{
    if (next_)
        return next_;
    const std::lock_guard guard(topsLock_);
    // The first round begins as soon as there is something to look at.
    if (topsChanged_ && !tops_.empty())
        return Clock::time_point{};
    return std::nullopt;
}

void FolderPoll::startRound(Clock::time_point now)
{
    std::vector<QByteArray> tops;
    {
        const std::lock_guard guard(topsLock_);
        topsChanged_ = false;
        tops = tops_;
    }
    // A folder below another one is looked at with it.
    std::sort(tops.begin(), tops.end());
    queue_.clear();
    roundTops_.clear();
    for (const QByteArray& top : tops)
        if (std::none_of(tops.begin(), tops.end(), [&](const QByteArray& t) { return t != top && isUnder(top, t); })) {
            queue_.push_back(top);
            roundTops_.insert(top);
        }
    // Folders not seen in the round that ended are gone, or no longer below a top.
    std::erase_if(prints_, [&](const auto& p) { return !seen_.contains(p.first); });
    seen_.clear();
    lastRound_ = done_;
    done_ = 0;
    ticksLeft_ = ticksPerRound;
    roundStart_ = now;
}

std::vector<QByteArray> FolderPoll::look(Clock::time_point now)
{
    std::vector<QByteArray> changed;
    const auto when = due();
    if (!when || now < *when)
        return changed;
    if (ticksLeft_ == 0) {
        startRound(now);
        if (queue_.empty()) {
            prints_.clear();
            next_.reset();
            return changed;
        }
    }
    // An even share of what the last round found, or of what is known to be left, so
    // that the round ends in time even when the tree grew since; the last tick takes all.
    const bool last = ticksLeft_ == 1;
    const std::size_t left = std::max(queue_.size(), lastRound_ > done_ ? lastRound_ - done_ : std::size_t(0));
    std::size_t share = std::max<std::size_t>((left + ticksLeft_ - 1) / ticksLeft_, 1);
    while (!queue_.empty() && (last || share > 0)) {
        // The folder queued last first: the walk goes depth first, which keeps the queue short.
        const QByteArray folder = std::move(queue_.back());
        queue_.pop_back();
        if (!seen_.insert(folder).second)
            continue;
        --share;
        ++done_;
        const std::optional<std::size_t> printed = print(folder);
        if (!printed) {
            prints_.erase(folder);
            continue;
        }
        const auto [at, added] = prints_.try_emplace(folder, *printed);
        if (added ? roundTops_.contains(folder) : at->second != *printed) {
            at->second = *printed;
            changed.push_back(folder);
        }
    }
    // Done early, the round rests until its time is up.
    ticksLeft_ = queue_.empty() ? 0 : ticksLeft_ - 1;
    const int ticksDone = ticksPerRound - ticksLeft_;
    next_ = std::max(now, roundStart_ + round_ * ticksDone / ticksPerRound);
    return changed;
}

std::optional<std::size_t> FolderPoll::print(const QByteArray& relative)
{
    const QByteArray path = relative.isEmpty() ? root_ : joined(root_, relative);
    DIR* dir = ::opendir(path.constData());
    if (!dir)
        return std::nullopt;
    struct stat own {};
    std::size_t p = ::fstat(::dirfd(dir), &own) == 0 ? printOf(own) : 0;
    // Entries come in the order the file system keeps: their prints are summed, which
    // no order changes.
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat s {};
        if (::fstatat(::dirfd(dir), entry->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile: the folder's own dates tell
        if (!S_ISDIR(s.st_mode)) {
            entries += mixed(qHash(name), printOf(s));
            continue;
        }
        // A subfolder's dates change with what it holds, which its own look finds: here
        // only its name counts, and a change below is read from that subfolder down.
        entries += mixed(qHash(name), mixed(std::size_t(s.st_ino), std::size_t(s.st_mode)));
        if (isWatchable(relative, name))
            queue_.push_back(joined(relative, name));
    }
    ::closedir(dir);
    return mixed(p, entries);
}

}  // namespace pennwick
