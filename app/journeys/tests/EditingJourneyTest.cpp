// Typing into the open note while the window and other programs change things around it:
// renames and moves, outside changes, line ends, the Trash, printing and quitting.
#include "app/views/detail-pane/NoteDetail.h"
#include "app/journeys/tests/ProjectOfEveryKind.h"
#include "app/models/note-document/NoteDocument.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/models/organizer/Organizer.h"
#include "app/shell/MenuCommands.h"
#include "app/shell/PennwickWindow.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "testing/ProjectPrinters.h"
#include "platform/quit-signals/QuitSignals.h"
#include "testing/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace pennwick;
using namespace pennwick::journeys;
using C = MenuCommands::Command;

namespace editingJourney {

const QString trip = QStringLiteral("Trip.md");
const QString plans = QStringLiteral("Work/Plans.md");

// A rename or a move ends after every note that may link to what moved was looked at,
// the large note among them, read whole; under the leak checker on a loaded machine that
// took over a minute, where it takes seconds alone.
constexpr int renameTimeout = 240000;

// Types a new name over the open note's title and presses Return.
bool renameInTheTitle(Journey& j, const QString& name)
{
    QLineEdit* title = j.titleField();
    if (!title)
        return false;
    title->setFocus();
    title->selectAll();
    j.type(name);
    j.press(Qt::Key_Return);
    return true;
}

TEST(EditingJourney, TypedTextReachesTheDisk)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    j.press(Qt::Key_Return);
    j.type(QStringLiteral("Typed in the window"));
    EXPECT_TRUE(j.waitForFileContaining(trip, "Typed in the window"));
    EXPECT_TRUE(j.read(trip).endsWith("See [plans](Work/Plans.md).\n\nTyped in the window")) << j.read(trip).toStdString();
}

TEST(EditingJourney, RenamingTheOpenNoteWithUnsavedEditsKeepsThemAndLaterTyping)
{
    std::vector<ProjectFile> files = projectOfEveryKind();
    files.push_back({QStringLiteral("Self.md"), "# Self\n\nBack to the [top](Self.md).\n"});
    Journey j(files);
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Self.md")));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" unsaved"));

    ASSERT_TRUE(renameInTheTitle(j, QStringLiteral("Renamed")));
    // The file and the editor take the new name as the rename begins; the note's own links
    // follow only once every other note that may link to it was looked at, which on a busy
    // machine takes long with the large note among them.
    ASSERT_TRUE(j.waitOpen(QStringLiteral("Renamed.md")));
    ASSERT_TRUE(Journey::waitFor(
        [&] { return j.textView() && j.textView()->noteDocument()->text().contains(u"[top](Renamed.md)"); },
        renameTimeout))
        << "the editor shows the link following the rename";
    EXPECT_TRUE(j.exists(QStringLiteral("Renamed.md")));

    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" later"));
    EXPECT_TRUE(j.waitForFileContaining(QStringLiteral("Renamed.md"), "[top](Renamed.md).\n unsaved later"))
        << j.read(QStringLiteral("Renamed.md")).toStdString();
    EXPECT_FALSE(j.textView()->noteDocument()->hasConflict());
}

// Quitting right after a rename that rewrites many links: the program ends only once every
// link follows the note, none left pointing where it was.
TEST(EditingJourney, QuittingDuringARenameEndsWithEveryLinkRewritten)
{
    std::vector<ProjectFile> files = projectOfEveryKind();
    files.push_back({QStringLiteral("Target.md"), "# Target\n"});
    constexpr int linking = 300;
    for (int n = 0; n < linking; ++n)
        files.push_back({QStringLiteral("Links/Linking %1.md").arg(n), "See [the target](../Target.md).\n"});
    Journey j(files);
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Target.md")));
    ASSERT_TRUE(renameInTheTitle(j, QStringLiteral("Renamed")));
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(j.waitUntilTheWindowCloses(60000)) << "quitting never ended";
    j.endProgram();
    EXPECT_TRUE(j.exists(QStringLiteral("Renamed.md")));
    for (int n = 0; n < linking; ++n) {
        const QString file = QStringLiteral("Links/Linking %1.md").arg(n);
        ASSERT_EQ(j.read(file), QByteArray("See [the target](../Renamed.md).\n")) << file.toStdString();
    }
}

TEST(EditingJourney, MovingTheFolderOfTheOpenNoteWithUnsavedEditsKeepsThemAndLaterTyping)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Work"))));
    ASSERT_TRUE(j.clickNoteAndWait(plans));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" unsaved"));

    auto moving = j.model().organizer().moveFolder(Journey::folder(QStringLiteral("Work")),
                                                   Journey::folder(QStringLiteral("Pictures")));
    ASSERT_TRUE(moving);
    const QString moved = QStringLiteral("Pictures/Work/Plans.md");
    ASSERT_TRUE(Journey::waitFor([&] { return moving->isFinished() && j.exists(moved); }, renameTimeout));
    ASSERT_TRUE(j.waitOpen(moved));

    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" later"));
    EXPECT_TRUE(j.waitForFileContaining(moved, "[trip](../../Trip.md).\n unsaved later")) << j.read(moved).toStdString();
    EXPECT_FALSE(j.textView()->noteDocument()->hasConflict());
}

// Another program writes the open note with an older, the same or a newer date.
TEST(EditingJourney, AnOutsideChangeOfTheOpenNoteIsShown)
{
    for (const int seconds : {-3600, 0, 3600}) {
        SCOPED_TRACE(seconds);
        Journey j(projectOfEveryKind());
        ASSERT_TRUE(j.clickNoteAndWait(trip));
        const QDateTime when = j.modified(trip).addSecs(seconds);
        const QByteArray outside = "# Trip\n\nChanged by another program.\n";
        j.writeOutside(trip, outside, when);
        EXPECT_TRUE(Journey::waitFor([&] {
            return j.textView() && j.textView()->noteDocument()->text().contains(u"Changed by another program");
        })) << "the editor shows the file as it is now";
        EXPECT_EQ(j.read(trip), outside);
    }
}

// Another program rewrites the end of a long open note and puts its date back: the list
// shows the note as before (same date, same excerpt), and the editor still shows the change.
TEST(EditingJourney, AnOutsideChangePastTheExcerptUnderTheSameDateIsShown)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    QByteArray longTrip("# Trip\n\n");
    for (int line = 0; line < 60; ++line)
        longTrip += "A line of the plans that the excerpt does not reach.\n";
    const QDateTime when = j.modified(trip).addSecs(5);
    j.writeOutside(trip, longTrip + "The end.\n", when);
    ASSERT_TRUE(Journey::waitFor([&] {
        return j.textView() && j.textView()->noteDocument()->text().contains(u"The end.");
    }));
    j.writeOutside(trip, longTrip + "The new end.\n", when);
    EXPECT_TRUE(Journey::waitFor([&] {
        return j.textView() && j.textView()->noteDocument()->text().contains(u"The new end.");
    })) << "the editor shows the file as it is now";
    EXPECT_EQ(j.modified(trip), when);
}

TEST(EditingJourney, AfterAnOutsideChangeTheTextKeepsTheEditorsFont)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    NoteTextView* view = j.textView();
    const QTextCursor body(view->document()->findBlockByNumber(2));
    const QFont before = body.charFormat().font();
    j.writeOutside(trip, "# Trip\n\nPack lighter.\n", j.modified(trip).addSecs(5));
    ASSERT_TRUE(Journey::waitFor([&] { return j.textView() && j.textView()->noteDocument()->text().contains(u"lighter"); }));
    const QTextCursor after(j.textView()->document()->findBlockByNumber(2));
    EXPECT_EQ(after.charFormat().font().family(), before.family());
    EXPECT_EQ(after.charFormat().font().pointSizeF(), before.pointSizeF());
}

// Typing while the note reloads: what was typed is never dropped. Either the reload came
// first and the typing lands in the new text, or the typing came first and the other
// version waits for the user's choice. After a quiet reload the cursor stays where it was.
TEST(EditingJourney, TypingDuringAReloadIsKeptAndTheCursorStays)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    j.writeOutside(trip, j.read(trip) + "\nAdded outside.\n", j.modified(trip).addSecs(5));
    j.type(QStringLiteral("typed"));
    NoteDocument* document = j.textView()->noteDocument();
    ASSERT_TRUE(Journey::waitFor([&] { return document->text().contains(u"Added outside") || document->hasConflict(); }));
    EXPECT_TRUE(document->text().contains(u"typed")) << document->text().toStdString();

    Journey quiet(projectOfEveryKind());
    ASSERT_TRUE(quiet.clickNoteAndWait(trip));
    ASSERT_TRUE(quiet.focusText());
    quiet.type(QStringLiteral("typed"));
    ASSERT_TRUE(quiet.waitForFileContaining(trip, "typed"));
    quiet.writeOutside(trip, "Added outside.\n" + quiet.read(trip), quiet.modified(trip).addSecs(5));
    ASSERT_TRUE(Journey::waitFor([&] {
        return quiet.textView() && quiet.textView()->noteDocument()->text().contains(u"Added outside");
    }));
    quiet.type(QStringLiteral(" on"));
    const QString text = quiet.textView()->noteDocument()->text();
    EXPECT_TRUE(text.contains(u"typed on")) << text.toStdString();
    EXPECT_TRUE(quiet.waitForFileContaining(trip, "typed on"));
}

// Return after `after` (at the note's end when empty) in a note whose lines end in CR LF.
void returnInWindowsNote(const char* after)
{
    SCOPED_TRACE(after);
    const QString windows = QStringLiteral("Windows.md");
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(windows));
    ASSERT_TRUE(j.focusText());
    NoteTextView* view = j.textView();
    if (*after) {
        QTextCursor cursor = view->textCursor();
        cursor.setPosition(int(view->noteDocument()->text().indexOf(QString::fromUtf8(after)) + qstrlen(after)));
        view->setTextCursor(cursor);
    }
    j.press(Qt::Key_Return);
    j.type(QStringLiteral("new line"));
    ASSERT_TRUE(j.waitForFileContaining(windows, "new line"));
    const QByteArray bytes = j.read(windows);
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << bytes.toStdString();
}

TEST(EditingJourney, ReturnInACrLfNoteWritesCrLf)
{
    returnInWindowsNote("another system.");
    returnInWindowsNote("");
}

// The task list goes on with a new task.
TEST(EditingJourney, ReturnInACrLfTaskListWritesCrLf) { returnInWindowsNote("reboot"); }

TEST(EditingJourney, ASaveThatFailsIsShownAndTheEditsStay)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    // The note becomes a folder under the editor's feet.
    QFile::remove(j.pathOf(trip));
    QDir().mkpath(j.pathOf(trip));
    j.type(QStringLiteral(" kept"));
    EXPECT_TRUE(Journey::waitFor([&] {
        for (QLabel* label : j.detail().findChildren<QLabel*>())
            if (label->isVisible() && label->text().contains(u"save", Qt::CaseInsensitive))
                return true;
        return false;
    })) << "the detail pane says the note could not be saved";
    ASSERT_NE(j.textView(), nullptr);
    EXPECT_TRUE(j.textView()->noteDocument()->text().contains(u" kept"));
}

TEST(EditingJourney, TheOpenNoteGoesAwayWhileTheEditorHasTheFocus)
{
    struct Case {
        const char* name;
        std::function<void(Journey&)> outside;
    };
    const std::vector<Case> cases = {
        {"deleted", [](Journey& j) { QFile::remove(j.pathOf(trip)); }},
        {"renamed", [](Journey& j) { j.renameOutside(trip, QStringLiteral("Elsewhere.md")); }},
        {"replaced by a folder",
         [](Journey& j) {
             QFile::remove(j.pathOf(trip));
             QDir().mkpath(j.pathOf(trip));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journey j(projectOfEveryKind());
        ASSERT_TRUE(j.clickNoteAndWait(trip));
        ASSERT_TRUE(j.focusText());
        c.outside(j);
        EXPECT_TRUE(Journey::waitFor([&] { return !j.model().openNote().state().isOpen(Journey::note(trip)); }));
        j.type(QStringLiteral("after"));
        j.press(QKeySequence(Qt::CTRL | Qt::Key_E));
        Journey::settle();
        EXPECT_TRUE(j.window().isVisible());
    }
}

// The note leaves while its editor has the focus, as the note going away from outside does.
TEST(EditingJourney, TheOpenNoteGoesToTheTrashAndComesBack)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    ASSERT_TRUE(j.focusText());
    j.type(QStringLiteral(" before the Trash"));
    ASSERT_TRUE(j.choose(QStringLiteral("File"), QStringLiteral("Move to Trash")));
    ASSERT_TRUE(Journey::waitFor([&] { return !j.exists(trip) && j.exists(QStringLiteral(".trash/Trip.md")); }));
    EXPECT_TRUE(j.read(QStringLiteral(".trash/Trip.md")).contains("before the Trash"));

    j.clickFolder(FolderSelection::trash());
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral(".trash/Trip.md")));
    ASSERT_TRUE(j.choose(QStringLiteral("File"), QStringLiteral("Put Back")));
    ASSERT_TRUE(Journey::waitFor([&] { return j.exists(trip) && !j.exists(QStringLiteral(".trash/Trip.md")); }));
    EXPECT_TRUE(j.read(trip).contains("before the Trash"));
}

TEST(EditingJourney, TheOpenNotePrintsToAPdfFile)
{
    Journey j(projectOfEveryKind());
    j.clickFolder(FolderSelection::folder(Journey::folder(QStringLiteral("Pictures"))));
    ASSERT_TRUE(j.clickNoteAndWait(QStringLiteral("Pictures/Wide.md")));
    const QString pdf = j.pathOf(QStringLiteral("../Wide.pdf"));
    // The save dialog asks for the file; the user names one and accepts.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(pdf);
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    answer.start(20);
    ASSERT_TRUE(j.choose(QStringLiteral("File"), QStringLiteral("Export as PDF…")));
    EXPECT_TRUE(Journey::waitFor([&] { return QFileInfo(pdf).size() > 0; }));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST(EditingJourney, PreferencesOpenOverTheWindow)
{
    Journey j(projectOfEveryKind());
    ASSERT_TRUE(j.clickNoteAndWait(trip));
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QWidget* preferences = nullptr;
    EXPECT_TRUE(Journey::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &j.window() && top->isVisible() && top->windowTitle() == QStringLiteral("Preferences"))
                preferences = top;
        return preferences != nullptr;
    }));
    if (preferences)
        preferences->close();
    Journey::settle();
    EXPECT_TRUE(j.isOpen(trip));
}

// The program ends with its window: the preferences window, left open, goes with it rather
// than keeping the program running with no window of its own.
TEST(EditingJourney, QuittingWithThePreferencesOpenClosesThemToo)
{
    Journey j(projectOfEveryKind());
    j.press(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QPointer<QWidget> preferences;
    ASSERT_TRUE(Journey::waitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &j.window() && top->isVisible() && top->windowTitle() == QStringLiteral("Preferences"))
                preferences = top;
        return preferences != nullptr;
    }));
    j.quitProgram();
    EXPECT_TRUE(!preferences || !preferences->isVisible());
}

// Quitting right after typing, in every mode and by every way out: the text is on disk.
TEST(EditingJourney, TextTypedJustBeforeQuittingIsOnDisk)
{
    enum class Way { quitCommand, windowClose, programEnd };
    for (const Way way : {Way::quitCommand, Way::windowClose, Way::programEnd})
        for (const bool reading : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "way " << int(way) << (reading ? ", reading" : ", editing"));
            Journey j(projectOfEveryKind());
            ASSERT_TRUE(j.clickNoteAndWait(trip));
            ASSERT_TRUE(j.focusText());
            j.type(QStringLiteral(" last words"));
            if (reading) {
                ASSERT_TRUE(j.toggleMode());
            }
            switch (way) {
            case Way::quitCommand: j.quitProgram(); break;
            case Way::windowClose:
                j.window().close();
                EXPECT_TRUE(j.waitUntilTheWindowCloses());
                j.endProgram();
                break;
            case Way::programEnd: {
                // As main() does: the signal closes the window, which saves first.
                pennwick::QuitSignals quitSignals;
                j.window().followQuitSignals(quitSignals);
                ::raise(SIGTERM);
                EXPECT_TRUE(j.waitUntilTheWindowCloses());
                j.endProgram();
                break;
            }
            }
            EXPECT_TRUE(j.read(trip).contains("last words")) << j.read(trip).toStdString();
        }
}

}  // namespace editingJourney
