#pragma once

// The program's own window over a real project folder, driven as a user drives it: keys
// and clicks sent to the widgets offscreen, files changed on disk beside it. Every wait
// is on the disk or on the models, never on the clock alone.

#include "app/shell/AssembledWindow.h"
#include "app/shell/tests/ShellHarness.h"
#include "platform/defaults/MemoryDefaultsStore.h"
#include "platform/keyvalue/NoAccount.h"
#include "platform/keyvalue/NoCloudStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QKeySequence>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QWidget;

namespace pennwick {
class FolderOpener;
class FolderSidebar;
class MenuCommands;
class Notebook;
class NoteBoard;
class NoteDetail;
class NoteList;
class NoteReader;
class NoteTextView;
class PennwickWindow;
}  // namespace pennwick

namespace pennwick::journeys {

// A PNG picture of that size, one colour.
QByteArray png(int width, int height, QColor colour = Qt::darkCyan);

// A file of the project, by its path below the project folder.
struct ProjectFile {
    QString path;
    QByteArray bytes;
};

class Journey {
public:
    // Writes the files into a fresh folder and opens it as the program does with a folder
    // named on its command line; the window shows and the library has read the folder.
    // `opener`, when given, opens the folder instead of the disk's own opener.
    explicit Journey(const std::vector<ProjectFile>& files, QSize windowSize = {1024, 720},
                     std::shared_ptr<FolderOpener> opener = nullptr);
    ~Journey();
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    AssembledWindow& assembled() const { return *assembled_; }
    AppModel& model() const;
    PennwickWindow& window() const;
    MenuCommands& commands() const;
    Notebook& notebook() const;
    FolderSidebar& sidebar() const;
    NoteList& list() const;
    NoteBoard& board() const;
    NoteDetail& detail() const;
    // The open note's text view and reader, when the detail pane shows them.
    NoteTextView* textView() const;
    NoteReader* reader() const;
    QLineEdit* titleField() const;

    // The project folder on disk.
    QString root() const;
    QString pathOf(const QString& file) const;
    QByteArray read(const QString& file) const;
    bool exists(const QString& file) const;
    // Writes a file as another program would, with the modification date given.
    void writeOutside(const QString& file, const QByteArray& bytes, std::optional<QDateTime> modified = {});
    QDateTime modified(const QString& file) const;
    void renameOutside(const QString& from, const QString& to);

    // The note at this path below the project folder, as the models name it.
    static NotePath note(const QString& file);
    static FolderPath folder(const QString& path);

    // Waits until the window has closed itself, as it does once every note is saved and
    // every link a rename rewrites is written, each durably: a busy machine can stretch
    // that to many seconds.
    bool waitUntilTheWindowCloses(int milliseconds = 10000);
    // Waits, while the program runs, until `done` holds (up to `milliseconds`).
    static bool waitFor(const std::function<bool()>& done, int milliseconds = 10000);
    // Waits until the file holds these bytes.
    bool waitForFile(const QString& file, const QByteArray& bytes, int milliseconds = 15000) const;
    bool waitForFileContaining(const QString& file, const QByteArray& part, int milliseconds = 15000) const;
    // Every posted event and every job already due runs.
    static void settle();
    // No write, closing save, opening or reload of a note is on its way.
    bool programIsIdle() const;

    // A click on the sidebar's row of this folder selection.
    void clickFolder(const FolderSelection& selection);
    // A click on the list's row of this note; the note opens.
    void clickNote(const QString& file);
    bool clickNoteAndWait(const QString& file);
    // A click on the board's card of this note.
    void clickCard(const QString& file);
    // The open note is this one, loaded, with its editor or reader shown for the mode.
    bool waitOpen(const QString& file);
    bool isOpen(const QString& file) const;

    // Keys as a user types them, to the widget that has the focus (the window when none).
    void press(const QKeySequence& keys);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString& text);
    // Puts the cursor into the open note's text, at its end, by clicking into it.
    bool focusText();
    // The window's Ctrl+E, and the wait until the detail pane shows the other mode.
    bool toggleMode();
    QWidget* focus() const;
    // Where the task boxes of the open note are, in the editor's or the reading view's
    // viewport, in the note's order; and a click on one of them.
    std::vector<QPoint> taskBoxes() const;
    bool clickTaskBox(std::size_t index);

    // The menu bar's menu of this title ("File", "Edit", …), and an item of it (or of its
    // submenus) chosen as a user chooses it: the menu opens, the item is triggered.
    QMenu* menu(const QString& title) const;
    // Once the project's running write has ended, as a user waits for a greyed item.
    bool choose(const QString& menu, const QString& item);
    // At once, whatever runs: the item may be greyed.
    bool chooseNow(const QString& menu, const QString& item);
    bool chooseNow(QMenu& menu, const QString& item);
    // The window's Quit command, then the end of the program as main() ends it, whether or
    // not the window closed (it stays while it asks about a note it couldn't save).
    void quitProgram();
    // The end of the program without a Quit (the event loop ended, as on SIGTERM).
    void endProgram();
    bool isRunning() const { return assembled_ != nullptr; }

    // With PENNWICK_SHOT_DIR set, the window's picture under that name.
    void shot(const QString& name) const;
    // The same in the light palette and in the dark, "-light" and "-dark" after the name;
    // the window keeps its palette.
    void shotLightAndDark(const QString& name) const;

private:
    void awaitWorkersOfTheProgram();

    QTemporaryDir dir_;
    MemoryDefaultsStore defaults_;
    NoCloudStore cloud_;
    NoAccount account_;
    std::unique_ptr<AssembledWindow> assembled_;
};

}  // namespace pennwick::journeys
