#pragma once

#include "core/project-model/FolderEvent.h"
#include "platform/execution/EventStream.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

struct WatcherOptions {
    // How long the first change of a batch waits for the ones that follow it.
    std::chrono::milliseconds latency{100};
    // For tests: the number of folders that may be watched before adding a watch fails
    // as it does when the system's limit is reached; negative for the system's own limit.
    int watchLimit = -1;
    // Whether the folders below the top are watched beside the caller instead of before
    // start returns: the caller, who reads the tree meanwhile, has each folder watched
    // through watchBeforeReading before it lists it, so nothing that changes after its
    // listing is missed, and a walk of the watcher's own covers the rest.
    bool walkBeside = false;
    // How often the folders that no watch could be set for are looked at, a share of them
    // at a time: a change there reaches the stream within this, the latency and the
    // reading it causes (FolderWatcher::pollingBound in all).
    std::chrono::milliseconds pollRound{8000};
    // Called once, on the thread that set the watch, when the first folder is found that
    // no watch can be set for, and so is looked at every `pollRound` from then on.
    std::function<void()> onPolling = nullptr;
    // Called on the watcher's own thread with each change as soon as the kernel tells it,
    // before the change waits out the latency in a batch: its path below the top ("" for
    // the top) and what happened. After an overflow it comes with kernelDropped once the
    // watches are all set again.
    std::function<void(const QByteArray& relative, const FolderSignals& flags)> onChange = nullptr;
};

class WatchCore;

// Watches a folder and every folder below it for changes and hands them over in
// batches, as FolderEvent values with absolute paths under the watched folder.
//
// Every watcher has its own inotify instance, and all of them deliver on one shared
// thread made on first use, which only builds each batch and yields it: it never waits
// for the consumer. Folders whose names begin with "." are not watched, but for ".trash"
// at the top. A folder moved out of the tree stops reporting; one created or moved in
// is watched at once, before its event is delivered, so the reading that the event
// causes misses nothing that changes afterwards. When the system has no watch left for a
// folder, that folder and everything below it is looked at on a timer instead, and a
// change there arrives as a folder to read anew.
class FolderWatcher {
public:
    using Batch = std::vector<FolderEvent>;

    // With the default options, the longest a change in a folder looked at on a timer
    // takes to be seen.
    static constexpr std::chrono::seconds pollingBound{10};

    struct Started {
        // Ending the stream (cancelling or dropping it) stops the watcher; a watcher that
        // could not be set up gives a stream that is already finished.
        EventStream<Batch> changes;
        std::shared_ptr<FolderWatcher> watcher;
    };

    // Sets the watches on the calling thread, so that every change from the moment this
    // returns is reported (below the top, with `walkBeside`, from the moment each folder
    // is watched). `root` is the folder's canonical absolute path.
    static Started start(const QString& root, WatcherOptions options = {});

    // With `walkBeside`, while the walk goes on: watches the folder at `relative` (its
    // names below the top, joined by "/") before it returns, unless the walk did already
    // or the folder is one that is never watched. Afterwards it does nothing: every
    // folder is watched by then. Any thread.
    void watchBeforeReading(const QString& relative);

    // Stops watching and finishes the stream after the batches already yielded. Any
    // thread; a second call does nothing.
    void stop();

    // Waits until every change the kernel holds for this watcher has been taken, and so
    // told to onChange: every change made before the call. Gives the folders looked at on a
    // timer instead (below the top, joined by "/"), whose changes it cannot tell at once;
    // none when it cannot vouch for the tree: stopped, or its first walk not yet done.
    // Any thread but the watchers' own.
    std::optional<std::vector<QByteArray>> catchUp();

    // Whether it still watches: not stopped.
    bool isRunning() const;

    // For tests: behaves as if the kernel's event queue had overflowed.
    void simulateOverflow();

    // How many watchers are running in the process: started and not yet torn down.
    static int runningCount();

    explicit FolderWatcher(std::shared_ptr<WatchCore> core) : core_(std::move(core)) {}
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

private:
    std::shared_ptr<WatchCore> core_;
};

}  // namespace pennwick
