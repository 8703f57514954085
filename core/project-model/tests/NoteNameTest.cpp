/*
 * Checks how names for new notes, files and folders are chosen beside existing ones, and which
 * folders a selection covers. The naming functions get the existing names as a plain list and
 * return a name or a decision, so no test touches the disk. The selection tests pair each kind of
 * selection with folders inside and outside the trash.
 */
#include "core/project-model/FolderSelection.h"
#include "core/project-model/NoteName.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;

TEST(NoteName, FreeNamesIgnoreLetterCase)
{
    EXPECT_EQ(NoteName::freeName(u"Note"_qs, u".md"_qs, {}), u"Note.md");
    // Numbering starts at 2 and goes on until a name is free: note.md and NOTE 2.md are both
    // taken, which leaves 3. A taken number does not matter while the plain name is free, as the
    // next check shows.
    EXPECT_EQ(NoteName::freeName(u"Note"_qs, u".md"_qs, {u"note.md"_qs, u"NOTE 2.md"_qs}), u"Note 3.md");
    EXPECT_EQ(NoteName::freeName(u"Note"_qs, u".md"_qs, {u"Note 2.md"_qs}), u"Note.md");
    // The sharp s equals "ss" under full case folding, which plain lowercasing would miss. The new
    // name keeps the spelling it was given.
    EXPECT_EQ(NoteName::freeName(u"Stra\u00dfe"_qs, u".md"_qs, {u"STRASSE.md"_qs}), u"Stra\u00dfe 2.md");
    EXPECT_EQ(NoteName::freeFolderName(u"Archive"_qs, {u"Archive"_qs, u"archive 2"_qs}), u"Archive 3");

    // The number goes before the last extension only, hence archive.tar 2.gz. A leading dot does
    // not start an extension, so .hidden gets its number at the end.
    struct Case { const char16_t* name; QStringList existing; const char16_t* free; };
    const Case cases[] = {
        {u"Photo.PNG", {u"photo.png"_qs}, u"Photo 2.PNG"},
        {u"archive.tar.gz", {u"archive.tar.gz"_qs}, u"archive.tar 2.gz"},
        {u"README", {u"readme"_qs}, u"README 2"},
        {u".hidden", {u".hidden"_qs}, u".hidden 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteName::freeFilename(QString::fromUtf16(c.name), c.existing), QString::fromUtf16(c.free));
}

TEST(NoteName, NewNoteReusesAnExistingTitleOnlyWhenAsked)
{
    // Reuse ignores letter case and returns the name as it already exists. A .md file is preferred
    // over a .markdown one even when listed later, and Plan.txt does not count as the note.
    struct Case { NoteNaming naming; QStringList existing; NoteCreation result; };
    const Case cases[] = {
        {NoteNaming::existing, {u"PLAN.md"_qs}, NoteCreation::existing(u"PLAN.md"_qs)},
        {NoteNaming::existing, {u"plan.markdown"_qs, u"Plan.md"_qs}, NoteCreation::existing(u"Plan.md"_qs)},
        {NoteNaming::existing, {u"plan.markdown"_qs}, NoteCreation::existing(u"plan.markdown"_qs)},
        {NoteNaming::existing, {u"Plan.txt"_qs}, NoteCreation::create(u"Plan.md"_qs)},
        {NoteNaming::nextFree, {u"Plan.md"_qs}, NoteCreation::create(u"Plan 2.md"_qs)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NoteName::filename(u"Plan"_qs, c.naming, c.existing), c.result);
    // A dot in the title is kept as part of it, and .md is still added.
    EXPECT_EQ(NoteName::filename(u"a.b"_qs, NoteNaming::nextFree, {}), NoteCreation::create(u"a.b.md"_qs));
}

TEST(FolderSelection, CoversOnlyItsOwnNotes)
{
    const FolderPath root = FolderPath::root();
    const FolderPath f({u"F"_qs});
    const FolderPath sub({u"F"_qs, u"G"_qs});
    const FolderPath trash({u".trash"_qs});
    const FolderPath inTrash({u".trash"_qs, u"F"_qs});
    struct Case { FolderSelection selection; FolderPath folder; bool covers; };
    // A folder covers its direct notes but not those of its subfolders, and this holds for the
    // root too. All notes and the trash reach any depth and split the tree between them at .trash.
    const Case cases[] = {
        {FolderSelection::folder(f), f, true},
        {FolderSelection::folder(f), sub, false},
        {FolderSelection::folder(root), root, true},
        {FolderSelection::folder(root), f, false},
        {FolderSelection::allNotes(), root, true},
        {FolderSelection::allNotes(), sub, true},
        {FolderSelection::allNotes(), trash, false},
        {FolderSelection::allNotes(), inTrash, false},
        {FolderSelection::trash(), trash, true},
        {FolderSelection::trash(), inTrash, true},
        {FolderSelection::trash(), root, false},
        {FolderSelection::trash(), f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.selection.covers(c.folder), c.covers) << c.folder.description().toStdString();

    EXPECT_EQ(FolderSelection::allNotes().targetFolder(), root);
    EXPECT_EQ(FolderSelection::trash().targetFolder(), root);
    EXPECT_EQ(FolderSelection::folder(f).targetFolder(), f);
    // The answer follows the kind of selection, not the path: the .trash folder picked as an
    // ordinary folder still counts as outside.
    EXPECT_FALSE(FolderSelection::trash().isOutsideTrash());
    EXPECT_TRUE(FolderSelection::folder(trash).isOutsideTrash());
    EXPECT_NE(FolderSelection::folder(root), FolderSelection::allNotes());
}
