// A listing kept up to date note by note, or by merging many notes at once, must be the
// listing made anew after every kind of change, in every sort, with and without today's row; and so must the list's rows and the board's cards and
// columns that follow it.
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtPrinters.h"
#include "testing/QtEvents.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>

#include <algorithm>
#include <functional>
#include <random>
#include <unordered_map>
#include <unordered_set>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace listingEditsTest {

const QStringList names{"Apple", "apple", "Banana", "Note 2", "Note 10", "Note 1", "Zebra", "Ångström", "Diary",
                        "diary", "Ideas", "ideas 3", "Zoo", "Mango", "Kiwi", "Lime",
                        // Alike well past the heads of their collation keys.
                        "Meeting notes of the project team 1", "Meeting notes of the project team 2",
                        "meeting notes of the project team 2"};

FolderPath work() { return NotesWorld::folder({"Work"}); }

// Few distinct minutes, so that dates tie and the titles and paths decide.
NoteEntry randomEntry(std::mt19937& random, NotePath path)
{
    const int minutes = int(random() % 6) * 30;
    const Instant at = *Instant::fromDateTime(NotesWorld::fixedNow().addSecs(-60 * qint64(minutes)));
    const Instant made = *Instant::fromDateTime(NotesWorld::fixedNow().addSecs(-60 * qint64(random() % 3) * 45));
    const QString excerpt = QStringLiteral("words ").repeated(int(random() % 40));
    return NoteEntry(std::move(path), at, made, NotePreview::text(excerpt),
                     NoteColors::allCases()[random() % NoteColors::allCases().size()]);
}

NotePath randomPath(std::mt19937& random)
{
    FolderPath folder = random() % 3 == 0 ? work() : FolderPath::root();
    if (random() % 8 == 0)
        return NotePath(FolderPath::root(), NotesWorld::todaysFile());
    return NotePath(std::move(folder), names[qsizetype(random() % std::uint32_t(names.size()))] + QStringLiteral(".md"));
}

struct Case {
    const char* name;
    FolderSelection folder;
    bool today;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// A world of `count` random notes in the project folder and Work, sorted by `sort`,
// showing the case's folder, with the list's rows and a board 700 wide made over it.
struct Shown {
    using Notes = std::pair<std::vector<NoteEntry>, std::vector<NoteEntry>>;

    NotesWorld world;
    bool shows;
    NoteListRows rows{*world.shown};
    NoteBoardModel board{*world.shown, world.actions};

    Shown(std::mt19937& random, int count, const Case& c, const NoteSort& sort) : Shown(randomNotes(random, count), c, sort) {}

private:
    Shown(Notes notes, const Case& c, const NoteSort& sort)
        : world(std::move(notes.first), std::move(notes.second)), shows(show(world, c, sort))
    {
        board.setBoardWidth(700);
    }
    static Notes randomNotes(std::mt19937& random, int count)
    {
        Notes notes;
        for (int i = 0; i < count; ++i) {
            NoteEntry entry = randomEntry(random, randomPath(random));
            (entry.path.folder.isRoot() ? notes.first : notes.second).push_back(entry);
        }
        return notes;
    }
    static bool show(NotesWorld& world, const Case& c, const NoteSort& sort)
    {
        world.preferences.setNoteSort(sort);
        if (c.today)
            world.preferences.setDailyFolder(FolderPath::root());
        world.selectFolder(c.folder);
        return true;
    }
};

// The listing in `sort`, the list's rows and the board's cards and columns are what
// making them anew gives.
void expectMadeAnew(NotesWorld& world, const NoteSort& sort, const NoteListRows& rows, const NoteBoardModel& board)
{
    const QDate day = world.clock.today();
    const NoteListing made =
        NoteListing::make(world.selection().folder, world.search.state(), sort, world.shown->todaysNote().folder,
                          DailyNote::title(day.year(), day.month(), day.day()), world.library.trash().notes,
                          world.library.state());
    ASSERT_EQ(world.shown->listing(), made);
    // Each row of a note the library holds shares the library's own entry, never a copy;
    // the Trash's notes are the trash's.
    const ListedNotes& listed = world.shown->listing().notes;
    if (world.selection().folder.kind() != FolderSelection::Kind::trash) {
        for (std::size_t i = 0; i < listed.size(); ++i)
            ASSERT_TRUE(listed.shares(i)) << listed[i].path.description().toStdString();
    }

    const std::vector<ShownItem> items = ShownItem::of(made);
    ASSERT_EQ(rows.rowCount(), int(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(rows.rowAt(int(i)), items[i]);
        ASSERT_EQ(rows.rowOf(items[i].id()), int(i));
    }

    NoteBoardModel fresh(*world.shown, world.actions);
    fresh.setBoardWidth(700);
    ASSERT_EQ(board.cards(), fresh.cards());
    ASSERT_EQ(board.columns(), fresh.columns());
    for (std::size_t i = 0; i < items.size(); ++i)
        ASSERT_EQ(board.positionOf(items[i].id()), int(i));
    // Every note the edits may have taken away is found where it is shown, or nowhere.
    std::unordered_map<ListRow, int> shownAt;
    for (std::size_t i = 0; i < items.size(); ++i)
        shownAt.emplace(items[i].id(), int(i));
    for (const FolderPath& folder : {FolderPath::root(), work()})
        for (const QString& name : names) {
            const ListRow row = ListRow::note(NotePath(folder, name + QStringLiteral(".md")));
            const auto found = shownAt.find(row);
            ASSERT_EQ(board.positionOf(row), found == shownAt.end() ? std::nullopt : std::optional<int>(found->second));
        }
}

class ListingEditsTest : public ::testing::TestWithParam<Case> {
protected:
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
};

TEST_P(ListingEditsTest, NoteByNoteGivesWhatMakingAnewGives)
{
    const Case& c = GetParam();
    for (const NoteSort::Key key : NoteSort::Keys::allCases) {
        for (const NoteSort::Direction direction : NoteSort::Directions::allCases) {
            const NoteSort sort{key, direction};
            SCOPED_TRACE((NoteSort::Keys::raw(key) + u' ' + NoteSort::Directions::raw(direction)).toStdString());
            std::mt19937 random(std::uint32_t(int(key) * 7 + int(direction)));
            Shown shown(random, 10, c, sort);
            NotesWorld& world = shown.world;
    NoteListRows& rows = shown.rows;
    NoteBoardModel& board = shown.board;

            int edited = 0;
            QObject::connect(world.shown.get(), &ShownNotes::listingChanged, 
                             [&](const std::optional<std::vector<ListingEdit>>& edits) { edited += edits ? 1 : 0; });
            // Each edit finds the rows as the edits before it left them: the note at its
            // old place before it, its new entry at its new place after it.
            const auto notePosition = [&](std::size_t at) { return int(world.shown->rows().offset() + at); };
            std::optional<NotePath> editing;
            QObject::connect(world.shown.get(), &ShownNotes::rowAboutToBeEdited, [&](const ListingEdit& edit) {
                editing = edit.entry ? std::optional(edit.entry->path) : std::nullopt;
                if (edit.from) {
                    const ShownItem row = rows.rowAt(notePosition(*edit.from));
                    ASSERT_TRUE(row.entry);
                    editing = row.entry->path;
                    EXPECT_TRUE(!edit.entry || edit.entry->path == row.entry->path);
                    EXPECT_EQ(rows.rowOf(row.id()), notePosition(*edit.from));
                }
            });
            QObject::connect(world.shown.get(), &ShownNotes::rowEdited, [&](const ListingEdit& edit) {
                ASSERT_TRUE(editing);
                const std::optional<int> row = rows.rowOf(ListRow::note(*editing));
                if (!edit.to) {
                    EXPECT_FALSE(row);
                    return;
                }
                EXPECT_EQ(row, notePosition(*edit.to));
                EXPECT_EQ(*rows.rowAt(notePosition(*edit.to)).entry, *edit.entry);
            });
            for (int step = 0; step < 120; ++step) {
                SCOPED_TRACE(step);
                const NotePath path = randomPath(random);
                switch (random() % 9) {
                case 0:
                    world.library.apply(LibraryEvent::noteGone(path));
                    break;
                case 1: {  // a rename: one note gone, another read, as one change
                    const NotePath to = randomPath(random);
                    world.library.apply(LibraryEvent::batch(
                        {LibraryEvent::noteGone(path), LibraryEvent::noteRead(randomEntry(random, to))}));
                    break;
                }
                case 2: {  // many notes at once, as the watcher or an opening project sends them
                    std::vector<LibraryEvent> events;
                    for (int n = 0; n < 30; ++n) {
                        const NotePath each = randomPath(random);
                        events.push_back(random() % 4 == 0 ? LibraryEvent::noteGone(each)
                                                           : LibraryEvent::noteRead(randomEntry(random, each)));
                    }
                    world.library.apply(LibraryEvent::batch(std::move(events)));
                    break;
                }
                case 3: {  // a folder read anew: some notes kept, changed, new or gone
                    const FolderPath folder = random() % 2 == 0 ? work() : FolderPath::root();
                    FolderContents contents;
                    if (folder.isRoot() && random() % 4 != 0)
                        contents.folders.append(QStringLiteral("Work"));
                    const int count = int(random() % 24);
                    for (int n = 0; n < count; ++n)
                        contents.notes.push_back(randomEntry(
                            random, NotePath(folder, names[qsizetype(random() % std::uint32_t(names.size()))] + QStringLiteral(".md"))));
                    world.library.apply(LibraryEvent::folderRead(folder, std::move(contents)));
                    break;
                }
                case 4:
                    world.library.apply(LibraryEvent::folderGone(work()));
                    break;
                default:
                    world.library.apply(LibraryEvent::noteRead(randomEntry(random, path)));
                }
                ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, rows, board));
            }
            EXPECT_GT(edited, 20);
        }
    }
}

// A new sort moves the rows the list shows, so the selection and the current row stay on
// their notes, and gives the listing, rows and cards that making them anew gives; the
// title keys kept from the sorts before serve the next, through notes changed between.
TEST_P(ListingEditsTest, ANewSortMovesTheRowsToWhatMakingAnewGives)
{
    const Case& c = GetParam();
    std::mt19937 random(11);
    Shown shown(random, 24, c, NoteSort::standard());
    NotesWorld& world = shown.world;
    NoteListRows& rows = shown.rows;
    NoteBoardModel& board = shown.board;
    int resets = 0;
    QObject::connect(&rows, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });

    std::vector<NoteSort> sorts;
    for (int round = 0; round < 3; ++round)
        for (const NoteSort::Key key : NoteSort::Keys::allCases)
            for (const NoteSort::Direction direction : NoteSort::Directions::allCases)
                sorts.push_back({key, direction});
    std::shuffle(sorts.begin(), sorts.end(), random);
    for (std::size_t step = 0; step < sorts.size(); ++step) {
        const NoteSort& sort = sorts[step];
        SCOPED_TRACE((NoteSort::Keys::raw(sort.key) + u' ' + NoteSort::Directions::raw(sort.direction)).toStdString());
        if (step % 4 == 3)  // a note changed or renamed between sorts
            world.library.apply(LibraryEvent::batch(
                {LibraryEvent::noteGone(randomPath(random)), LibraryEvent::noteRead(randomEntry(random, randomPath(random)))}));
        const int last = rows.rowCount() - 1;
        ASSERT_GE(last, 1);
        const QPersistentModelIndex first = rows.index(0);
        const QPersistentModelIndex end = rows.index(last);
        const ListRow firstRow = rows.rowAt(0).id();
        const ListRow endRow = rows.rowAt(last).id();
        resets = 0;

        world.preferences.setNoteSort(sort);

        ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, rows, board));
        EXPECT_EQ(resets, 0);
        ASSERT_TRUE(first.isValid() && end.isValid());
        EXPECT_EQ(rows.rowAt(first.row()).id(), firstRow);
        EXPECT_EQ(rows.rowAt(end.row()).id(), endRow);
    }
}

// The board of the list layout is never read while the sort and the notes change; when
// it is shown at last, its columns are those a board made then would deal.
TEST_P(ListingEditsTest, AnUnreadBoardShownAfterSortsAndEditsShowsWhatAFreshOneShows)
{
    const Case& c = GetParam();
    std::mt19937 random(23);
    Shown shown(random, 24, c, NoteSort::standard());
    NotesWorld& world = shown.world;
    NoteSort sort = NoteSort::standard();
    for (int step = 0; step < 9; ++step) {
        sort = {NoteSort::Keys::allCases[std::size_t(step) % NoteSort::Keys::allCases.size()],
                NoteSort::Directions::allCases[std::size_t(step) % 2]};
        world.preferences.setNoteSort(sort);
        if (step % 3 == 1)
            world.library.apply(LibraryEvent::noteRead(randomEntry(random, randomPath(random))));
    }
    ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, shown.rows, shown.board));
}

// Many notes coming at once, none leaving (a project's folders read as it opens), are
// inserted among the rows: nothing is made anew nor reordered, the rows shown before keep
// their persistent indexes, the selection and the current row stay on their notes, the
// list's signals tell exactly the rows that came, each where it is when told, and the
// listing, rows and cards are what making them anew gives.
TEST_P(ListingEditsTest, ManyComingNotesInsertTheirRowsWithoutMakingTheListAnew)
{
    const Case& c = GetParam();
    for (const NoteSort::Key key : NoteSort::Keys::allCases) {
        for (const NoteSort::Direction direction : NoteSort::Directions::allCases) {
            const NoteSort sort{key, direction};
            SCOPED_TRACE((NoteSort::Keys::raw(sort.key) + u' ' + NoteSort::Directions::raw(sort.direction)).toStdString());
            std::mt19937 random(std::uint32_t(int(key) * 5 + int(direction) + 1));
            Shown shown(random, 6, c, sort);
            NotesWorld& world = shown.world;
            NoteListRows& rows = shown.rows;
            int resets = 0;
            int others = 0;
            QObject::connect(&rows, &QAbstractItemModel::modelAboutToBeReset, [&] { ++resets; });
            QObject::connect(&rows, &QAbstractItemModel::layoutAboutToBeChanged, [&] { ++others; });
            QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeMoved, [&] { ++others; });
            QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, [&] { ++others; });
            // The rows as the signals tell them, checked against the model at each.
            std::vector<ListRow> told;
            const auto expectTold = [&] {
                ASSERT_EQ(rows.rowCount(), int(told.size()));
                for (std::size_t i = 0; i < told.size(); ++i) {
                    ASSERT_EQ(rows.rowAt(int(i)).id(), told[i]);
                    ASSERT_EQ(rows.rowOf(told[i]), int(i));
                }
            };
            QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex&, int first, int) {
                ASSERT_LE(first, int(told.size()));
                expectTold();
            });
            QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
                for (int row = first; row <= last; ++row)
                    told.insert(told.begin() + row, rows.rowAt(row).id());
                expectTold();
            });
            QItemSelectionModel selection(&rows);

            for (int step = 0; step < 6; ++step) {
                SCOPED_TRACE(step);
                std::vector<QPersistentModelIndex> kept;
                std::vector<ListRow> keptRows;
                for (int row = 0; row < rows.rowCount(); row += 3) {
                    kept.emplace_back(rows.index(row));
                    keptRows.push_back(rows.rowAt(row).id());
                }
                told.clear();
                for (int row = 0; row < rows.rowCount(); ++row)
                    told.push_back(rows.rowAt(row).id());
                // A few rows chosen, one of them current.
                selection.clear();
                std::unordered_set<ListRow> chosen;
                for (int row = step % 2; row < rows.rowCount(); row += 4) {
                    selection.select(rows.index(row), QItemSelectionModel::Select);
                    chosen.insert(rows.rowAt(row).id());
                }
                const int current = rows.rowCount() / 2;
                selection.setCurrentIndex(rows.index(current), QItemSelectionModel::NoUpdate);
                const ListRow currentRow = rows.rowAt(current).id();
                // New names only, in both folders, each note once; some steps a whole
                // folder's listing, others loose notes.
                std::vector<NoteEntry> coming;
                for (int n = 0; n < 20 + step * 7; ++n) {
                    const FolderPath folder = random() % 3 == 0 ? work() : FolderPath::root();
                    const QString name = names[qsizetype(random() % std::uint32_t(names.size()))] +
                                         QStringLiteral(" %1-%2.md").arg(step).arg(n);
                    coming.push_back(randomEntry(random, NotePath(folder, name)));
                }
                if (step % 2 == 0) {
                    std::vector<LibraryEvent> events;
                    for (const NoteEntry& entry : coming)
                        events.push_back(LibraryEvent::noteRead(entry));
                    world.library.apply(LibraryEvent::batch(std::move(events)));
                } else {
                    FolderContents contents;
                    contents.folders.append(QStringLiteral("Work"));
                    for (const NoteEntry& entry : world.library.state().notes(FolderSelection::folder(FolderPath::root())))
                        contents.notes.push_back(entry);
                    for (const NoteEntry& entry : coming)
                        if (entry.path.folder.isRoot())
                            contents.notes.push_back(entry);
                    world.library.apply(LibraryEvent::folderRead(FolderPath::root(), std::move(contents)));
                }

                ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, rows, shown.board));
                EXPECT_EQ(resets, 0);
                EXPECT_EQ(others, 0);
                ASSERT_NO_FATAL_FAILURE(expectTold());
                std::unordered_set<ListRow> stillChosen;
                for (const QModelIndex& index : selection.selectedIndexes())
                    stillChosen.insert(rows.rowAt(index.row()).id());
                EXPECT_EQ(stillChosen, chosen);
                EXPECT_EQ(rows.rowAt(selection.currentIndex().row()).id(), currentRow);
                for (std::size_t i = 0; i < kept.size(); ++i) {
                    ASSERT_TRUE(kept[i].isValid());
                    EXPECT_EQ(rows.rowAt(kept[i].row()).id(), keptRows[i]);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, ListingEditsTest,
                         ::testing::Values(Case{"ProjectFolderWithToday", FolderSelection::folder(FolderPath::root()), true},
                                           Case{"ProjectFolder", FolderSelection::folder(FolderPath::root()), false},
                                           Case{"Subfolder", FolderSelection::folder(work()), true},
                                           Case{"AllNotes", FolderSelection::allNotes(), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A project opening a folder at a time grows its listing a chunk at a time, and its rows
// by doubling; once it is read they are what making them anew gives, the listing keeping
// no room beyond its last chunk, its entries never moved to grow it.
TEST(OpeningListing, IsHeldInChunksOfItsSizeOnceRead)
{
    pennwick::testing::application<QGuiApplication>();
    std::mt19937 random(11);
    for (const NoteSort& sort : {NoteSort::standard(), NoteSort{NoteSort::Key::name, NoteSort::Direction::ascending}}) {
        NotesWorld world{std::vector<NoteEntry>{}};
        NoteListRows rows{*world.shown};
        NoteBoardModel board{*world.shown, world.actions};
        board.setBoardWidth(700);
        world.preferences.setNoteSort(sort);
        world.library.begin(nullptr);
        FolderContents contents;
        for (int slice = 0; slice < 5; ++slice) {
            for (int n = 0; n < 37; ++n)
                contents.notes.push_back(randomEntry(
                    random, NotePath(FolderPath::root(), QStringLiteral("Note %1-%2.md").arg(slice).arg(n))));
            world.library.apply(LibraryEvent::folderRead(FolderPath::root(), contents));
            ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, rows, board));
        }
        world.library.apply(LibraryEvent::loaded());

        ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, sort, rows, board));
        const ListedNotes& notes = world.shown->listing().notes;
        EXPECT_EQ(notes.size(), 185u);
        EXPECT_LT(notes.capacity(), notes.size() + Chunked<SharedEntry>::chunkSize);
        // The rows read the listing's own entries rather than copies of them.
        const ShownRows& shownRows = world.shown->rows();
        EXPECT_EQ(shownRows[shownRows.offset()].entry, &notes.front());
        EXPECT_EQ(shownRows[shownRows.size() - 1].entry, &notes.back());
    }
}

// The trash read anew changes the Trash's listing while it shows, and a folder's never.
TEST(TrashArrivals, GiveWhatMakingAnewGives)
{
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
    (void)app;
    std::mt19937 random(5);
    const Case showing[] = {{"Trash", FolderSelection::trash(), false}, {"ProjectFolder", FolderSelection::folder(FolderPath::root()), true}};
    for (const Case& c : showing) {
        SCOPED_TRACE(c.name);
        Shown shown(random, 12, c, NoteSort::standard());
        for (int step = 0; step < 6; ++step) {
            TrashContents trash;
            for (int n = 0; n < step * 3; ++n)
                trash.notes.push_back(randomEntry(random, NotePath(NotesWorld::folder({".trash"}), names[n % names.size()] + QStringLiteral(".md"))));
            shown.world.library.apply(LibraryEvent::trashRead(std::move(trash)));
            ASSERT_NO_FATAL_FAILURE(expectMadeAnew(shown.world, NoteSort::standard(), shown.rows, shown.board));
        }
    }
}

// A search's listing keeps its title matches while its words, the sort and the notes
// stay: hits arriving after them add rows at the end. After every step the listing,
// the rows and the board are what making them anew gives.
TEST(SearchArrivals, GiveWhatMakingAnewGives)
{
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
    (void)app;
    const auto at = [](const QString& name) { return NotesWorld::root(name + QStringLiteral(".md")); };
    std::vector<NoteEntry> notes;
    int minutes = 0;
    for (const QString& name : names)
        notes.push_back(NotesWorld::entry(FolderPath::root(), name + QStringLiteral(".md"), (minutes += 7) % 50));
    NotesWorld world(std::move(notes), {NotesWorld::entry(work(), QStringLiteral("Apple tree.md"), 3)});
    NoteListRows rows{*world.shown};
    NoteBoardModel board{*world.shown, world.actions};
    board.setBoardWidth(700);
    int resets = 0;
    int inserted = 0;
    QObject::connect(&rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
        inserted += last - first + 1;
    });
    const auto hits = [&](std::unordered_set<NotePath> found, std::optional<OpenNoteText> open = std::nullopt) {
        world.search.recordOpenNote(SearchHits{world.search.state().query, std::move(found)}, open);
    };
    // The hits with their text matches made apart, as the search makes them, from the
    // notes as they were at `revision`.
    const auto madeApart = [&](std::unordered_set<NotePath> found, std::optional<OpenNoteText> open,
                               std::uint64_t revision) {
        const SearchQuery query = world.search.state().query;
        auto texts = std::make_shared<const SearchTextMatches>(SearchTextMatches::make(
            world.library.state().notes(FolderSelection::allNotes()), found, query, world.preferences.values().noteSort,
            world.library.state().collationLocale(), revision));
        world.search.recordOpenNote(SearchHits{query, std::move(found)}, open, std::move(texts));
    };
    const auto now = [&] { return world.library.revision(); };
    struct Step {
        const char* what;
        std::function<void()> act;
        int resets;    // -1: either
        int inserted;  // rows added without a reset
    } steps[] = {
        {"words typed", [&] { world.search.setText(QStringLiteral("apple")); }, 1, 0},
        {"hits after the title matches", [&] { hits({at(u"Banana"_qs), at(u"Kiwi"_qs), at(u"apple"_qs)}); }, 0, 2},
        {"the same hits again", [&] { hits({at(u"Banana"_qs), at(u"Kiwi"_qs), at(u"apple"_qs)}); }, 0, 0},
        {"the open note no longer matches",
         [&] { hits({at(u"Banana"_qs), at(u"Kiwi"_qs)}, OpenNoteText{at(u"Apple"_qs), u"pear"_qs}); }, -1, 0},
        {"the open note matches by its text",
         [&] { hits({at(u"Banana"_qs)}, OpenNoteText{at(u"Lime"_qs), u"an apple"_qs}); }, -1, 0},
        {"a hit that is no note", [&] { hits({at(u"Banana"_qs), at(u"Gone"_qs)}); }, -1, 0},
        {"a note with the words comes", [&] {
             world.library.apply(LibraryEvent::noteRead(NotesWorld::entry(FolderPath::root(), u"apple pie.md"_qs, 1)));
         }, -1, 0},
        {"the title matches go", [&] { world.library.apply(LibraryEvent::noteGone(at(u"Apple"_qs))); }, -1, 0},
        {"another sort", [&] { world.preferences.setNoteSort({NoteSort::Key::name, NoteSort::Direction::ascending}); },
         -1, 0},
        {"hits in the new sort", [&] { hits({at(u"Banana"_qs), at(u"Mango"_qs), at(u"Diary"_qs), at(u"Zoo"_qs)}); }, 0, 3},
        {"other words", [&] { world.search.setText(QStringLiteral("note")); }, -1, 0},
        {"hits for them", [&] { hits({at(u"Lime"_qs)}); }, 0, 1},
        {"hits made apart", [&] { madeApart({at(u"Lime"_qs), at(u"Diary"_qs), at(u"Note 2"_qs)}, std::nullopt, now()); },
         -1, 0},
        {"made apart, the open note no longer matches",
         [&] { madeApart({at(u"Lime"_qs), at(u"Diary"_qs)}, OpenNoteText{at(u"Diary"_qs), u"pear"_qs}, now()); }, -1, 0},
        {"made apart, the open note matches by its text",
         [&] { madeApart({at(u"Banana"_qs)}, OpenNoteText{at(u"Kiwi"_qs), u"a note"_qs}, now()); }, -1, 0},
        {"made apart, the open note a title match",
         [&] { madeApart({at(u"Banana"_qs)}, OpenNoteText{at(u"Note 10"_qs), u"a note"_qs}, now()); }, -1, 0},
        {"made apart before the notes changed", [&] {
             const std::uint64_t before = now();
             world.library.apply(LibraryEvent::noteGone(at(u"Mango"_qs)));
             madeApart({at(u"Mango"_qs), at(u"Zoo"_qs)}, std::nullopt, before);
         }, -1, 0},
        {"made apart, then the notes change", [&] {
             madeApart({at(u"Zoo"_qs), at(u"Zebra"_qs)}, std::nullopt, now());
             world.library.apply(LibraryEvent::noteRead(NotesWorld::entry(FolderPath::root(), u"Zebra.md"_qs, 1)));
         }, -1, 0},
        {"the search ends", [&] { world.search.setText(QString()); }, -1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        resets = 0;
        inserted = 0;
        step.act();
        ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, world.preferences.values().noteSort, rows, board));
        if (step.resets >= 0) {
            EXPECT_EQ(resets, step.resets);
        }
        if (step.resets == 0) {
            EXPECT_EQ(inserted, step.inserted);
        }
    }
}

// Many hits come a batch at each turn of the event loop, so the window keeps answering:
// the listing and the rows agree after every batch, and once all are in they are what
// making them anew gives, whatever happened between the batches.
TEST(SearchArrivals, ManyComeABatchATurnToWhatMakingAnewGives)
{
    QGuiApplication& app = pennwick::testing::application<QGuiApplication>();
    (void)app;
    constexpr int count = 6000;
    std::vector<NoteEntry> notes;
    std::vector<NoteEntry> inWork;
    std::unordered_set<NotePath> found;
    for (int n = 0; n < count; ++n) {
        NoteEntry entry = NotesWorld::entry(n % 3 ? FolderPath::root() : work(), QStringLiteral("Note %1.md").arg(n),
                                            (n * 7919) % 1000);
        if (n % 5)
            found.insert(entry.path);
        (n % 3 ? notes : inWork).push_back(std::move(entry));
    }
    const NoteSort byName{NoteSort::Key::name, NoteSort::Direction::ascending};
    struct Between {
        const char* what;
        std::function<void(NotesWorld&)> act;
    } cases[] = {
        {"nothing", [](NotesWorld&) {}},
        {"a note changes", [](NotesWorld& w) {
             w.library.apply(LibraryEvent::noteRead(NotesWorld::entry(FolderPath::root(), u"Note 1.md"_qs, 5000)));
         }},
        {"a hit goes", [](NotesWorld& w) { w.library.apply(LibraryEvent::noteGone(NotesWorld::root(u"Note 2.md"_qs))); }},
        {"another sort", [&](NotesWorld& w) { w.preferences.setNoteSort(byName); }},
        {"the hits again", [&](NotesWorld& w) {
             w.search.recordOpenNote(SearchHits{w.search.state().query, found}, std::nullopt);
         }},
        {"other words", [](NotesWorld& w) { w.search.setText(u"note"_qs); }},
        {"the search ends", [](NotesWorld& w) { w.search.setText(QString()); }},
    };
    for (const Between& between : cases) {
        SCOPED_TRACE(between.what);
        NotesWorld world(notes, inWork);
        NoteListRows rows{*world.shown};
        NoteBoardModel board{*world.shown, world.actions};
        board.setBoardWidth(700);
        int insertions = 0;
        int largest = 0;
        QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
            ++insertions;
            largest = std::max(largest, last - first + 1);
        });
        world.search.setText(u"zebra"_qs);
        world.search.recordOpenNote(SearchHits{world.search.state().query, found}, std::nullopt);
        ASSERT_TRUE(world.shown->rowsToCome());
        EXPECT_LT(rows.rowCount(), int(found.size()));
        EXPECT_EQ(world.shown->listing().notes.size(), std::size_t(rows.rowCount()));
        QCoreApplication::processEvents();
        EXPECT_EQ(world.shown->listing().notes.size(), std::size_t(rows.rowCount()));
        between.act(world);
        for (int turn = 0; turn < 100 && world.shown->rowsToCome(); ++turn) {
            QCoreApplication::processEvents();
            ASSERT_EQ(world.shown->listing().notes.size(), std::size_t(rows.rowCount()));
        }
        ASSERT_FALSE(world.shown->rowsToCome());
        ASSERT_NO_FATAL_FAILURE(expectMadeAnew(world, world.preferences.values().noteSort, rows, board));
        EXPECT_GE(insertions, 2);
        EXPECT_LT(largest, int(found.size()) / 2);
    }
}

}  // namespace listingEditsTest
