#include "app/folder-search/ReadingSearch.h"

#include "core/note-session/NoteText.h"
#include "platform/execution/Executor.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace pennwick {

namespace {

bool noteMatches(const RootedFolder& root, const SearchQuery& query, const NotePath& note)
{
    QStringList components = note.folder.components;
    components << note.filename;
    // The read refuses links, pipes and devices without waiting, and anything above
    // the size limit before a byte is read.
    const auto contents = root.read(RootedPath(std::move(components)), NoteText::maximumSize);
    if (!contents)
        return false;
    const auto text = NoteText::decode(contents->bytes);
    if (!text)
        return false;
    return query.matches(note.title(), *text);
}

// Shared by the caller and the pool's workers; a worker that starts late, after the
// caller has returned, finds nothing left to claim.
struct Reading {
    std::shared_ptr<const RootedFolder> root;
    SearchQuery query;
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
                std::lock_guard lock(mutex);
                if (next >= notes.size() || cancel.isCancelled())
                    return;
                index = next++;
                ++inFlight;
            }
            const bool matches = noteMatches(*root, query, notes[index]);
            {
                std::lock_guard lock(mutex);
                if (matches)
                    found.insert(notes[index]);
                --inFlight;
            }
            idle.notify_all();
        }
    }
};

}  // namespace

std::unordered_set<NotePath> searchByReading(const std::shared_ptr<const RootedFolder>& root,
                                             const SearchQuery& query, const std::unordered_set<NotePath>& notes,
                                             const CancelToken& cancel)
{
    auto reading = std::make_shared<Reading>();
    reading->root = root;
    reading->query = query;
    reading->notes.assign(notes.begin(), notes.end());
    reading->cancel = cancel;

    // The caller reads too, so the search goes on even when the pool is busy elsewhere.
    const int helpers = std::min<qsizetype>(QThreadPool::globalInstance()->maxThreadCount(),
                                            qsizetype(reading->notes.size())) - 1;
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
