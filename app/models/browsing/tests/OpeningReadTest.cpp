// A project's first read reaches the window a slice at a time, however the folder sends
// it: folder by folder, a few folders at once, or all of it in one batch. Whatever the
// slices, the list ends with the rows the whole read gives at once, in every sort, and
// the rows the view was told of are the model's at every step on the way.
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "app/models/browsing/tests/ScriptedPort.h"
#include "testing/ProjectPrinters.h"
#include "testing/QtEvents.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>
#include <vector>

using namespace pennwick;
using pennwick::testing::NotesWorld;
using pennwick::testing::ScriptedPort;

namespace openingReadTest {

struct Shape {
    const char* name;
    int folders;  // of ten notes each; none: every note in the project folder
    int flatNotes;
    bool today;
};

// Titles in several scripts, dates that often tie, so that names and paths decide too.
NoteEntry noteOf(const FolderPath& folder, int n)
{
    static const QString titles[] = {QStringLiteral("Note %1"), QStringLiteral("Caf\u00e9 %1"),
                                     QStringLiteral("\u65e5\u8a18 %1"), QStringLiteral("Stra\u00dfe %1")};
    const Instant modified = *Instant::fromDateTime(NotesWorld::fixedNow().addSecs(-60 * qint64((n * 7919) % 500)));
    const Instant created = *Instant::fromDateTime(NotesWorld::fixedNow().addSecs(-3600 * qint64(n % 37)));
    return NoteEntry(NotePath(folder, titles[n % 4].arg(n) + QStringLiteral(".md")), modified, created,
                     NotePreview::text(QStringLiteral("words %1").arg(n)), NoteColors::allCases()[std::size_t(n % 8)]);
}

// The events of the whole read, in the order a reader sends them, the end of the read last.
std::vector<LibraryEvent> readOf(const Shape& shape)
{
    std::vector<LibraryEvent> events;
    FolderContents root;
    for (int n = 0; n < shape.flatNotes; ++n)
        root.notes.push_back(noteOf(FolderPath::root(), n));
    if (shape.today)
        root.notes.push_back(NoteEntry(NotesWorld::root(NotesWorld::todaysFile()), *Instant::fromDateTime(NotesWorld::fixedNow()),
                                       std::nullopt, NotePreview::text({}), NoteColor::none));
    const int areas = (shape.folders + 9) / 10;
    for (int a = 0; a < areas; ++a)
        root.folders.append(QStringLiteral("Area %1").arg(a));
    events.push_back(LibraryEvent::folderRead(FolderPath::root(), std::move(root)));
    for (int a = 0; a < areas; ++a) {
        const FolderPath area = NotesWorld::folder({QStringLiteral("Area %1").arg(a)});
        FolderContents contents;
        const int topics = std::min(10, shape.folders - a * 10);
        for (int t = 1; t < topics; ++t)
            contents.folders.append(QStringLiteral("Topic %1").arg(t));
        for (int n = 0; n < 10; ++n)
            contents.notes.push_back(noteOf(area, a * 100 + n));
        events.push_back(LibraryEvent::folderRead(area, std::move(contents)));
        for (int t = 1; t < topics; ++t) {
            const FolderPath topic = NotesWorld::folder({QStringLiteral("Area %1").arg(a), QStringLiteral("Topic %1").arg(t)});
            FolderContents notes;
            for (int n = 0; n < 10; ++n)
                notes.notes.push_back(noteOf(topic, a * 100 + t * 10 + n));
            events.push_back(LibraryEvent::folderRead(topic, std::move(notes)));
        }
    }
    events.push_back(LibraryEvent::loaded());
    return events;
}

// The rows as the model's signals told them, checked against the model at each signal.
struct ToldRows {
    const NoteListRows& rows;
    std::vector<ListRow> told;
    int resets = 0;
    int others = 0;

    explicit ToldRows(const NoteListRows& model) : rows(model)
    {
        QObject::connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, [this](const QModelIndex&, int first, int) {
            ASSERT_LE(first, int(told.size()));
            expectTold();
        });
        QObject::connect(&rows, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                told.insert(told.begin() + row, rows.rowAt(row).id());
            expectTold();
        });
        QObject::connect(&rows, &QAbstractItemModel::modelReset, [this] {
            ++resets;
            retell();
        });
        const auto other = [this] {
            ++others;
            retell();
        };
        QObject::connect(&rows, &QAbstractItemModel::rowsRemoved, other);
        QObject::connect(&rows, &QAbstractItemModel::rowsMoved, other);
        QObject::connect(&rows, &QAbstractItemModel::layoutChanged, other);
        retell();
    }
    void retell()
    {
        told.clear();
        for (int row = 0; row < rows.rowCount(); ++row)
            told.push_back(rows.rowAt(row).id());
    }
    void expectTold() const
    {
        ASSERT_EQ(rows.rowCount(), int(told.size()));
        for (std::size_t i = 0; i < told.size(); ++i) {
            ASSERT_EQ(rows.rowAt(int(i)).id(), told[i]);
            ASSERT_EQ(rows.rowOf(told[i]), int(i));
        }
    }
};

class OpeningReadTest : public ::testing::TestWithParam<Shape> {};

TEST_P(OpeningReadTest, EndsWithTheRowsOfTheWholeReadHoweverItIsSliced)
{
    pennwick::testing::application<QGuiApplication>();
    const Shape& shape = GetParam();
    const std::vector<LibraryEvent> read = readOf(shape);
    const std::vector<NoteSort> sorts{NoteSort::standard(),
                                      {NoteSort::Key::dateCreated, NoteSort::Direction::ascending},
                                      {NoteSort::Key::name, NoteSort::Direction::ascending},
                                      {NoteSort::Key::name, NoteSort::Direction::descending},
                                      {NoteSort::Key::color, NoteSort::Direction::descending}};
    for (const NoteSort& sort : sorts) {
        // Folders one by one, nine at a time, and the whole read in one batch.
        for (const std::size_t perSend : {std::size_t(1), std::size_t(9), read.size()}) {
            SCOPED_TRACE((NoteSort::Keys::raw(sort.key) + u' ' + NoteSort::Directions::raw(sort.direction)).toStdString()
                         + ", " + std::to_string(perSend) + " events a send");
            NotesWorld world{std::vector<NoteEntry>{}};
            world.preferences.setNoteSort(sort);
            if (shape.today)
                world.preferences.setDailyFolder(FolderPath::root());
            NoteListRows rows{*world.shown};
            auto port = std::make_shared<ScriptedPort>();
            world.library.begin(port);
            world.selectFolder(FolderSelection::allNotes());
            pennwick::testing::settle();
            ToldRows told{rows};

            for (std::size_t first = 0; first < read.size(); first += perSend) {
                const auto from = read.begin() + std::ptrdiff_t(first);
                const auto to = read.begin() + std::ptrdiff_t(std::min(read.size(), first + perSend));
                port->send(perSend == 1 ? *from : LibraryEvent::batch(std::vector<LibraryEvent>(from, to)));
            }
            while (world.library.phase() != LibraryState::Phase::ready() || world.shown->rowsToCome())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            pennwick::testing::settle();

            LibraryState whole = LibraryState::initial();
            for (const LibraryEvent& event : read)
                whole.apply(event);
            const QDate day = world.clock.today();
            const NoteListing made = NoteListing::make(FolderSelection::allNotes(), world.search.state(), sort,
                                                       world.shown->todaysNote().folder,
                                                       DailyNote::title(day.year(), day.month(), day.day()),
                                                       world.library.trash().notes, whole);
            ASSERT_EQ(world.shown->listing(), made);
            ASSERT_NO_FATAL_FAILURE(told.expectTold());
            std::vector<ListRow> expected;
            for (const ShownItem& item : ShownItem::of(made))
                expected.push_back(item.id());
            EXPECT_EQ(told.told, expected);
            // Rows only ever came in: nothing the view was told moved, left or was made anew.
            EXPECT_EQ(told.others, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpeningReadTest,
                         ::testing::Values(Shape{"Flat", 0, 700, false}, Shape{"Tree", 83, 0, false},
                                           Shape{"TreeAndProjectFolder", 40, 300, false},
                                           Shape{"TreeWithToday", 40, 12, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace openingReadTest
