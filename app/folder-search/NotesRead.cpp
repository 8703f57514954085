#include "app/folder-search/NotesRead.h"

#include "core/note-session/NoteText.h"
#include "platform/execution/Executor.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace pennwick {

namespace {

// Shared by the caller and the pool's workers. A worker that starts late, after the
// caller has returned, finds nothing left to claim and touches nothing else.
struct Reading {
    const RootedFolder* root = nullptr;
    const NoteBytesTest* test = nullptr;
    std::vector<NotePath> notes;
    CancelToken cancel;

    std::mutex mutex;
    std::condition_variable idle;
    std::size_t next = 0;
    int inFlight = 0;
    std::unordered_set<NotePath> found;

    void work()
    {
        for (;;) {
            std::size_t index;
            {
                const std::lock_guard lock(mutex);
                if (next >= notes.size() || cancel.isCancelled())
                    return;
                index = next++;
                ++inFlight;
            }
            const NotePath& note = notes[index];
            QStringList components = note.folder.components;
            components << note.filename;
            // The read refuses links, pipes and devices without waiting, and anything above
            // the size limit before a byte is read.
            const auto contents = root->read(RootedPath(std::move(components)), NoteText::maximumSize);
            const bool passes = contents && (*test)(note, contents->bytes);
            {
                const std::lock_guard lock(mutex);
                if (passes)
                    found.insert(note);
                --inFlight;
            }
            idle.notify_all();
        }
    }
};

}  // namespace

std::unordered_set<NotePath> notesPassing(const RootedFolder& root, std::vector<NotePath> notes,
                                          const CancelToken& cancel, const NoteBytesTest& test)
{
    auto reading = std::make_shared<Reading>();
    reading->root = &root;
    reading->test = &test;
    reading->notes = std::move(notes);
    reading->cancel = cancel;

    // The caller reads too, so the reading goes on even when the pool is busy elsewhere.
    const int helpers = int(std::min<qsizetype>(QThreadPool::globalInstance()->maxThreadCount(),
                                                qsizetype(reading->notes.size()))) - 1;
    for (int i = 0; i < helpers; ++i)
        concurrentExecutor().post([reading] { reading->work(); });
    reading->work();

    // Nothing can be claimed any more (all claimed, or cancelled for good): wait for the
    // reads still running.
    std::unique_lock lock(reading->mutex);
    reading->idle.wait(lock, [&] { return reading->inFlight == 0; });
    return std::move(reading->found);
}

}  // namespace pennwick
