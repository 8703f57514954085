/*
 * Checks the rules for naming, renaming, moving and trashing notes and folders, and how the
 * outcome is reported. Names are validated first, renames and moves build a new path from a valid
 * name, and ProjectItem then judges whether a move or a trashing is allowed. A refusal is a
 * WriteFailure, and errors from the file system are mapped onto the same set. The remaining tests
 * name the action a relocation amounts to and cover the JSON form, equality and order of items.
 */
#include "core/project-model/ItemName.h"
#include "core/project-model/ProjectItem.h"
#include "testing/QtPrinters.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace pennwick;

namespace {

FolderPath itemFolder(QStringList c) { return FolderPath(std::move(c)); }
NotePath N(QStringList folder, QString name) { return NotePath(itemFolder(std::move(folder)), std::move(name)); }
ProjectItem noteItem(QStringList folder, QString name) { return ProjectItem::note(N(std::move(folder), std::move(name))); }
ProjectItem folderItem(QStringList c) { return ProjectItem::folder(itemFolder(std::move(c))); }
// Turns a result into an optional failure, with success as nullopt, so that a table of cases can
// hold allowed and refused outcomes in one column.
std::optional<WriteFailure> failureOf(const Expected<void, WriteFailure>& r)
{
    return r ? std::nullopt : std::optional(r.error());
}

}  // namespace

TEST(ItemName, ValidateTrimsAndRefuses)
{
    // Trimming comes before the other checks: a name of spaces is refused as empty, and " .notes"
    // is refused for the dot that leads once the space is gone. The rest hold a separator or a
    // control or line-breaking character.
    const char16_t* refused[] = {u"", u"   ", u".notes", u" .notes", u"a/b", u"a:b", u"a\tb", u"a\nb", u"a\u2028b",
                                 u"a\u2029b", u"a\u0007b"};
    for (const char16_t* name : refused) {
        auto r = ItemName::validate(name);
        ASSERT_FALSE(r) << QString::fromUtf16(name).toStdString();
        EXPECT_EQ(r.error(), WriteFailure::invalidName);
    }
    // Built from single QChars because a string literal may not name a lone surrogate.
    const QChar loneSurrogate[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
    EXPECT_EQ(ItemName::validate(QStringView(loneSurrogate, 3)).error(), WriteFailure::invalidName);
    // The emoji takes two surrogates in UTF-16 and is accepted, so surrogates are refused just
    // when they stand unpaired.
    EXPECT_TRUE(ItemName::validate(QString::fromUcs4(U"Plan 😀")));
    struct Case { const char16_t* in; const char16_t* out; };
    // Trimming touches the ends alone: inner double spaces, letter case, a closing dot and
    // accented letters come through unchanged.
    const Case accepted[] = {
        {u" \n Plan \t", u"Plan"}, {u"Notes.", u"Notes."}, {u"Plan 2.0", u"Plan 2.0"},
        {u"MiXed  Case", u"MiXed  Case"}, {u"\u00c9t\u00e9", u"\u00c9t\u00e9"},
    };
    for (const auto& c : accepted)
        EXPECT_EQ(*ItemName::validate(c.in), QString::fromUtf16(c.out));
    EXPECT_TRUE(ItemName::check(u" leading space"));  // the basic check does not trim
    // The paragraph separator U+2029 counts as white space here, along with the space and the tab.
    EXPECT_TRUE(ItemName::isBlank(u" \u2029\t"));
}

TEST(Rename, KeepsTheOldExtensionInItsCase)
{
    struct Case { const char16_t* from; const char16_t* name; const char16_t* to; };
    // The new name is taken as a title, and the old extension is added after it even when the
    // title already ends in one, hence "Summary.md.md". A note without an extension gets none.
    const Case cases[] = {
        {u"Plan.md", u"Summary", u"Summary.md"},
        {u"Plan.md", u"Summary.md", u"Summary.md.md"},
        {u"Plan", u"Summary", u"Summary"},
        {u"PLAN.MD", u"Summary", u"Summary.MD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(N({u"x"_qs}, QString::fromUtf16(c.from)).rename(c.name)->filename, QString::fromUtf16(c.to));
    EXPECT_EQ(N({}, u"a.md"_qs).rename(u"a/b").error(), WriteFailure::invalidName);

    // The name "/" would be invalidName by itself, so notPermitted shows that the root is ruled
    // out first.
    EXPECT_EQ(FolderPath::root().rename(u"/").error(), WriteFailure::notPermitted);  // before the name
    // The new name is trimmed and replaces the last component, leaving the parent "A" in place.
    // Moving does the reverse: it keeps the name "B" and changes the parent.
    EXPECT_EQ(*itemFolder({u"A"_qs, u"B"_qs}).rename(u" C "), itemFolder({u"A"_qs, u"C"_qs}));
    EXPECT_EQ(*itemFolder({u"A"_qs, u"B"_qs}).movedInto(itemFolder({u"X"_qs})), itemFolder({u"X"_qs, u"B"_qs}));
    EXPECT_EQ(FolderPath::root().movedInto(itemFolder({u"X"_qs})).error(), WriteFailure::notPermitted);
}

TEST(ProjectItem, MoveCheck)
{
    struct Case { ProjectItem from; ProjectItem to; std::optional<WriteFailure> failure; };
    // The root and anything in the trash may not take part in a plain move, and a note cannot
    // become a folder or the reverse. "A" to "A/B/A" would put the folder inside itself, but "A"
    // to "A" passes although a folder contains itself, so the check has to treat an unchanged path
    // apart. The new name must pass the name rules as well, as ".a.md" and "B:C" show.
    const Case cases[] = {
        {folderItem({}), folderItem({u"A"_qs}), WriteFailure::notPermitted},
        {noteItem({u".trash"_qs}, u"a.md"_qs), noteItem({}, u"a.md"_qs), WriteFailure::notPermitted},
        {noteItem({}, u"a.md"_qs), noteItem({u".trash"_qs}, u"a.md"_qs), WriteFailure::notPermitted},
        {noteItem({}, u"a.md"_qs), folderItem({u"a"_qs}), WriteFailure::invalidName},
        {folderItem({u"a"_qs}), noteItem({}, u"a.md"_qs), WriteFailure::invalidName},
        {noteItem({}, u"a.md"_qs), noteItem({u"B"_qs}, u"a.md"_qs), std::nullopt},
        {noteItem({}, u"a.md"_qs), noteItem({}, u".a.md"_qs), WriteFailure::invalidName},
        {folderItem({u"A"_qs}), folderItem({}), WriteFailure::notPermitted},
        {folderItem({u"A"_qs}), folderItem({u"A"_qs, u"B"_qs, u"A"_qs}), WriteFailure::intoItself},
        {folderItem({u"A"_qs}), folderItem({u"B"_qs, u"A"_qs}), std::nullopt},
        {folderItem({u"A"_qs}), folderItem({u"A"_qs}), std::nullopt},
        {folderItem({u"A"_qs}), folderItem({u"B:C"_qs}), WriteFailure::invalidName},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.from.checkMove(c.to)), c.failure) << c.from.description().toStdString() << " -> "
                                                                 << c.to.description().toStdString();
}

TEST(ProjectItem, TrashChecks)
{
    // The trash folder itself does not count as being in the trash; what lies below it does, at
    // either depth tried here.
    EXPECT_EQ(failureOf(folderItem({u".trash"_qs}).checkInTrash()), WriteFailure::notPermitted);
    EXPECT_EQ(failureOf(folderItem({u".trash"_qs, u"X"_qs}).checkInTrash()), std::nullopt);
    EXPECT_EQ(failureOf(noteItem({u".trash"_qs}, u"a.md"_qs).checkInTrash()), std::nullopt);
    EXPECT_EQ(failureOf(noteItem({u".trash"_qs, u"X"_qs}, u"a.md"_qs).checkInTrash()), std::nullopt);
    EXPECT_EQ(failureOf(noteItem({}, u"a.md"_qs).checkInTrash()), WriteFailure::notPermitted);

    EXPECT_TRUE(noteItem({}, u"a.md"_qs).isOrganizable());
    EXPECT_FALSE(folderItem({}).isOrganizable());
    EXPECT_FALSE(folderItem({u".trash"_qs}).isOrganizable());
    EXPECT_EQ(failureOf(folderItem({}).checkTrashable()), WriteFailure::notPermitted);
    // The trash is matched by its whole name, so ".trashcan" is an ordinary folder in spite of the
    // shared beginning.
    EXPECT_EQ(failureOf(folderItem({u".trashcan"_qs}).checkTrashable()), std::nullopt);
}

TEST(WriteAction, OfRelocations)
{
    using Map = Relocation::NoteMap;
    struct Case { Relocation r; WriteAction action; };
    // For a single note the folder decides: a changed folder makes it a move even if the name
    // changes too, and the same folder makes it a rename. Several notes, or none, give the plural
    // action. Folders go by their parent: "C/A" to "C/B" is a rename, while "A" to "C/A" is a
    // move.
    const Case cases[] = {
        {Relocation::notes(Map{{N({}, u"a.md"_qs), N({}, u"b.md"_qs)}}), WriteAction::renameNote},
        {Relocation::notes(Map{{N({}, u"a.md"_qs), N({u"X"_qs}, u"b.md"_qs)}}), WriteAction::moveNote},
        {Relocation::notes(Map{{N({}, u"a.md"_qs), N({u"X"_qs}, u"a.md"_qs)},
                               {N({}, u"b.md"_qs), N({u"X"_qs}, u"b.md"_qs)}}),
         WriteAction::moveNotes},
        {Relocation::notes(Map{}), WriteAction::moveNotes},
        {Relocation::folder(itemFolder({u"A"_qs}), itemFolder({u"B"_qs})), WriteAction::renameFolder},
        {Relocation::folder(itemFolder({u"A"_qs}), itemFolder({u"C"_qs, u"A"_qs})), WriteAction::moveFolder},
        {Relocation::folder(itemFolder({u"C"_qs, u"A"_qs}), itemFolder({u"C"_qs, u"B"_qs})), WriteAction::renameFolder},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.r.action(), c.action);

    // A note already in the target folder stays where it is, so what is left of the move is a
    // rename. With no notes at all the plural action is used, as for an empty relocation.
    EXPECT_EQ(WriteActions::movingNotes({N({u"X"_qs}, u"a.md"_qs)}, itemFolder({u"X"_qs})), WriteAction::renameNote);
    EXPECT_EQ(WriteActions::movingNotes({N({}, u"a.md"_qs)}, itemFolder({u"X"_qs})), WriteAction::moveNote);
    EXPECT_EQ(WriteActions::movingNotes({}, itemFolder({u"X"_qs})), WriteAction::moveNotes);
    EXPECT_TRUE(WriteActions::isRename(WriteActions::renaming(folderItem({u"A"_qs}))));
}

TEST(WriteFailure, FromPlatformErrors)
{
    struct Case { AnyError error; WriteFailure failure; };
    // A WriteFailure passes through as it is, and file errors with a known meaning get their own
    // failure. An error with no closer match, such as the disk being full, ends as the general
    // failed, and so does the row from the POSIX domain.
    const Case cases[] = {
        {WriteFailure::intoItself, WriteFailure::intoItself},
        {FileError::make(FileError::fileWriteFileExists), WriteFailure::nameTaken},
        {FileError::make(FileError::fileWriteInvalidFileName), WriteFailure::invalidName},
        {FileError::make(FileError::fileNoSuchFile), WriteFailure::missing},
        {FileError::make(FileError::fileReadNoSuchFile), WriteFailure::missing},
        {FileError::make(FileError::fileWriteNoPermission), WriteFailure::notPermitted},
        {FileError::make(FileError::fileWriteVolumeReadOnly), WriteFailure::notPermitted},
        {FileError::make(FileError::fileReadNoPermission), WriteFailure::notPermitted},
        {FileError::make(FileError::fileLocking), WriteFailure::notPermitted},
        {FileError::make(FileError::fileWriteOutOfSpace), WriteFailure::failed},
        {PlatformError{FileError::posixDomain(), 17, {}}, WriteFailure::failed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteFailures::from(c.error), c.failure);
}

TEST(ProjectItemJson, RoundTripsAndFailsOnTheWrongNumberOfKeys)
{
    const ProjectItem note = noteItem({u"a"_qs}, u"b.md"_qs);
    // The item's kind is the outer key and its value sits under "_0". QJsonObject sorts its keys,
    // which is why filename comes before folder.
    EXPECT_EQ(QJsonDocument(note.toJson()).toJson(QJsonDocument::Compact),
              R"({"note":{"_0":{"filename":"b.md","folder":{"components":["a"]}}}})");
    EXPECT_EQ(*ProjectItem::fromJson(note.toJson()), note);
    EXPECT_EQ(*ProjectItem::fromJson(folderItem({}).toJson()), folderItem({}));

    const auto parse = [](const char* t) { return ProjectItem::fromJson(QJsonDocument::fromJson(t).object()); };
    // One text has no known key and the other has both; each is an error, since neither says which
    // kind of item is meant.
    for (const char* t : {R"({})", R"({"note": {"_0": {"folder": {"components": []}, "filename": "a.md"}},
                                      "folder": {"_0": {"components": []}}})"}) {
        auto r = parse(t);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, DecodingError::Kind::typeMismatch);
        EXPECT_EQ(r.error().description, u"Invalid number of keys found, expected one.");
    }
    // An unknown key does not count toward the number of keys, so "other" beside "folder" still
    // leaves exactly one.
    EXPECT_EQ(*parse(R"({"folder": {"_0": {"components": ["A"]}}, "other": 1})"), folderItem({u"A"_qs}));
    EXPECT_FALSE(parse(R"({"folder": {"components": ["A"]}})"));         // no "_0"
    // The name rules for path components also apply inside an item, so ".." is refused here as in
    // a bare path.
    EXPECT_FALSE(parse(R"({"folder": {"_0": {"components": ["..", "etc"]}}})"));
}

TEST(ProjectItem, EqualityHashAndOrder)
{
    // The note and the folder both have the description "a", which makes the kind the one thing
    // that tells them apart.
    const ProjectItem note = noteItem({}, u"a"_qs);
    const ProjectItem folder = folderItem({u"a"_qs});
    EXPECT_NE(note, folder);
    EXPECT_FALSE(note < folder || folder < note);  // same description: unordered, not equal
    // Equal items must have equal hashes, so the composed and decomposed spellings of the name
    // have to hash alike.
    EXPECT_EQ(noteItem({}, QStringLiteral("e\u0301.md")).hash(), noteItem({}, QStringLiteral("\u00e9.md")).hash());
    EXPECT_LT(noteItem({u"B"_qs}, u"a.md"_qs), noteItem({}, u"a.md"_qs));
}
