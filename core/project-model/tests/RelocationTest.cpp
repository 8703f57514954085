/*
 * Checks the value that describes a move, either of single notes, given as a map from old to new
 * path, or of a whole folder. The tests cover when a move changes nothing, how it is undone, when
 * two moves are equal, and where a given note or folder ends up. A folder move carries along what
 * lies below it, while a note move touches just the paths in its map.
 */
#include "core/project-model/Relocation.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

using testpaths::folder;
using testpaths::note;

// Builds a note move from pairs of old and new path, written with slashes.
Relocation notes(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    Relocation::NoteMap map;
    for (const auto& [from, to] : pairs)
        map.emplace(note(QString::fromUtf16(from)), note(QString::fromUtf16(to)));
    return Relocation::notes(std::move(map));
}

}  // namespace

TEST(Relocation, IdentityAndInverse)
{
    struct Case {
        const char* name;
        Relocation relocation;
        bool identity;
        // Empty for a move that changes nothing, since there is nothing to undo.
        std::optional<Relocation> inverse;
    };
    const Case cases[] = {
        {"empty notes", notes({}), true, std::nullopt},
        {"note onto itself", notes({{u"A/a.md", u"A/a.md"}}), true, std::nullopt},
        {"letter case only", notes({{u"a.md", u"A.md"}}), false, notes({{u"A.md", u"a.md"}})},
        {"two notes", notes({{u"a.md", u"B/a.md"}, {u"C/c.md", u"B/c.md"}}), false,
         notes({{u"B/a.md", u"a.md"}, {u"B/c.md", u"C/c.md"}})},
        {"folder onto itself", Relocation::folder(folder(u"A"_qs), folder(u"A"_qs)), true, std::nullopt},
        {"folder move", Relocation::folder(folder(u"A"_qs), folder(u"B/A"_qs)), false,
         Relocation::folder(folder(u"B/A"_qs), folder(u"A"_qs))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.relocation.isIdentity(), c.identity);
        EXPECT_EQ(c.relocation.inverted(), c.inverse);
        if (c.inverse) {
            // Undoing the inverse must give back the original move, so no pair may be lost or
            // merged on the way.
            EXPECT_EQ(c.inverse->inverted(), c.relocation);
        }
    }
}

TEST(Relocation, EqualityKeepsTheCasesApart)
{
    // Both this and an empty note map move nothing, yet they must stay unequal, as one is a folder
    // move and the other a note move.
    const Relocation root = Relocation::folder(FolderPath::root(), FolderPath::root());
    EXPECT_NE(notes({}), root);
    EXPECT_EQ(notes({{u"a.md", u"b.md"}}), notes({{u"a.md", u"b.md"}}));
    EXPECT_EQ(notes({{u"a.md", u"b.md"}}).hash(), notes({{u"a.md", u"b.md"}}).hash());
    EXPECT_NE(notes({{u"a.md", u"b.md"}}), notes({{u"a.md", u"B.md"}}));
    EXPECT_TRUE(root.noteMoves().empty());
}

TEST(Relocation, MovedPaths)
{
    // The folder's path is replaced at the front and the rest is kept: A/C/y.md becomes
    // B/A/C/y.md. Whole path components are compared, so AB does not count as lying in A.
    const Relocation folderMove = Relocation::folder(folder(u"A"_qs), folder(u"B/A"_qs));
    const Relocation rename = notes({{u"A/x.md", u"A/y.md"}});
    struct Case {
        const Relocation* relocation;
        const char16_t* note;
        std::optional<NotePath> moved;
    };
    const Case cases[] = {
        {&folderMove, u"A/x.md", note(u"B/A/x.md"_qs)},
        {&folderMove, u"A/C/y.md", note(u"B/A/C/y.md"_qs)},
        {&folderMove, u"AB/x.md", std::nullopt},  // a name that only begins like A
        {&folderMove, u"x.md", std::nullopt},
        {&rename, u"A/x.md", note(u"A/y.md"_qs)},
        {&rename, u"A/y.md", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.note).toStdString());
        EXPECT_EQ(c.relocation->movedPath(note(QString::fromUtf16(c.note))), c.moved);
    }
    EXPECT_EQ(folderMove.movedFolder(folder(u"A/C"_qs)), folder(u"B/A/C"_qs));
    EXPECT_EQ(folderMove.movedFolder(folder(u"A"_qs)), folder(u"B/A"_qs));
    EXPECT_EQ(folderMove.movedFolder(folder(u"AB"_qs)), std::nullopt);
    // Moving a note out of or within a folder says nothing about the folder itself.
    EXPECT_EQ(rename.movedFolder(folder(u"A"_qs)), std::nullopt);

    // Moving the root moves everything under it.
    const Relocation all = Relocation::folder(FolderPath::root(), folder(u"Z"_qs));
    EXPECT_EQ(all.movedPath(note(u"x.md"_qs)), note(u"Z/x.md"_qs));
}
