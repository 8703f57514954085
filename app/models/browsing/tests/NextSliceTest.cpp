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

// The first notes come on their own, about a screenful; later slices take their size in
// work (a listing of ten notes is eleven), and a rest of at most half a slice comes with
// the slice before it rather than in a turn of its own.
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
        {"first notes, a screenful", 200, 2201, true, 7},
        {"first notes, fewer than a screenful", 3, 34, true, 4},
        {"first notes within a smaller slice", 200, 33, true, 3},
        {"much left after the slice", 200, 1100, false, 100},
        {"just over half a slice left", 195, 1430, false, 130},
        {"half a slice left", 194, 1430, false, 195},
        {"less than half a slice left", 180, 1430, false, 181},
        {"a rest of one event", 10, 110, false, 11},
        {"the whole rest", 50, 551, false, 51},
        {"one event a slice, one left", 1, 1, false, 1},
        {"a listing larger than the slice comes alone", 3, 5, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::deque<LibraryEvent> waiting = waitingOf(c.folders);
        std::size_t work = 0;
        for (const LibraryEvent& event : waiting)
            work += sliceWork(event);
        EXPECT_EQ(nextSliceEvents(waiting, c.sized, work, c.first), c.taken);
    }
}

// A slice holds as much work as its size allows, however the events carry it: a note read
// on its own is an event and a note, a listing one event for all of its notes, and no
// slice goes past its size to take a listing along.
TEST(NextSlice, IsSizedInNotesNotInEvents)
{
    std::deque<LibraryEvent> waiting;
    const LibraryEvent listing = folderOf(0, 100);
    for (int n = 0; n < 50; ++n)
        waiting.push_back(LibraryEvent::noteRead(listing.contents().notes[std::size_t(n)]));
    waiting.push_back(folderOf(1, 100));
    for (int n = 50; n < 100; ++n)
        waiting.push_back(LibraryEvent::noteRead(listing.contents().notes[std::size_t(n)]));
    waiting.push_back(LibraryEvent::loaded());
    std::size_t work = 0;
    for (const LibraryEvent& event : waiting)
        work += sliceWork(event);
    EXPECT_EQ(work, std::size_t(2 * 50 + 101 + 2 * 50 + 1));

    EXPECT_EQ(nextSliceEvents(waiting, 101, work, false), 50u);
    waiting.erase(waiting.begin(), waiting.begin() + 50);
    work -= 2 * 50;
    EXPECT_EQ(nextSliceEvents(waiting, 101, work, false), 1u);
    waiting.pop_front();
    work -= 101;
    EXPECT_EQ(nextSliceEvents(waiting, 20, work, false), 10u);
}

// A listing of an area names its subfolders long before their notes come: each is a
// folder made and a row of the tree, so a slice counts them as it counts notes, and a run
// of such listings is shared out between slices rather than applied in one.
TEST(NextSlice, CountsTheSubfoldersAListingNames)
{
    const auto areaOf = [](int index, int topics) {
        QStringList folders;
        for (int t = 0; t < topics; ++t)
            folders.append(QStringLiteral("Topic %1").arg(t));
        return LibraryEvent::folderRead(FolderPath({QStringLiteral("Area %1").arg(index)}),
                                        FolderContents{std::move(folders), {}, {}});
    };
    EXPECT_EQ(sliceWork(areaOf(0, 40)), 41u);
    EXPECT_EQ(sliceWork(LibraryEvent::batch({areaOf(0, 40), areaOf(1, 40), folderOf(0, 10)})), 1u + 80u + 10u);

    std::deque<LibraryEvent> waiting;
    for (int a = 0; a < 100; ++a)
        waiting.push_back(areaOf(a, 40));
    waiting.push_back(LibraryEvent::loaded());
    std::size_t work = 0;
    for (const LibraryEvent& event : waiting)
        work += sliceWork(event);
    EXPECT_EQ(nextSliceEvents(waiting, 410, work, false), 10u);
}
