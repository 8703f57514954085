/*
 * Checks the rules for moving, trashing and coloring notes and folders against small libraries
 * built in memory. library() turns lists of paths into the events of a finished load and applies
 * them to a fresh LibraryState, which the tests then only read. Organizing answers with a plan, a
 * question or a failure, and the tests compare that answer without any file being moved. Each test
 * builds its own state, or none where paths alone decide.
 */
#include "core/organizing/Organizing.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

#include <map>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

using Colors = std::map<QString, NoteColor>;

// A ready library of the given folders and notes; every folder on the way is read.
LibraryState library(const QStringList& folders, const QStringList& notes, const Colors& colors = {})
{
    // The root has its entry from the start, so a library without any folders or notes still
    // reports it as read.
    std::map<QString, FolderContents> contents{{QString(), {}}};
    auto ensure = [&](const FolderPath& f) {
        // emplace succeeds only the first time a folder is met, so a folder shared by several
        // paths is listed once in its parent. Parents have to come before their children here:
        // operator[] would silently create a missing parent, whose own emplace would then fail and
        // leave it out of the list above it.
        for (const FolderPath& a : f.ancestors())
            if (contents.emplace(a.description(), FolderContents()).second && !a.isRoot())
                contents[a.parent()->description()].folders.append(*a.name());
    };
    for (const QString& f : folders)
        ensure(folder(f));
    for (const QString& n : notes) {
        const NotePath path = note(n);
        ensure(path.folder);
        // A note without an entry in colors gets NoteColor::none, so tests name only the colored
        // ones.
        const auto color = colors.find(n);
        contents[path.folder.description()].notes.push_back(NoteEntry(
            path, Instant(), std::nullopt, NotePreview::text({}), color == colors.end() ? NoteColor::none : color->second));
    }
    std::vector<LibraryEvent> events;
    for (const auto& [path, c] : contents)
        events.push_back(LibraryEvent::folderRead(folder(path), c));
    // The load is declared complete after the last folderRead, and all events go in as one batch,
    // so no test sees a half-read library.
    events.push_back(LibraryEvent::loaded());
    LibraryState state = LibraryState::initial(u"en_US"_qs);
    state.apply(LibraryEvent::batch(std::move(events)));
    return state;
}

// The set drops duplicates and keeps no order, so a result for several notes must not depend on
// the order in which a test lists them.
std::unordered_set<NotePath> notes(const QStringList& paths)
{
    std::unordered_set<NotePath> set;
    for (const QString& p : paths)
        set.insert(note(p));
    return set;
}

}  // namespace

TEST(Organizing, TakenNamesAreChildFoldersThenListedNotes)
{
    // The folders are given as Sub, Other and the notes as b, a, yet each group is expected
    // sorted. The note in A/Sub takes no name in A, and an unknown folder gives an empty list, not
    // a failure.
    const LibraryState state = library({u"A/Sub"_qs, u"A/Other"_qs}, {u"A/b.md"_qs, u"A/a.md"_qs, u"A/Sub/deep.md"_qs});
    EXPECT_EQ(Organizing::takenNames(folder(u"A"_qs), state), (QStringList{u"Other"_qs, u"Sub"_qs, u"a.md"_qs, u"b.md"_qs}));
    EXPECT_EQ(Organizing::takenNames(folder(u"Missing"_qs), state), QStringList());
}

TEST(Organizing, MovingNotes)
{
    // Dest/plan.md is a folder despite its ending. It lets the move of A/Plan.md to Dest collide
    // with a folder whose name differs only in letter case.
    const LibraryState state = library({u"Dest/plan.md"_qs, u"Empty"_qs},
                                       {u"Plan.md"_qs, u"A/a.md"_qs, u"B/A.md"_qs, u"A/Plan.md"_qs, u"Dest/x.md"_qs,
                                        u"Other/plan.md"_qs, u"A/free.md"_qs, u"B/Free2.md"_qs});
    using Moves = std::unordered_map<NotePath, NotePath>;
    struct Case {
        const char* name;
        QStringList notes;
        const char16_t* destination;
        // An empty map is a success with nothing to move, which differs from a WriteFailure.
        Expected<Moves, WriteFailure> result;
    };
    // One clash refuses the whole move. In the last case Empty holds nothing, but a.md and A.md
    // would both arrive there under names that differ only in case, so the moving notes must also
    // be compared with each other.
    const Case cases[] = {
        {"to a folder", {u"A/free.md"_qs, u"B/Free2.md"_qs}, u"Empty",
         Moves{{note(u"A/free.md"_qs), note(u"Empty/free.md"_qs)}, {note(u"B/Free2.md"_qs), note(u"Empty/Free2.md"_qs)}}},
        {"notes already there are left out", {u"Dest/x.md"_qs, u"A/free.md"_qs}, u"Dest",
         Moves{{note(u"A/free.md"_qs), note(u"Dest/free.md"_qs)}}},
        {"all already there", {u"Dest/x.md"_qs}, u"Dest", Moves{}},
        {"to the root", {u"A/free.md"_qs}, u"", Moves{{note(u"A/free.md"_qs), note(u"free.md"_qs)}}},
        {"missing destination", {u"A/free.md"_qs}, u"Nowhere", Unexpected(WriteFailure::missing)},
        {"a note of that name in other letter case", {u"Plan.md"_qs}, u"Other", Unexpected(WriteFailure::nameTaken)},
        {"a subfolder of that name", {u"A/Plan.md"_qs}, u"Dest", Unexpected(WriteFailure::nameTaken)},
        {"two moving notes clash", {u"A/a.md"_qs, u"B/A.md"_qs}, u"Empty", Unexpected(WriteFailure::nameTaken)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Organizing::moveNotes(notes(c.notes), folder(QString::fromUtf16(c.destination)), state), c.result);
    }
    // Diacritics are no letter case: café.md and cafe.md live side by side.
    const LibraryState cafe = library({}, {u"In/caf\u00e9.md"_qs, u"cafe.md"_qs});
    EXPECT_TRUE(Organizing::moveNotes(notes({u"cafe.md"_qs}), folder(u"In"_qs), cafe));
}

TEST(Organizing, MovingAFolder)
{
    // G/A.md is a folder and D/a.md a note, so moving the first into D tests a clash across kinds
    // as well as letter case. library() also feeds in a read of .trash, yet a move into it is
    // expected to find the destination missing.
    const LibraryState state = library({u"A/B/C"_qs, u"D/E"_qs, u"F"_qs, u"G/A.md"_qs, u".trash/T"_qs}, {u"D/a.md"_qs});
    using Result = Expected<std::optional<FolderPath>, WriteFailure>;
    struct Case {
        const char* name;
        const char16_t* folder;
        const char16_t* destination;
        Result result;
    };
    // The result has three outcomes: the new path, an empty optional when the folder already lies
    // in the destination, and a failure. A/B into A is therefore a success without a path, whereas
    // A into A is refused as intoItself.
    const Case cases[] = {
        {"into another folder", u"A/B", u"F", std::optional(folder(u"F/B"_qs))},
        {"to the root", u"A/B", u"", std::optional(folder(u"B"_qs))},
        {"into its own parent", u"A/B", u"A", std::optional<FolderPath>()},
        {"missing destination", u"A/B", u"Nowhere", Unexpected(WriteFailure::missing)},
        {"the root", u"", u"F", Unexpected(WriteFailure::notPermitted)},
        {"into itself", u"A", u"A", Unexpected(WriteFailure::intoItself)},
        {"into a subfolder", u"A", u"A/B/C", Unexpected(WriteFailure::intoItself)},
        {"out of the Trash", u".trash/T", u"F", Unexpected(WriteFailure::notPermitted)},
        {"into the Trash, which the library never lists", u"F", u".trash", Unexpected(WriteFailure::missing)},
        {"the Trash itself", u".trash", u"F", Unexpected(WriteFailure::notPermitted)},
        {"a note of that name", u"G/A.md", u"D", Unexpected(WriteFailure::nameTaken)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Organizing::moveFolder(folder(QString::fromUtf16(c.folder)), folder(QString::fromUtf16(c.destination)), state),
                  c.result);
    }
    // Here both sides are folders, Old and old, where the table above has a folder meeting a note.
    const LibraryState clash = library({u"A/Old"_qs, u"B/old"_qs}, {});
    EXPECT_EQ(Organizing::moveFolder(folder(u"A/Old"_qs), folder(u"B"_qs), clash),
              Result(Unexpected(WriteFailure::nameTaken)));
}

TEST(Organizing, PlansOfADrop)
{
    const LibraryState state = library({u"A/Sub"_qs, u"B"_qs, u".trash/Old"_qs}, {u"A/a.md"_qs, u"B/b.md"_qs, u"B/a.md"_qs});
    const FolderSelection toB = FolderSelection::folder(folder(u"B"_qs));
    struct Case {
        const char* name;
        std::vector<ProjectItem> items;
        FolderSelection target;
        std::optional<Relocation> plan;
    };
    // A drop yields a plan only for notes alone or for a single folder, and only when something
    // would really move. Cases that moveNotes or moveFolder report as a failure, such as a taken
    // name, become nullopt here, the same as nothing to do. A/Sub/n.md is not in the library, so a
    // moving note need not be listed to get a plan.
    const Case cases[] = {
        {"a note", {noteItem(u"A/Sub/n.md"_qs)}, toB, Relocation::notes({{note(u"A/Sub/n.md"_qs), note(u"B/n.md"_qs)}})},
        {"a folder", {folderItem(u"A/Sub"_qs)}, toB, Relocation::folder(folder(u"A/Sub"_qs), folder(u"B/Sub"_qs))},
        {"a note already there", {noteItem(u"B/b.md"_qs)}, toB, std::nullopt},
        {"a folder into its parent", {folderItem(u"A/Sub"_qs)}, FolderSelection::folder(folder(u"A"_qs)), std::nullopt},
        {"a name taken", {noteItem(u"A/a.md"_qs)}, toB, std::nullopt},
        {"a folder into itself", {folderItem(u"A"_qs)}, FolderSelection::folder(folder(u"A/Sub"_qs)), std::nullopt},
        {"a note with a folder", {noteItem(u"A/a.md"_qs), folderItem(u"A/Sub"_qs)}, toB, std::nullopt},
        {"two folders", {folderItem(u"A/Sub"_qs), folderItem(u"A"_qs)}, toB, std::nullopt},
        {"nothing", {}, toB, std::nullopt},
        {"onto all notes", {noteItem(u"A/Sub/n.md"_qs)}, FolderSelection::allNotes(), std::nullopt},
        {"onto the Trash", {noteItem(u"A/Sub/n.md"_qs)}, FolderSelection::trash(), std::nullopt},
        {"something from the Trash", {noteItem(u".trash/x.md"_qs)}, toB, std::nullopt},
        {"the Trash itself", {folderItem(u".trash"_qs)}, toB, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Organizing::moveItems(c.items, c.target, state), c.plan);
    }
}

TEST(Organizing, TrashStepAsksOnlyForFoldersHoldingNotes)
{
    // Ideas holds three notes in two subfolders and five more lie in the root, which gives the 3
    // asked about for Ideas and the 8 for the root.
    const LibraryState state = library({u"Empty"_qs}, {u"Ideas/a/1.md"_qs, u"Ideas/b/2.md"_qs, u"Ideas/b/3.md"_qs,
                                                        u"n1.md"_qs, u"n2.md"_qs, u"n3.md"_qs, u"n4.md"_qs, u"n5.md"_qs});
    struct Case {
        const char* name;
        std::vector<ProjectItem> items;
        TrashStep step;
    };
    // The number in a question depends on its kind. For a single folder it counts the notes at any
    // depth below it; for several items it counts the items, so Ideas with n1.md gives 2 although
    // four notes would go. Notes alone raise no question, even five of them. Idea must not match
    // Ideas/a/1.md, so comparing bare string prefixes would be wrong.
    const Case cases[] = {
        {"one folder with notes below", {folderItem(u"Ideas"_qs)}, TrashStep::ask(TrashQuestion::folder(u"Ideas"_qs, 3))},
        {"that folder and a note", {folderItem(u"Ideas"_qs), noteItem(u"n1.md"_qs)}, TrashStep::ask(TrashQuestion::items(2))},
        {"an empty folder and a full one", {folderItem(u"Empty"_qs), folderItem(u"Ideas/b"_qs)},
         TrashStep::ask(TrashQuestion::items(2))},
        {"five notes",
         {noteItem(u"n1.md"_qs), noteItem(u"n2.md"_qs), noteItem(u"n3.md"_qs), noteItem(u"n4.md"_qs), noteItem(u"n5.md"_qs)},
         TrashStep::now()},
        {"an empty folder", {folderItem(u"Empty"_qs)}, TrashStep::now()},
        {"a folder only beginning like one with notes", {folderItem(u"Idea"_qs)}, TrashStep::now()},
        {"the root", {folderItem(u""_qs)}, TrashStep::ask(TrashQuestion::folder(QString(), 8))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Organizing::trashStep(c.items, state), c.step);
    }
}

TEST(Organizing, OnlyItemsOutsideTheTrashAndBelowTheRootMayBeTrashed)
{
    struct Case {
        const char* name;
        std::vector<ProjectItem> items;
        std::optional<WriteFailure> refused;
    };
    // One forbidden item refuses the whole selection, as with n1.md beside a note from the Trash.
    // The check gets no library state and judges by paths alone, and an empty selection passes.
    const Case cases[] = {
        {"notes and a folder", {noteItem(u"n1.md"_qs), folderItem(u"Ideas/b"_qs)}, std::nullopt},
        {"nothing", {}, std::nullopt},
        {"the root", {folderItem(u""_qs)}, WriteFailure::notPermitted},
        {"a note in the Trash", {noteItem(u"n1.md"_qs), noteItem(u".trash/x.md"_qs)}, WriteFailure::notPermitted},
        {"the Trash itself", {folderItem(u".trash"_qs)}, WriteFailure::notPermitted},
        {"a folder in the Trash", {folderItem(u".trash/Ideas"_qs)}, WriteFailure::notPermitted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto checked = Organizing::checkTrashable(c.items);
        EXPECT_EQ(checked.hasValue(), !c.refused);
        // EXPECT_EQ does not end the test, so after a mismatch this condition keeps error() from
        // being called on a successful result.
        if (c.refused && !checked) {
            EXPECT_EQ(checked.error(), *c.refused);
        }
    }
}

TEST(Organizing, SharedColorOfListedNotes)
{
    const LibraryState state = library({}, {u"r1.md"_qs, u"r2.md"_qs, u"plain.md"_qs},
                                       {{u"r1.md"_qs, NoteColor::red}, {u"r2.md"_qs, NoteColor::red}});
    struct Case {
        QStringList notes;
        std::optional<NoteColor> color;
    };
    // NoteColor::none is a real answer, meaning that the listed notes agree on having no color,
    // while nullopt means that they differ or that none is listed. Unlisted notes are passed over:
    // r1 and r2 still share red with unlisted.md beside them.
    const Case cases[] = {
        {{u"r1.md"_qs, u"r2.md"_qs}, NoteColor::red},
        {{u"r1.md"_qs, u"r2.md"_qs, u"unlisted.md"_qs}, NoteColor::red},
        {{u"r1.md"_qs, u"plain.md"_qs}, std::nullopt},
        {{u"plain.md"_qs}, NoteColor::none},
        {{u"unlisted.md"_qs, u".trash/r1.md"_qs}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Organizing::sharedColor(notes(c.notes), state), c.color) << c.notes.join(u',').toStdString();
}
