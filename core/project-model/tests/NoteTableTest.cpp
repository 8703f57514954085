/*
 * Exercises NoteTable, a container of note entries that can be looked up by path and walked folder
 * by folder. The tests fill tables through put and compare its result, the lookups, the folder
 * grouping and the iteration with what went in. Two helpers carry the shared checks: one lists the
 * paths in sorted order, the other walks the folder grouping and holds it against find, size and
 * iteration. The last tests look at the addresses of entries, to show that holders of a shared
 * entry and copies of a table keep the old value when a table changes.
 */
#include "core/project-model/NoteTable.h"

#include "core/project-model/tests/LibraryFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace {

// Every note the table lists, as "folder/name" descriptions in order.
std::vector<QString> listed(const NoteTable& table)
{
    std::vector<QString> paths;
    for (const auto& [path, entry] : table) {
        // The key and the path inside the entry must agree, or a lookup would hand back an entry
        // that names another note.
        EXPECT_EQ(path, entry.path);
        paths.push_back(path.description());
    }
    // Sorting frees the result from the table's iteration order, so callers can compare it with a
    // literal list.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Each folder's notes are filed under that folder and found again by their paths.
void expectConsistent(const NoteTable& table)
{
    std::size_t count = 0;
    for (const auto& [folder, notes] : table.folders()) {
        // A folder whose last note went must leave the grouping, not stay in it with nothing
        // inside.
        EXPECT_FALSE(notes.empty()) << folder.description().toStdString();
        for (const NoteEntry& entry : notes) {
            EXPECT_EQ(entry.path.folder, folder);
            // Addresses are compared, not values: the grouping and the lookup must lead to the
            // same object, so a stale duplicate in either fails here.
            EXPECT_EQ(table.find(entry.path), &entry) << entry.path.description().toStdString();
        }
        count += notes.size();
    }
    // The folder sizes must add up to the table's size, so a note filed twice or left out of the
    // grouping shows as a wrong sum.
    EXPECT_EQ(count, table.size());
    EXPECT_EQ(std::size_t(std::distance(table.begin(), table.end())), table.size());
}

}  // namespace

// A note is one note whatever Unicode form its name is written in, in any script.
TEST(NoteTable, FindsNamesInEveryFormAndScript)
{
    struct Case {
        const char* kept;
        const char* asked;
    };
    const Case cases[] = {
        {"Caf\u00e9.md", "Cafe\u0301.md"},
        {"Cafe\u0301.md", "Caf\u00e9.md"},
        {"Stra\u00dfe/\u65e5\u8a18.md", "Stra\u00dfe/\u65e5\u8a18.md"},
        {"\u041c\u043e\u0441\u043a\u0432\u0430/\u0394\u03ad\u03bb\u03c4\u03b1.md",
         "\u041c\u043e\u0441\u043a\u0432\u0430/\u0394\u03ad\u03bb\u03c4\u03b1.md"},
        {"\u00c9cole/na\u00efve.md", "E\u0301cole/nai\u0308ve.md"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        NoteTable table;
        EXPECT_EQ(table.put(note(QString::fromUtf8(c.kept), 1, QStringLiteral("x"))), NoteTable::Put::added);
        const NotePath asked = notePath(QString::fromUtf8(c.asked));
        ASSERT_TRUE(table.contains(asked));
        EXPECT_EQ(table.at(asked).preview, NotePreview::text(QStringLiteral("x")));
        // The folder half of the path must match across spellings too, as the notes are fetched
        // here by the folder as asked.
        EXPECT_EQ(table.in(asked.folder)->size(), 1u);
        // Put again under the other spelling, it changes the one note.
        EXPECT_EQ(table.put(note(QString::fromUtf8(c.asked), 2)), NoteTable::Put::changed);
        EXPECT_EQ(table.size(), 1u);
        // The first spelling still finds the note after it was replaced under the second, now with
        // the time of 2 seconds from the second put.
        EXPECT_EQ(table.at(notePath(QString::fromUtf8(c.kept))).modified, Instant::fromSeconds(2));
        expectConsistent(table);
    }
}

TEST(NoteTable, PutTellsAddedChangedOrSame)
{
    NoteTable table;
    EXPECT_EQ(table.put(note(QStringLiteral("a/n.md"), 1)), NoteTable::Put::added);
    // An equal entry reports same. The next put keeps the time of 1 and differs in its excerpt
    // alone, yet reports changed, so the comparison covers more than the time.
    EXPECT_EQ(table.put(note(QStringLiteral("a/n.md"), 1)), NoteTable::Put::same);
    EXPECT_EQ(table.put(note(QStringLiteral("a/n.md"), 1, QStringLiteral("new"))), NoteTable::Put::changed);
    EXPECT_EQ(table.at(notePath(QStringLiteral("a/n.md"))).preview.excerpt(), QStringLiteral("new"));
    // Both halves of the path count: the right name in another folder and another name in the
    // right folder are each missing. For a missing note find gives null, while at throws.
    EXPECT_EQ(table.find(notePath(QStringLiteral("b/n.md"))), nullptr);
    EXPECT_EQ(table.find(notePath(QStringLiteral("a/m.md"))), nullptr);
    EXPECT_THROW((void)table.at(notePath(QStringLiteral("a/m.md"))), std::out_of_range);
}

// Renames and moves are a note going and another coming: the folders follow, and a
// folder left without notes is no longer listed.
TEST(NoteTable, RenamesAndMovesRefileTheNotes)
{
    struct Step {
        const char* from;
        const char* to;
        std::vector<QString> after;
        std::vector<QString> folders;
    };
    // The steps run on one table, so each "from" must be present after the rows before it. "after"
    // is compared as written and must be in QString order, by code unit: "Notes.md" comes before
    // "a/..." because N is 0x4E and a is 0x61.
    const Step steps[] = {
        {"a/Plan.md", "a/Pl\u00e4ne.md", {"a/Notes.md", "a/Pl\u00e4ne.md", "b/\u65e5\u8a18.md"}, {"a", "b"}},
        {"b/\u65e5\u8a18.md", "a/\u65e5\u8a18.md", {"a/Notes.md", "a/Pl\u00e4ne.md", "a/\u65e5\u8a18.md"}, {"a"}},
        {"a/Notes.md", "Notes.md", {"Notes.md", "a/Pl\u00e4ne.md", "a/\u65e5\u8a18.md"}, {"", "a"}},
        {"a/Pl\u00e4ne.md", "c/d/Pl\u00e4ne.md", {"Notes.md", "a/\u65e5\u8a18.md", "c/d/Pl\u00e4ne.md"}, {"", "a", "c/d"}},
    };
    NoteTable table;
    for (const QString& path : {QStringLiteral("a/Plan.md"), QStringLiteral("a/Notes.md"), QStringLiteral("b/\u65e5\u8a18.md")})
        table.put(note(path));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.to);
        // Copied out of the table because its path and contents are still used after the erase.
        const NoteEntry moved = table.at(notePath(QString::fromUtf8(s.from)));
        EXPECT_TRUE(table.erase(moved.path));
        // A second erase finds nothing and says so.
        EXPECT_FALSE(table.erase(moved.path));
        NoteEntry arrived = moved;
        arrived.path = notePath(QString::fromUtf8(s.to));
        EXPECT_EQ(table.put(arrived), NoteTable::Put::added);
        EXPECT_EQ(listed(table), s.after);
        // The root folder has no components, so its join is the empty string, which is the "" in
        // the expected folders. The second step empties "b", which drops out of the list, and the
        // third brings the root in.
        std::vector<QString> folders;
        for (const auto& [folder, notes] : table.folders())
            folders.push_back(folder.components.join(u'/'));
        std::sort(folders.begin(), folders.end());
        std::vector<QString> expected = s.folders;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folders, expected);
        expectConsistent(table);
    }
}

TEST(NoteTable, ErasingAFolderHandsOverItsNotes)
{
    NoteTable table;
    for (const QString& path : {QStringLiteral("a/1.md"), QStringLiteral("a/2.md"), QStringLiteral("a/b/3.md"),
                                QStringLiteral("4.md")})
        table.put(note(path));
    std::vector<QString> gone;
    // The callback receives each note that goes. Only notes directly in the folder do: "a/b/3.md"
    // lies in the subfolder "a/b" and stays.
    table.eraseFolder(folder(QStringLiteral("a")), [&](const NoteEntry& e) { gone.push_back(e.path.description()); });
    std::sort(gone.begin(), gone.end());
    EXPECT_EQ(gone, (std::vector<QString>{QStringLiteral("a/1.md"), QStringLiteral("a/2.md")}));
    EXPECT_EQ(listed(table), (std::vector<QString>{QStringLiteral("4.md"), QStringLiteral("a/b/3.md")}));
    // A folder without notes gives null, not an empty set, so callers must test the pointer before
    // using it.
    EXPECT_EQ(table.in(folder(QStringLiteral("a"))), nullptr);
    // Erasing a folder the table does not know is allowed and must not call back at all.
    table.eraseFolder(folder(QStringLiteral("none")), [&](const NoteEntry&) { ADD_FAILURE(); });
    expectConsistent(table);
}

TEST(NoteTable, EqualWhateverTheOrderOfPutting)
{
    NoteTable a;
    NoteTable b;
    const QString paths[] = {QStringLiteral("x/1.md"), QStringLiteral("x/2.md"), QStringLiteral("y/3.md")};
    for (const QString& p : paths)
        a.put(note(p));
    // The second table is filled as y/3, x/2, x/1, so a comparison that leaned on insertion order
    // would fail.
    for (auto it = std::rbegin(paths); it != std::rend(paths); ++it)
        b.put(note(*it));
    EXPECT_EQ(a, b);
    // First the paths match and one time differs, then the number of notes differs; either makes
    // the tables unequal.
    b.put(note(QStringLiteral("y/3.md"), 5));
    EXPECT_FALSE(a == b);
    b.erase(notePath(QStringLiteral("y/3.md")));
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(NoteTable() == NoteTable());
}

TEST(NoteTable, AFolderGivenRoomKeepsItWhileItsNotesCome)
{
    NoteTable table;
    // The second argument of put is the number of notes to make room for in the folder of the note
    // being put.
    table.put(note(QStringLiteral("f/0.md")), 3000);
    const std::size_t buckets = table.in(folder(QStringLiteral("f")))->bucket_count();
    EXPECT_GE(buckets, 3000u);
    for (int i = 1; i < 3000; ++i)
        table.put(note(QStringLiteral("f/%1.md").arg(i)));
    // The loop brings the folder to 3000 notes, which fit in 3000 or more buckets at one note per
    // bucket. A changed count would mean the folder was rehashed on the way, which the room given
    // at the first put is meant to spare.
    EXPECT_EQ(table.in(folder(QStringLiteral("f")))->bucket_count(), buckets);
    EXPECT_EQ(table.size(), 3000u);
}

// Whoever shares an entry of the table holds the table's own, and keeps it as it was when
// the table's note changes or goes: a row showing it is told of the change after the
// table took it.
TEST(NoteTable, SharesOnlyTheSameEntryAndKeepsItForItsHoldersThroughChanges)
{
    struct Case {
        const char* path;
        const char* excerpt;
    };
    const Case cases[] = {
        {"Caf\u00e9.md", "cr\u00e8me br\u00fbl\u00e9e"},
        {"\u65e5\u8a18/\u30ce\u30fc\u30c8.md", "\u65e5\u8a18\n\u041c\u043e\u0441\u043a\u0432\u0430 \U0001F600"},
        {"Stra\u00dfe/plain.md", "plain words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        const NoteEntry first = note(path, 1, QString::fromUtf8(c.excerpt));
        NoteTable table;
        // An equal entry is not enough to share from: the table must hold it first.
        EXPECT_FALSE(table.shared(first));
        table.put(first);
        const SharedEntry held = table.shared(first);
        ASSERT_TRUE(held);
        // The shared handle points at the table's own object, not at a copy of it.
        EXPECT_EQ(&*held, table.find(first.path));
        EXPECT_TRUE(held.sameAs(table.shared(first)));
        // An entry that differs in any way is not the table's to share.
        EXPECT_FALSE(table.shared(note(path, 2, QString::fromUtf8(c.excerpt))));
        EXPECT_FALSE(table.shared(note(path, 1, QStringLiteral("other"))));

        const NoteEntry second = note(path, 2, QStringLiteral("changed on disk \u00e9"));
        EXPECT_EQ(table.put(second), NoteTable::Put::changed);
        // For this to hold, put has to set a new entry in place of the old one; writing into the
        // existing object would change what the holder sees.
        EXPECT_EQ(*held, first);
        EXPECT_EQ(table.at(first.path), second);
        // The path is still in the table, but its contents have moved on, so the old entry can no
        // longer be shared from it.
        EXPECT_FALSE(table.shared(first));
        EXPECT_TRUE(table.erase(first.path));
        EXPECT_EQ(*held, first);
        expectConsistent(table);
    }
}

// A table copied, as a reading thread copies the library, shares its entries with the
// original, and a change to either leaves the other as it was.
TEST(NoteTable, CopiesShareEntriesUntilEitherChanges)
{
    NoteTable table;
    table.put(note(QStringLiteral("a/\u00c9cole.md"), 1, QStringLiteral("na\u00efve")));
    NoteTable copy = table;
    // Equal addresses show that copying the table did not duplicate the entry.
    EXPECT_EQ(copy.find(notePath(QStringLiteral("a/\u00c9cole.md"))), table.find(notePath(QStringLiteral("a/\u00c9cole.md"))));
    copy.put(note(QStringLiteral("a/\u00c9cole.md"), 3, QStringLiteral("other")));
    // The put into the copy replaced the copy's entry and left the shared one alone, so the
    // original still reads the first excerpt.
    EXPECT_EQ(table.at(notePath(QStringLiteral("a/\u00c9cole.md"))).preview, NotePreview::text(QStringLiteral("na\u00efve")));
    EXPECT_FALSE(copy == table);
}
