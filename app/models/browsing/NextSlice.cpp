#include "app/models/browsing/NextSlice.h"

#include <algorithm>

namespace pennwick {

namespace {

// About a screenful of rows: the first notes of a project are applied on their own.
constexpr std::size_t firstRows = 64;

// What `each` counts of every event inside the event, batches opened at every depth.
template <typename Each>
std::size_t summed(const LibraryEvent& event, const Each& each)
{
    if (event.kind() != LibraryEvent::Kind::batch)
        return each(event);
    std::size_t sum = 0;
    for (const LibraryEvent& inner : event.events())
        sum += summed(inner, each);
    return sum;
}

// The notes the event puts: a listing with its notes apart puts none of them, as they
// follow it, each read in.
std::size_t notesPut(const LibraryEvent& event)
{
    return summed(event, [](const LibraryEvent& one) -> std::size_t {
        if (one.kind() == LibraryEvent::Kind::noteRead)
            return 1;
        if (one.kind() == LibraryEvent::Kind::folderRead && !one.notesApart())
            return one.contents().notes.size();
        return 0;
    });
}

// The subfolders the event's listings name: each new one is a folder, a row of the tree
// and a place in its parent's order, and a listing of an area of the project names
// dozens of them before any of their notes come.
std::size_t foldersNamed(const LibraryEvent& event)
{
    return summed(event, [](const LibraryEvent& one) -> std::size_t {
        return one.kind() == LibraryEvent::Kind::folderRead ? std::size_t(one.contents().folders.size()) : 0;
    });
}

}  // namespace

std::size_t sliceWork(const LibraryEvent& event) { return 1 + notesPut(event) + foldersNamed(event); }

std::size_t nextSliceEvents(const std::deque<LibraryEvent>& waiting, std::size_t sized, std::size_t waitingWork,
                            bool first)
{
    // While the library holds no note, the first ones go to the window on their own, a
    // screenful of rows, so that the list shows notes as soon as they are read rather than
    // after the whole of what came with them.
    std::size_t events = 0;
    std::size_t work = 0;
    std::size_t notes = 0;
    for (const LibraryEvent& event : waiting) {
        // An event that would take the slice past its size waits for the next, unless it
        // comes alone.
        const std::size_t its = sliceWork(event);
        if (events > 0 && work + its > sized)
            break;
        ++events;
        work += its;
        notes += first ? notesPut(event) : 0;
        if (work >= sized || (first && notes >= firstRows))
            break;
    }
    events = std::max<std::size_t>(events, 1);
    // A rest of at most half a slice comes with this one: a turn of its own would cost the
    // window another paint of every view showing the notes, and the list another pass over
    // them all, which took longer than the few events left.
    if (!first && (waitingWork - std::min(waitingWork, work)) * 2 <= sized)
        return waiting.size();
    return events;
}

}  // namespace pennwick
