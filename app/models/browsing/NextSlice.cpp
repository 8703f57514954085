#include "app/models/browsing/NextSlice.h"

#include <algorithm>

namespace pennwick {

namespace {

// About a screenful of rows: the first notes of a project are applied on their own.
constexpr std::size_t firstRows = 64;

// How many of the first events in the queue hold at least `notes` notes between them
// (all of them when they hold fewer), at least one.
std::size_t eventsHolding(const std::deque<LibraryEvent>& queue, std::size_t notes)
{
    std::size_t held = 0;
    std::size_t events = 0;
    for (const LibraryEvent& event : queue) {
        ++events;
        // A listing with its notes apart puts none of them: they follow it, each read in.
        if (event.kind() == LibraryEvent::Kind::folderRead && !event.notesApart())
            held += event.contents().notes.size();
        else if (event.kind() == LibraryEvent::Kind::noteRead)
            ++held;
        if (held >= notes)
            break;
    }
    return std::max<std::size_t>(events, 1);
}

}  // namespace

std::size_t nextSliceEvents(const std::deque<LibraryEvent>& waiting, std::size_t sized, bool first)
{
    // While the library holds no note, the first ones go to the window on their own, a
    // screenful of rows, so that the list shows notes as soon as they are read rather than
    // after the whole of what came with them.
    if (first)
        return std::min(sized, eventsHolding(waiting, firstRows));
    // A rest of at most half a slice comes with this one: a turn of its own would cost the
    // window another paint of every view showing the notes, and the list another pass over
    // them all, which took longer than the few events left.
    if ((waiting.size() - sized) * 2 <= sized)
        return waiting.size();
    return sized;
}

}  // namespace pennwick
