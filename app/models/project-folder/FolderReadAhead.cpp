#include "app/models/project-folder/FolderReadAhead.h"

#include "platform/execution/Executor.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace pennwick {

namespace {

// Listing a folder is mostly waiting on the kernel's file-system locks and the disk; a
// few readers beside the walk are as many as help.
int readersWanted() { return std::clamp(QThread::idealThreadCount() - 1, 1, 4); }

}  // namespace

struct FolderReadAhead::State {
    struct Slot {
        FolderPath folder;
        std::optional<FolderScan> listing;
    };

    Lister list;
    CancelToken cancel;
    std::mutex lock;
    std::condition_variable done;
    std::deque<Slot> folders;   // from the first not yet taken on
    std::size_t taken = 0;    // how many folders the walk has taken and dropped
    std::size_t started = 0;  // how many folders, counted from the very first, are read or being read
    int readers = 0;
    const int maxReaders = readersWanted();
    bool stopped = false;

    Slot& slot(std::size_t number) { return folders[number - taken]; }

    // On the pool: reads the next folder nobody has started, until none is left.
    static void read(const std::shared_ptr<State>& state)
    {
        std::unique_lock guard(state->lock);
        while (!state->stopped && !state->cancel.isCancelled()
               && state->started < state->taken + state->folders.size()) {
            const std::size_t number = state->started++;
            const FolderPath path = state->slot(number).folder;
            guard.unlock();
            FolderScan listing = state->list(path, {});
            guard.lock();
            if (state->stopped)
                break;
            state->slot(number).listing = std::move(listing);
            state->done.notify_all();
        }
        --state->readers;
        // The walk may wait on a folder no reader will finish now that this one stops.
        state->done.notify_all();
    }
};

FolderReadAhead::FolderReadAhead(std::shared_ptr<RootedFolder> folder, CancelToken cancel)
    : FolderReadAhead([folder = std::move(folder)](const FolderPath& path,
                                                   const FolderReader::NotesSoFar& soFar) {
          return FolderReader::list(*folder, path, soFar);
      }, std::move(cancel))
{
}

FolderReadAhead::FolderReadAhead(Lister list, CancelToken cancel) : state_(std::make_shared<State>())
{
    state_->list = std::move(list);
    state_->cancel = std::move(cancel);
}

FolderReadAhead::~FolderReadAhead()
{
    const std::lock_guard guard(state_->lock);
    state_->stopped = true;
    state_->folders.clear();
}

void FolderReadAhead::add(const FolderPath& folder)
{
    std::unique_lock guard(state_->lock);
    state_->folders.push_back({folder, std::nullopt});
    // The walk reads the next folder itself; readers are worth starting for those after it.
    const std::size_t waiting = state_->taken + state_->folders.size() - state_->started;
    if (waiting < 2 || state_->readers >= state_->maxReaders
        || static_cast<std::size_t>(state_->readers) >= waiting - 1)
        return;
    ++state_->readers;
    guard.unlock();
    concurrentExecutor().post([state = state_] { State::read(state); });
}

FolderScan FolderReadAhead::next(const FolderReader::NotesSoFar& soFar)
{
    std::unique_lock guard(state_->lock);
    State& s = *state_;
    const std::size_t number = s.taken;
    FolderScan listing;
    if (s.started == number) {
        // Not started by any reader: quicker to read it here than to wait for one.
        ++s.started;
        const FolderPath path = s.slot(number).folder;
        guard.unlock();
        listing = s.list(path, soFar);
        guard.lock();
    } else {
        // A reader has it: rather than sleep until that reader is done, the walk reads the
        // folders after it that nobody has started, which it would otherwise wait for next.
        while (!s.slot(number).listing && !s.cancel.isCancelled() && s.started < s.taken + s.folders.size()) {
            const std::size_t ahead = s.started++;
            const FolderPath path = s.slot(ahead).folder;
            guard.unlock();
            FolderScan read = s.list(path, {});
            guard.lock();
            s.slot(ahead).listing = std::move(read);
        }
        s.done.wait(guard, [&] { return s.slot(number).listing.has_value(); });
        listing = std::move(*s.slot(number).listing);
    }
    s.folders.pop_front();
    ++s.taken;
    return listing;
}

}  // namespace pennwick
