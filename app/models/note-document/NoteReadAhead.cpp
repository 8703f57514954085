/*
 * Loads one note file on a detached thread and keeps the result in a single process-wide slot
 * until somebody claims it. The worker and the claimants share a Reading: the worker fills it
 * under its mutex and sets `ended`, and the others sleep on its condition variable until then.
 * pendingMutex guards only which Reading sits in the slot, so it is not held during a load or a
 * wait. take() and discard() empty the slot before they wait; wait() leaves it filled, so a later
 * take() still gets the note.
 */
#include "app/models/note-document/NoteReadAhead.h"

#include "app/models/note-document/NoteDisk.h"
#include "app/models/note-document/NoteLocation.h"
#include "core/project-model/Paths.h"

#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace pennwick {

namespace {

struct Reading {
    std::mutex mutex;
    std::condition_variable done;
    // Set on success and failure alike, or those waiting would sleep forever.
    bool ended = false;
    std::optional<NoteLocation> location;
    std::optional<NoteDocument::Loaded> loaded;
};

std::mutex pendingMutex;
std::shared_ptr<Reading> pending;

void read(const std::shared_ptr<Reading>& reading, const QString& absolutePath, QThread* target)
{
    const QFileInfo file(absolutePath);
    auto location = NoteLocation::forFile(QUrl::fromLocalFile(file.absoluteFilePath()),
                                          NotePath(FolderPath::root(), file.fileName()));
    std::optional<NoteDocument::Loaded> loaded;
    if (location) {
        if (auto built = NoteDocument::load(*location, target))
            loaded = std::move(*built);
    }
    // The load ran unlocked; only its results are handed over under the mutex. `location` is moved
    // out this late because the load still needed it.
    std::lock_guard lock(reading->mutex);
    if (location)
        reading->location = std::move(*location);
    reading->loaded = std::move(loaded);
    reading->ended = true;
    reading->done.notify_all();
}

// A note nobody took goes where its text document lives, with the events it may have left.
void letGo(std::optional<NoteDocument::Loaded>& loaded)
{
    // Released first, so that the reset below does not delete it on this thread.
    if (loaded && loaded->text)
        loaded->text.release()->deleteLater();
    loaded.reset();
}

}  // namespace

void NoteReadAhead::start(const QString& absolutePath)
{
    auto reading = std::make_shared<Reading>();
    {
        std::lock_guard lock(pendingMutex);
        // The worker holds its own share of the Reading, so replacing one here does not pull it
        // from under a running load.
        pending = reading;
    }
    // Made here, so that it runs at this thread's priority, and so does the thread it makes
    // to read the lines' roles beside the text document.
    std::thread([reading, absolutePath, target = QThread::currentThread()] {
        read(reading, absolutePath, target);
    }).detach();
}

std::optional<NoteDocument::Loaded> NoteReadAhead::take(const NoteLocation& location)
{
    std::shared_ptr<Reading> reading;
    {
        std::lock_guard lock(pendingMutex);
        // A second take() finds the slot empty and gets nothing, even for the same file.
        reading = std::exchange(pending, nullptr);
    }
    if (!reading)
        return std::nullopt;
    std::unique_lock lock(reading->mutex);
    reading->done.wait(lock, [&] { return reading->ended; });
    // The file may have changed since it was read: only the version still there is given.
    const bool same = reading->location && reading->location->absolutePath() == location.absolutePath();
    // The tests run in this order because `version` exists only once `loaded` is set.
    if (!reading->loaded || !same || !NoteDisk::look(location, reading->loaded->version).isKnownVersion) {
        letGo(reading->loaded);
        return std::nullopt;
    }
    return std::move(reading->loaded);
}

void NoteReadAhead::wait()
{
    std::shared_ptr<Reading> reading;
    {
        std::lock_guard lock(pendingMutex);
        reading = pending;
    }
    if (!reading)
        return;
    std::unique_lock lock(reading->mutex);
    reading->done.wait(lock, [&] { return reading->ended; });
}

void NoteReadAhead::discard()
{
    std::shared_ptr<Reading> reading;
    {
        std::lock_guard lock(pendingMutex);
        reading = std::exchange(pending, nullptr);
    }
    if (!reading)
        return;
    std::unique_lock lock(reading->mutex);
    reading->done.wait(lock, [&] { return reading->ended; });
    reading->loaded.reset();
}

}  // namespace pennwick
