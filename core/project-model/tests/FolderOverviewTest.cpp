/*
 * Checks the folder overview derived from a library state: its folder tree, its unreadable folders
 * and its note count per folder. Each populated state comes from applying events in order through
 * stateAfter; from then turns it into an overview, which the tests compare whole or part by part.
 */
#include "core/project-model/FolderOverview.h"
#include "testing/QtPrinters.h"

#include "LibraryFixtures.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::fixtures;

TEST(FolderOverview, OfTheInitialStateIsEmpty)
{
    EXPECT_EQ(FolderOverview::from(LibraryState::initial()), FolderOverview::empty());
}

TEST(FolderOverview, CountsEachFoldersOwnNotes)
{
    // The folder a/b is listed twice with the same three notes, so its count has to stay 3 and not
    // reach 6.
    const LibraryState s = stateAfter({
        listing("", {"a", "Attachments", "Pictures"}, {note("r.md")}),
        listing("a", {"b"}, {note("a/1.md"), note("a/2.md")}),
        listing("a/b", {}, {note("a/b/1.md"), note("a/b/2.md"), note("a/b/3.md")}),
        listing("Attachments", {}, {note("Attachments/n.md")}, {image("Attachments/A.png")}),
        listing("a/b", {"attachments"}, {note("a/b/1.md"), note("a/b/2.md"), note("a/b/3.md")}),
        listing("a/b/attachments", {}, {}, {image("a/b/attachments/B.png")}),
        LibraryEvent::folderUnreadable(folder("Pictures")),
    });
    const FolderOverview overview = FolderOverview::from(s);
    // The attachments folder under a/b holds only an image and stays out of the tree, while the
    // top Attachments appears because it has a note.
    EXPECT_EQ(treeText(overview.tree()), "a(b) Attachments Pictures");
    EXPECT_EQ(overview.unreadable(), std::unordered_set<FolderPath>{folder("Pictures")});

    struct Count {
        const char* folder;
        std::optional<std::int64_t> notes;
    };
    const Count counts[] = {
        {"", 1}, {"a", 2}, {"a/b", 3}, {"Attachments", 1}, {"a/b/attachments", std::nullopt}, {"Pictures", std::nullopt},
        {"unknown", std::nullopt},
    };
    for (const Count& c : counts)
        EXPECT_EQ(overview.noteCount(folder(QString::fromUtf8(c.folder))), c.notes) << c.folder;
    // A folder without notes of its own has no entry at all, not a zero.
    EXPECT_EQ(overview.counts().size(), 4u);
}

TEST(FolderOverview, EqualWhenTheSidebarWouldShowTheSame)
{
    const FolderOverview before = FolderOverview::from(stateAfter({LibraryEvent::noteRead(note("a/n.md", 1, "old"))}));
    const FolderOverview preview = FolderOverview::from(stateAfter({LibraryEvent::noteRead(note("a/n.md", 2, "new"))}));
    // Date and excerpt differ, but the tree and counts match.
    EXPECT_EQ(before, preview);

    const FolderOverview counted = FolderOverview::from(
        stateAfter({LibraryEvent::noteRead(note("a/n.md")), LibraryEvent::noteRead(note("a/m.md"))}));
    const FolderOverview unreadable = FolderOverview::from(
        stateAfter({LibraryEvent::noteRead(note("a/n.md")), LibraryEvent::folderUnreadable(folder("a"))}));
    const FolderOverview deeper = FolderOverview::from(
        stateAfter({LibraryEvent::noteRead(note("a/n.md")), LibraryEvent::folderUnreadable(folder("a/b"))}));
    // A second note raises the count of a from 1 to 2.
    EXPECT_NE(before, counted);
    EXPECT_NE(before, unreadable);
    EXPECT_NE(before, deeper);
}
