#include "app/models/browsing/NextSlice.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

// A folder's listing with `notes` notes, read while the project opens.
LibraryEvent folderOf(int index, int notes)
{
    const FolderPath folder({QStringLiteral("Folder %1").arg(index)});
    std::vector<NoteEntry> entries;
    for (int n = 0; n < notes; ++n)
        entries.emplace_back(NotePath(folder, QStringLiteral("Note %1.md").arg(n)), Instant::fromSeconds(n),
                             std::nullopt, NotePreview::text({}), NoteColor::none);
    return LibraryEvent::folderRead(folder, FolderContents{{}, std::move(entries), {}});
}

// `folders` listings of ten notes each, then the end of the read.
std::deque<LibraryEvent> waitingOf(int folders)
{
    std::deque<LibraryEvent> waiting;
    for (int f = 0; f < folders; ++f)
        waiting.push_back(folderOf(f, 10));
    waiting.push_back(LibraryEvent::loaded());
    return waiting;
}

}  // namespace

// The first notes come on their own, about a screenful; later slices take their size, and
// a rest of at most half a slice comes with the slice before it rather than in a turn of
// its own.
TEST(NextSlice, TakesTheSizeOrTheWholeOfASmallRest)
{
    struct Case {
        const char* name;
        int folders;  // of ten notes, before the end of the read
        std::size_t sized;
        bool first;
        std::size_t taken;
    };
    const Case cases[] = {
        {"first notes, a screenful", 200, 201, true, 7},
        {"first notes, fewer than a screenful", 3, 4, true, 4},
        {"first notes within a smaller slice", 200, 3, true, 3},
        {"much left after the slice", 200, 100, false, 100},
        {"just over half a slice left", 195, 130, false, 130},
        {"half a slice left", 194, 130, false, 195},
        {"less than half a slice left", 180, 130, false, 181},
        {"a rest of one event", 10, 10, false, 11},
        {"the whole rest", 50, 51, false, 51},
        {"one event a slice, one left", 1, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nextSliceEvents(waitingOf(c.folders), c.sized, c.first), c.taken);
    }
}
