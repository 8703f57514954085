/*
 * Renders the note list and the board in several states, each in the light and the dark scheme,
 * and saves the pictures for a person to judge. The tests compare nothing: they only drive the
 * views and are skipped when no output folder is set. Each builds a `NotesWorld` from
 * `sampleNotes`, puts a model and a view on top, brings them into the wanted state and hands the
 * view to `render`.
 */
#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/tests/NotesWorld.h"
#include "kit/ui/ColorScheme.h"
#include "testing/QtApplication.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace pennwick;
using pennwick::testing::NotesWorld;

namespace browsingLooksTest {

// Renders the list and the board to PNG files for a look; set PENNWICK_SHOTS to a folder.
class BrowsingLooksTest : public ::testing::Test {
protected:
    // Comes first because widgets can only be made once the application exists.
    QApplication& app = pennwick::testing::application<QApplication>();
    QString out = qEnvironmentVariable("PENNWICK_SHOTS");

    // The samples vary what a row or card has to cope with: line breaks, text long enough to be
    // cut, coloured and plain notes, and one with no text at all. Today's note is added only on
    // request, so that the other pictures show the invitation in its place.
    static std::vector<NoteEntry> sampleNotes(bool withToday)
    {
        std::vector<NoteEntry> notes = {
            NotesWorld::entry({}, "Reading list.md", 35, "The Design of Everyday Things\nShape Up\nWalden",
                              NoteColor::yellow),
            NotesWorld::entry({}, "Launch plan.md", 90,
                              "Write the store page, record the video and send it to review before Thursday.",
                              NoteColor::red),
            NotesWorld::entry({}, "Weekly meeting.md", 60 * 26, "Ship on Thursday. Keep the list short."),
            NotesWorld::entry({}, "Garden.md", 60 * 24 * 3,
                              "Tomatoes by the south wall, beans along the fence, herbs in pots by the door. "
                              "Water in the morning, never at noon."),
            NotesWorld::entry({}, "Recipes to try.md", 60 * 24 * 9, "Lentil soup with lemon\nFlatbread on the pan",
                              NoteColor::green),
            NotesWorld::entry({}, "Books lent.md", 60 * 24 * 40, "Dune to Sam. Middlemarch to Ada."),
            NotesWorld::entry({}, "Trip to the coast.md", 60 * 24 * 50,
                              "Train at 8:12, bikes allowed in the last car. Camp site by the dunes; "
                              "bring the small stove and two extra gas cans.",
                              NoteColor::blue),
            NotesWorld::entry({}, "Ideas.md", 60 * 24 * 70, ""),
        };
        if (withToday)
            notes.push_back(NotesWorld::entry({}, NotesWorld::todaysFile(), 20, "Call the printer about the proofs."));
        return notes;
    }

    // Goes through both schemes on one live widget and writes two files, so the name `list-trash`
    // gives `list-trash-light.png` and `list-trash-dark.png`. The widget is left in the dark
    // scheme, which does no harm to a further call, as each pass sets palette and scheme anew.
    void render(QWidget& widget, const QString& name)
    {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            widget.setPalette(kitPalette(scheme));
            setColorScheme(&widget, scheme);
            widget.show();
            // Lets the pending show, layout and palette events run, so that the picture has the
            // new state and not the one before.
            QApplication::processEvents();
            widget.grab().save(QDir(out).filePath(
                name + (scheme == ColorScheme::dark ? QStringLiteral("-dark.png") : QStringLiteral("-light.png"))));
        }
    }
};

// Two rounds, each with a world of its own: without today's note the list shows the invitation,
// with it the marked row. The selected note puts the selection tint into both pictures.
TEST_F(BrowsingLooksTest, List)
{
    if (out.isEmpty())
        GTEST_SKIP() << "set PENNWICK_SHOTS to a folder to render";
    for (const bool withToday : {false, true}) {
        NotesWorld world(sampleNotes(withToday));
        world.preferences.setDailyFolder(FolderPath::root());
        NoteListChoice choice(*world.shown, world.actions);
        NoteList list(*world.shown, choice);
        list.resize(300, 640);
        world.library.select(Selection(FolderSelection::folder(FolderPath::root()),
                                       {NotePath(FolderPath::root(), QStringLiteral("Weekly meeting.md"))}));
        render(list, withToday ? QStringLiteral("list-today-note") : QStringLiteral("list-invitation"));
    }
}

// Takes one list through three states in turn: a trash with a folder and two notes, a folder
// without notes, and a search without hits. The order matters, since each state is reached from
// the one before.
TEST_F(BrowsingLooksTest, ListInTheTrashAndMessages)
{
    if (out.isEmpty())
        GTEST_SKIP() << "set PENNWICK_SHOTS to a folder to render";
    NotesWorld world(sampleNotes(false));
    world.library.apply(LibraryEvent::trashRead(TrashContents{
        {NotesWorld::folder({".trash", "Ideas"})},
        {NotesWorld::entry(NotesWorld::folder({".trash", "Ideas"}), "Old sketch.md", 60 * 24 * 2, "A bridge of paper"),
         NotesWorld::entry(NotesWorld::folder({".trash"}), "Draft.md", 60 * 5, "Dear all,", NoteColor::purple)}}));
    world.selectFolder(FolderSelection::trash());
    NoteListChoice choice(*world.shown, world.actions);
    NoteList list(*world.shown, choice);
    list.resize(300, 300);
    render(list, QStringLiteral("list-trash"));

    world.selectFolder(FolderSelection::folder(NotesWorld::folder({"Work"})));
    render(list, QStringLiteral("list-empty"));
    world.search.setText(QStringLiteral("zebra"));
    // The state is read back after the text is set, so it keeps that text; an empty set of hits is
    // then put in by hand, which stands for a finished search that found nothing.
    ProjectSearch answered = world.search.state();
    answered.hits = SearchHits{};
    world.search.setState(answered);
    render(list, QStringLiteral("list-no-results"));
}

// One round shows a chosen card beside today's note, the other a marquee drawn over a board with
// the invitation.
TEST_F(BrowsingLooksTest, Board)
{
    if (out.isEmpty())
        GTEST_SKIP() << "set PENNWICK_SHOTS to a folder to render";
    for (const bool withToday : {false, true}) {
        NotesWorld world(sampleNotes(withToday));
        world.preferences.setDailyFolder(FolderPath::root());
        NoteBoardModel model(*world.shown, world.actions);
        NoteBoard board(model);
        board.resize(760, 560);
        // Shown and settled before anything is chosen, because the marquee below picks cards by
        // where they lie.
        board.show();
        QApplication::processEvents();
        model.chooseCard(NotePath(FolderPath::root(), QStringLiteral("Garden.md")), std::nullopt);
        if (!withToday)
            model.selectInMarquee(400, 150, 560, 260);
        render(board, withToday ? QStringLiteral("board-today-note") : QStringLiteral("board-marquee"));
    }
}

}  // namespace browsingLooksTest
