/*
 * Checks how items map to places in the .trash folder and back, which questions precede a
 * deletion, and how the state of the Trash follows library events. A trashed item keeps its whole
 * path below .trash, so its original place can be read from the path alone. ProjectTrash works on
 * paths, selections and a given TrashState, while TrashStates updates that state from events.
 * trashWith() builds states by hand, both as input and as the expected result of applying events.
 */
#include "core/organizing/ProjectTrash.h"
#include "testing/ProjectPaths.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::testpaths;

namespace {

NoteEntry entry(const QString& path) { return NoteEntry(note(path), Instant(), std::nullopt, NotePreview::text({}), NoteColor::none); }

// Entries are stored directly, without the filtering that a trash read goes through, so callers
// must pass only paths that belong in the Trash.
TrashState trashWith(std::initializer_list<const char16_t*> notes, std::initializer_list<const char16_t*> folders = {})
{
    TrashState state;
    for (const char16_t* n : notes)
        state.notes.emplace(note(QString::fromUtf16(n)), entry(QString::fromUtf16(n)));
    for (const char16_t* f : folders)
        state.folders.insert(folder(QString::fromUtf16(f)));
    return state;
}

}  // namespace

TEST(ProjectTrash, PlacesInsideAndOutsideTheTrash)
{
    struct Case {
        ProjectItem item;
        bool trashed;
        std::optional<ProjectItem> destination;  // for items outside the Trash
        // Set only for items inside the Trash; nullopt means that there is nowhere to put the item
        // back.
        std::optional<ProjectItem> original;
    };
    // The Trash itself does not count as trashed and has no original place. .trashy only begins
    // like .trash, so it is an ordinary folder and goes to .trash/.trashy.
    const Case cases[] = {
        {noteItem(u"Plan.md"_qs), false, noteItem(u".trash/Plan.md"_qs), std::nullopt},
        {noteItem(u"Ideas/Plan.md"_qs), false, noteItem(u".trash/Ideas/Plan.md"_qs), std::nullopt},
        {folderItem(u"Ideas"_qs), false, folderItem(u".trash/Ideas"_qs), std::nullopt},
        {folderItem(u"Ideas/Old"_qs), false, folderItem(u".trash/Ideas/Old"_qs), std::nullopt},
        {noteItem(u".trash/Plan.md"_qs), true, std::nullopt, noteItem(u"Plan.md"_qs)},
        {noteItem(u".trash/Ideas/Plan.md"_qs), true, std::nullopt, noteItem(u"Ideas/Plan.md"_qs)},
        {folderItem(u".trash/Old"_qs), true, std::nullopt, folderItem(u"Old"_qs)},
        {folderItem(u".trash"_qs), false, std::nullopt, std::nullopt},  // the Trash itself
        {noteItem(u".trashy/x.md"_qs), false, noteItem(u".trash/.trashy/x.md"_qs), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.description().toStdString());
        EXPECT_EQ(ProjectTrash::isTrashed(c.item), c.trashed);
        EXPECT_EQ(ProjectTrash::originalLocation(c.item), c.original);
        // Rows without a destination are the trashed items and the Trash itself. For the others
        // the trip must be reversible: Ideas/Plan.md goes to .trash/Ideas/Plan.md, and
        // originalLocation has to lead back to Ideas/Plan.md.
        if (c.destination) {
            EXPECT_EQ(ProjectTrash::destination(c.item), *c.destination);
            EXPECT_EQ(ProjectTrash::originalLocation(*c.destination), c.item);
        }
    }
    // The root is never trashed; its place would be the Trash itself.
    EXPECT_EQ(ProjectTrash::destination(folderItem(u""_qs)), ProjectItem::folder(ProjectTrash::folder()));
    // contains() includes the Trash folder itself, whereas isTrashed() is false for it.
    EXPECT_TRUE(ProjectTrash::contains(ProjectTrash::folder()));
    EXPECT_TRUE(ProjectTrash::contains(folder(u".trash/A"_qs)));
    EXPECT_FALSE(ProjectTrash::contains(FolderPath::root()));
    EXPECT_EQ(ProjectTrash::destinationFolder(folder(u"A/B"_qs)), folder(u".trash/A/B"_qs));
}

TEST(ProjectTrash, PutBackTargetsTakeAFreeName)
{
    struct Case {
        ProjectItem place;
        QStringList taken;
        ProjectItem target;
    };
    // Names are compared whole and without regard to letter case, so plan.md blocks Plan.md but a
    // folder called Plan does not. Numbering starts at 2, goes before the extension and takes the
    // first free number: with Plan.md and plan 2.md taken, the result is Plan 3.md. A taken Plan
    // 2.md does not matter while Plan.md is free. The root has no name to change and comes back as
    // it is.
    const Case cases[] = {
        {noteItem(u"Ideas/Plan.md"_qs), {}, noteItem(u"Ideas/Plan.md"_qs)},
        {noteItem(u"Ideas/Plan.md"_qs), {u"plan.md"_qs}, noteItem(u"Ideas/Plan 2.md"_qs)},
        {noteItem(u"Ideas/Plan.md"_qs), {u"Plan.md"_qs, u"plan 2.md"_qs}, noteItem(u"Ideas/Plan 3.md"_qs)},
        {noteItem(u"Ideas/Plan.md"_qs), {u"Plan"_qs, u"Plan 2.md"_qs}, noteItem(u"Ideas/Plan.md"_qs)},
        {folderItem(u"A/Old"_qs), {u"old"_qs}, folderItem(u"A/Old 2"_qs)},
        {folderItem(u"Old"_qs), {u"Notes.md"_qs}, folderItem(u"Old"_qs)},
        {folderItem(u""_qs), {u"x"_qs}, folderItem(u""_qs)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectTrash::putBackTarget(c.place, c.taken), c.target) << c.taken.join(u',').toStdString();
}

TEST(ProjectTrash, EnclosingFoldersDeepestFirst)
{
    // The list leaves out both the item itself and .trash. That is why the folder .trash/A/B
    // yields only .trash/A, and an item directly in the Trash yields nothing, as does one outside
    // it.
    const std::pair<ProjectItem, std::vector<FolderPath>> cases[] = {
        {noteItem(u".trash/A/B/n.md"_qs), {folder(u".trash/A/B"_qs), folder(u".trash/A"_qs)}},
        {folderItem(u".trash/A/B"_qs), {folder(u".trash/A"_qs)}},
        {noteItem(u".trash/n.md"_qs), {}},
        {folderItem(u".trash/A"_qs), {}},
        {folderItem(u".trash"_qs), {}},
        {folderItem(u""_qs), {}},
        {noteItem(u"Ideas/n.md"_qs), {}},
    };
    for (const auto& [item, folders] : cases)
        EXPECT_EQ(ProjectTrash::enclosingFolders(item), folders) << item.description().toStdString();
}

TEST(ProjectTrash, PutBackAndDeletionQuestionsOfASelection)
{
    const TrashState trash = trashWith({u".trash/b.md", u".trash/Ideas/Plan.md", u".trash/a.md"}, {u".trash/Ideas"});
    // gone.md is selected but not in the Trash, as when a selection outlives its note. It must be
    // skipped in both the items to put back and the counts.
    const std::unordered_set<NotePath> selected = {note(u".trash/b.md"_qs), note(u".trash/Ideas/Plan.md"_qs),
                                                   note(u".trash/gone.md"_qs), note(u".trash/a.md"_qs)};
    // Each pair holds the original place first and the item in the Trash second. The selection is
    // an unordered set, so the order expected here has to come from sorting: Ideas/Plan.md, a.md,
    // b.md.
    const std::vector<TrashedItem> expected = {
        {noteItem(u"Ideas/Plan.md"_qs), noteItem(u".trash/Ideas/Plan.md"_qs)},
        {noteItem(u"a.md"_qs), noteItem(u".trash/a.md"_qs)},
        {noteItem(u"b.md"_qs), noteItem(u".trash/b.md"_qs)},
    };
    EXPECT_EQ(ProjectTrash::itemsToPutBack(selected, trash), expected);
    // A note outside the Trash is ignored even though .trash/a.md exists.
    EXPECT_TRUE(ProjectTrash::itemsToPutBack({note(u"a.md"_qs)}, trash).empty());

    struct Case {
        std::unordered_set<NotePath> selected;
        std::optional<DeletionQuestion> question;
    };
    // Only notes still in the Trash count, so four selected give a question about 3. When a single
    // one remains, the question names it by its title without .md.
    const Case cases[] = {
        {selected, DeletionQuestion::notes(3)},
        {{note(u".trash/Ideas/Plan.md"_qs), note(u".trash/gone.md"_qs)}, DeletionQuestion::note(u"Plan"_qs)},
        {{note(u".trash/gone.md"_qs)}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectTrash::deletionQuestion(c.selected, trash), c.question);

    // The number counts notes, not folders. A Trash holding just an empty folder still asks, with
    // 0, and only a Trash without notes and folders asks nothing.
    EXPECT_EQ(TrashStates::emptyTrashQuestion(trash), DeletionQuestion::emptyTrash(3));
    EXPECT_EQ(TrashStates::emptyTrashQuestion(trashWith({}, {u".trash/Empty"})), DeletionQuestion::emptyTrash(0));
    EXPECT_EQ(TrashStates::emptyTrashQuestion(TrashState()), std::nullopt);
}

TEST(TrashStates, EachTrashReadReplacesTheState)
{
    auto read = [](std::vector<const char16_t*> notes, std::vector<const char16_t*> folders) {
        TrashContents contents;
        for (const char16_t* n : notes)
            contents.notes.push_back(entry(QString::fromUtf16(n)));
        for (const char16_t* f : folders)
            contents.folders.insert(folder(QString::fromUtf16(f)));
        return LibraryEvent::trashRead(std::move(contents));
    };
    // The first read mixes in outside.md, Elsewhere and .trash itself, which must not enter the
    // state.
    const LibraryEvent first = read({u".trash/a.md", u"outside.md", u".trash/Old/b.md"}, {u".trash/Old", u".trash", u"Elsewhere"});
    const LibraryEvent second = read({u".trash/c.md"}, {});

    TrashState state;
    EXPECT_TRUE(TrashStates::applying(state, first));
    EXPECT_EQ(state, trashWith({u".trash/a.md", u".trash/Old/b.md"}, {u".trash/Old"}));
    // The return value tells whether the state changed, so the same read a second time gives
    // false.
    EXPECT_FALSE(TrashStates::applying(state, first));
    // A single noteGone leaves the state alone, even for a note that is in the Trash; only a trash
    // read changes it.
    EXPECT_FALSE(TrashStates::applying(state, LibraryEvent::noteGone(note(u".trash/a.md"_qs))));
    EXPECT_FALSE(TrashStates::applying(state, LibraryEvent::loaded()));

    // The events of a batch apply in order and the last read stands. The state already equals the
    // first read, and after the detour through the second it does so again, yet the result is true
    // because it changed on the way.
    EXPECT_TRUE(TrashStates::applying(state, LibraryEvent::batch({second, LibraryEvent::loaded(), first})));
    EXPECT_EQ(state, trashWith({u".trash/a.md", u".trash/Old/b.md"}, {u".trash/Old"}));
    EXPECT_TRUE(TrashStates::applying(state, LibraryEvent::batch({first, second})));
    EXPECT_EQ(state, trashWith({u".trash/c.md"}));
    // An empty read is a read as well and clears the state.
    EXPECT_TRUE(TrashStates::applying(state, LibraryEvent::trashRead(TrashContents::empty())));
    EXPECT_EQ(state, TrashState());

    // A later entry for the same path stands.
    TrashContents twice;
    // Both entries have the same path and differ only in color, so the color shows which one was
    // kept.
    twice.notes = {entry(u".trash/a.md"_qs), entry(u".trash/a.md"_qs)};
    twice.notes.back().color = NoteColor::red;
    EXPECT_TRUE(TrashStates::applying(state, LibraryEvent::trashRead(twice)));
    EXPECT_EQ(state.notes.at(note(u".trash/a.md"_qs)).color, NoteColor::red);
}

TEST(ProjectTrash, FoldersShownBesideListedNotes)
{
    ProjectSearch idle;
    ProjectSearch searching;
    searching.settingText(u"plan");
    // Stops the test if the text did not start a search, since the searching cases below would
    // then prove nothing.
    ASSERT_TRUE(searching.query.isActive());
    struct Case {
        const char16_t* note;
        // Points to one of the two searches above, which outlive the table.
        const ProjectSearch* search;
        std::optional<FolderPath> folder;
    };
    // A note in the Trash shows its original folder whether or not a search is active; other notes
    // show theirs only while searching. For .trash/Plan.md the answer is the root, which is a
    // folder and not the same as nullopt.
    const Case cases[] = {
        {u"Ideas/Plan.md", &idle, std::nullopt},
        {u"Ideas/Plan.md", &searching, folder(u"Ideas"_qs)},
        {u".trash/Ideas/Plan.md", &idle, folder(u"Ideas"_qs)},
        {u".trash/Ideas/Plan.md", &searching, folder(u"Ideas"_qs)},
        {u".trash/Plan.md", &idle, FolderPath::root()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectTrash::originalFolder(note(QString::fromUtf16(c.note)), *c.search), c.folder);

    // Folders appear in the Trash or during an active search; an idle view of all notes or of one
    // folder goes without them.
    EXPECT_FALSE(ProjectTrash::showsFolders(idle, FolderSelection::allNotes()));
    EXPECT_FALSE(ProjectTrash::showsFolders(idle, FolderSelection::folder(folder(u"A"_qs))));
    EXPECT_TRUE(ProjectTrash::showsFolders(idle, FolderSelection::trash()));
    EXPECT_TRUE(ProjectTrash::showsFolders(searching, FolderSelection::folder(folder(u"A"_qs))));
}
