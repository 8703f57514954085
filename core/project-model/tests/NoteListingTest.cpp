/*
 * Checks which notes a listing holds, in what order, and which message or today row comes with
 * them. The tests build small libraries from paths, hand them over with a selection, a search, a
 * sort and the trash, and compare the resulting paths and optional values. Hits in saved text are
 * supplied by the tests, while titles and the open note's text are matched during the call.
 * Messages also depend on whether the library is ready, loading or failed, because an empty list
 * is not final while notes are still being read.
 */
#include "core/project-model/NoteListing.h"
#include "core/project-model/tests/BrowsingFixtures.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pennwick;
using namespace pennwick::fixtures;

namespace {

const NoteSort byName{NoteSort::Key::name, NoteSort::Direction::ascending};
const FolderSelection rootRow = FolderSelection::folder(FolderPath::root());
// A fixed day keeps the results independent of the clock. Together with the journal folder it
// points at Journal/2024-03-05.md, so the paths in the today tests must change along with it.
const QString today = u"2024-03-05"_qs;
const FolderPath journal = folder(u"Journal"_qs);

// Leaving out the hits gives a search still waiting for its answer; an empty set gives one that
// was answered with nothing found. The message tests rely on that difference. The open note is
// passed on only together with hits, so giving it alone has no effect.
ProjectSearch searching(const char16_t* text, std::optional<std::unordered_set<NotePath>> hits = std::nullopt,
                        std::optional<OpenNoteText> open = std::nullopt)
{
    ProjectSearch search;
    search.settingText(QString::fromUtf16(text));
    // The answer is handed in with the words of the query it belongs to, taken from the search
    // itself after its text is set, so settingText has to come first.
    if (hits)
        search.receivingResults(search.query.words(), *hits, open);
    return search;
}

std::vector<QString> texts(std::initializer_list<const char16_t*> list)
{
    std::vector<QString> result;
    for (const char16_t* t : list)
        result.push_back(QString::fromUtf16(t));
    return result;
}

}  // namespace

TEST(NoteListing, SearchResultsRankExactThenTitleThenText)
{
    // Explanation.md is there as a near miss: its title contains "plan" but not "trip", and one
    // word of two is not enough. Notes.md has no matching title and gets in through the supplied
    // hit alone.
    const LibraryState library = libraryOf({u"A/Trip Plan.md", u"B/trip  PLAN.md", u"Plan for the trip.md",
                                            u"C/plan trip.md", u"Notes.md", u"Other.md", u"Explanation.md"});
    const ProjectSearch search = searching(u"trip plan", std::unordered_set{notePath(u"Notes.md"_qs)});
    // An exact title may differ in letter case and in the number of spaces. The B note comes
    // before the A note although both the input and the folder names have them the other way
    // round, so the name sort decides within a rank. Plan for the trip and plan trip hold both
    // words in another order and form the second rank.
    EXPECT_EQ(pathsOf(NoteListing::searchResults(library, byName, search)),
              texts({u"B/trip  PLAN.md", u"A/Trip Plan.md",  // exact, in the sort's order
                     u"Plan for the trip.md", u"C/plan trip.md", u"Notes.md"}));

    // A search without words lists nothing, rather than matching the whole library.
    EXPECT_EQ(NoteListing::searchResults(library, byName, ProjectSearch()), std::vector<NoteEntry>{});
}

TEST(NoteListing, TheOpenNotesCurrentTextDecides)
{
    const LibraryState library = libraryOf({u"Notes.md", u"Other.md", u"Trip.md"});
    // The same hit serves every case, as if the saved text of Notes.md had matched. The open text
    // overrides it in both directions: "Nothing" removes Notes.md, and "A trip" adds Other.md,
    // which is not among the hits. Trip.md stays in all three cases because its title matches
    // whatever its text says.
    const std::unordered_set<NotePath> hits{notePath(u"Notes.md"_qs)};
    struct Case {
        const char* why;
        OpenNoteText open;
        std::vector<QString> expected;
    } cases[] = {
        {"found in saved text, gone from the open text", {notePath(u"Notes.md"_qs), u"Nothing"_qs}, texts({u"Trip.md"})},
        {"missing from saved text, typed in the open one", {notePath(u"Other.md"_qs), u"A trip"_qs},
         texts({u"Trip.md", u"Notes.md", u"Other.md"})},
        {"a title match the open text no longer backs", {notePath(u"Trip.md"_qs), u"anything"_qs},
         texts({u"Trip.md", u"Notes.md"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pathsOf(NoteListing::searchResults(library, byName, searching(u"trip", hits, c.open))), c.expected)
            << c.why;
}

TEST(NoteListing, MessagesWhileSearching)
{
    const LibraryState ready = libraryOf({u"Notes.md"});
    const LibraryState loading = libraryOf({u"Notes.md"}, {}, Reading::loading);
    // An answer with no hits becomes noResults only once the library is ready; during loading the
    // message stays at searching, since more notes may arrive. In the last case the title match
    // Notes.md is listed before any answer, so no message is needed, and selecting the trash does
    // not keep the search from finding it.
    struct Case {
        const char* why;
        ProjectSearch search;
        const LibraryState& library;
        FolderSelection selected;
        std::optional<NoteListMessage> expected;
    } cases[] = {
        {"waiting", searching(u"zebra"), ready, rootRow, NoteListMessage::searching},
        {"answered", searching(u"zebra", std::unordered_set<NotePath>{}), ready, rootRow, NoteListMessage::noResults},
        {"answered while loading", searching(u"zebra", std::unordered_set<NotePath>{}), loading, rootRow,
         NoteListMessage::searching},
        {"a title result while waiting", searching(u"notes"), ready, FolderSelection::trash(), std::nullopt},
    };
    for (const Case& c : cases) {
        const NoteListing listing = NoteListing::make(c.selected, c.search, byName, journal, today, {}, c.library);
        EXPECT_EQ(listing.message, c.expected) << c.why;
        // A search leaves no today row, even with the project folder selected and the library
        // ready.
        EXPECT_FALSE(listing.today) << c.why;
    }
}

TEST(NoteListing, TrashListsEveryTrashedNoteSorted)
{
    // Trashed notes come in a map of their own, apart from the library, and each key has to repeat
    // the path of its entry. The note in the subfolder Old is listed along with the one directly
    // in the trash, and a.md comes before b.md by name. The library's c.md must not show up.
    const TrashNotes trash{{notePath(u".trash/b.md"_qs), note(u".trash/b.md"_qs)},
                           {notePath(u".trash/Old/a.md"_qs), note(u".trash/Old/a.md"_qs)}};
    const LibraryState library = libraryOf({u"c.md"});
    const NoteListing listing = NoteListing::make(FolderSelection::trash(), {}, byName, journal, today, trash, library);
    EXPECT_EQ(pathsOf(listing.notes), texts({u".trash/Old/a.md", u".trash/b.md"}));
    EXPECT_EQ(listing.message, std::nullopt);

    EXPECT_EQ(NoteListing::make(FolderSelection::trash(), {}, byName, journal, today, {}, library).message,
              NoteListMessage::emptyTrash);
    // With no trashed notes, the state of the library picks the message: emptyTrash when ready,
    // loading while it is still being read.
    EXPECT_EQ(NoteListing::make(FolderSelection::trash(), {}, byName, journal, today, {},
                                libraryOf({}, {}, Reading::loading))
                  .message,
              NoteListMessage::loading);
    // Trashed notes are never search results.
    EXPECT_EQ(NoteListing::make(FolderSelection::trash(), searching(u"a", std::unordered_set<NotePath>{}), byName,
                                journal, today, trash, library)
                  .message,
              NoteListMessage::noResults);
}

TEST(NoteListing, FolderMessages)
{
    // The second argument names folders that cannot be listed, the third the reading state, which
    // is ready if left out.
    const LibraryState library = libraryOf({u"A/a.md"}, {u"Locked"});
    const LibraryState loading = libraryOf({u"A/a.md"}, {}, Reading::loading);
    const LibraryState failed = libraryOf({}, {}, Reading::failed);
    // Notes to show win over any state, so folder A has no message even while loading. An empty
    // folder reports loading until reading is done, and unreadable is kept for a folder that
    // itself cannot be listed: a library that failed as a whole gives empty for all notes.
    struct Case {
        const char* why;
        FolderSelection selected;
        const LibraryState& library;
        std::optional<NoteListMessage> expected;
    } cases[] = {
        {"a folder with notes", row(u"A"), library, std::nullopt},
        {"all notes", FolderSelection::allNotes(), library, std::nullopt},
        {"a folder that cannot be listed", row(u"Locked"), library, NoteListMessage::unreadable},
        {"an empty folder", row(u"Empty"), library, NoteListMessage::empty},
        {"still loading", row(u"Empty"), loading, NoteListMessage::loading},
        {"loading, but notes to show", row(u"A"), loading, std::nullopt},
        {"no notes at all", FolderSelection::allNotes(), failed, NoteListMessage::empty},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteListing::folderMessage(c.selected, c.library), c.expected) << c.why;
}

TEST(NoteListing, TodayRowAboveTheProjectFolder)
{
    const LibraryState library = libraryOf({u"Journal/2024-03-05.md", u"b.md", u"a.md"});
    // The row reaches into the journal folder, while the list below keeps to notes directly in the
    // project folder.
    const NoteListing root = NoteListing::make(rootRow, {}, byName, journal, today, {}, library);
    EXPECT_EQ(root.today, TodayRow::note(note(u"Journal/2024-03-05.md"_qs)));
    EXPECT_EQ(pathsOf(root.notes), texts({u"a.md", u"b.md"}));
    EXPECT_EQ(root.message, std::nullopt);

    // Nothing listed, yet no message: the row invites to start today's note.
    const NoteListing empty = NoteListing::make(rootRow, {}, byName, journal, today, {}, libraryOf({u"Journal/x.md"}));
    EXPECT_EQ(empty.today, TodayRow::start());
    EXPECT_EQ(empty.notes, std::vector<NoteEntry>{});
    EXPECT_EQ(empty.message, std::nullopt);

    // Today's note in the project folder itself is not listed twice.
    const LibraryState inRoot = libraryOf({u"2024-03-05.md", u"a.md"});
    const NoteListing daily = NoteListing::make(rootRow, {}, byName, FolderPath::root(), today, {}, inRoot);
    EXPECT_EQ(daily.today, TodayRow::note(note(u"2024-03-05.md"_qs)));
    EXPECT_EQ(pathsOf(daily.notes), texts({u"a.md"}));

    // With the journal itself selected there is no row, so today's note appears in the list like
    // any other.
    const NoteListing other = NoteListing::make(row(u"Journal"), {}, byName, journal, today, {}, library);
    EXPECT_EQ(other.today, std::nullopt);
    EXPECT_EQ(pathsOf(other.notes), texts({u"Journal/2024-03-05.md"}));
}

TEST(TodayRow, ShowsOnlyUnderTheProjectFolderWhileReady)
{
    const LibraryState ready = libraryOf({u"Journal/2024-03-05.md"});
    // This library is ready but lacks today's file, so the row offers to start the note instead of
    // showing it.
    const LibraryState notYetRead = libraryOf({u"Journal/older.md"});
    const TodaysNote daily{journal, today};
    const TodaysNote noFolder{std::nullopt, today};
    // Starting from a case that shows the row, the later ones change one input each, and a single
    // unmet condition is enough to drop it. In the loading and failed cases today's note is
    // already in the library, yet the row stays away until the state is ready.
    struct Case {
        const char* why;
        std::optional<TodaysNote> today;
        FolderSelection selected;
        std::vector<QString> words;
        LibraryState library;
        std::optional<TodayRow> expected;
    } cases[] = {
        {"today's note", daily, rootRow, {}, ready, TodayRow::note(note(u"Journal/2024-03-05.md"_qs))},
        {"not read yet", daily, rootRow, {}, notYetRead, TodayRow::start()},
        {"no daily folder", noFolder, rootRow, {}, ready, std::nullopt},
        {"no today value", std::nullopt, rootRow, {}, ready, std::nullopt},
        {"another folder", daily, row(u"Journal"), {}, ready, std::nullopt},
        {"all notes", daily, FolderSelection::allNotes(), {}, ready, std::nullopt},
        {"the trash", daily, FolderSelection::trash(), {}, ready, std::nullopt},
        {"a search", daily, rootRow, texts({u"trip"}), ready, std::nullopt},
        {"loading", daily, rootRow, {}, libraryOf({u"Journal/2024-03-05.md"}, {}, Reading::loading), std::nullopt},
        {"failed", daily, rootRow, {}, libraryOf({u"Journal/2024-03-05.md"}, {}, Reading::failed), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TodayRow::forListing(c.today, c.selected, c.words, c.library), c.expected) << c.why;
}
