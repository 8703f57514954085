#pragma once

#include "app/models/application/FolderOpener.h"
#include "app/models/application/NotePrinter.h"
#include "app/models/application/PictureStore.h"
#include "app/models/browsing/Library.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/Search.h"
#include "app/models/project-models/WriteCheck.h"
#include "core/note-session/EditorRequest.h"
#include "core/note-session/LinkOpening.h"
#include "core/text/Instant.h"
#include "platform/execution/AsyncTask.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace pennwick {

class MidnightClock;
class NoteBoardModel;
class NoteListChoice;
class OpenNoteFollower;
class Organizer;
class ShownNotes;
class WindowUndo;

// The model of the one notebook window and the owner of every other model: the project,
// the library, the open note, the writes, the search, the preferences and the write
// check; the organizer and the window's undo; the listing the note list and the board
// share, with their choice of notes; and the open note following the selection. It is
// made before any widget, and the window and its panes are made over it. The window's
// views and menu commands reach the models through it and ask it to act. GUI thread
// only; each property notifies only when it changes, except pendingFind, whose every
// assignment is told.
class AppModel final : public QObject, public NoteActions {
    Q_OBJECT
public:
    using PrintWay = NotePrinter::Way;

    // Where the settings and the folder bookmark are kept, and where the settings travel.
    struct Environment {
        DefaultsStore* defaults = nullptr;
        KeyValueStore* sharedStore = nullptr;
        AccountIdentitySource* identity = nullptr;
        PreferencesReach reach = PreferencesReach::shared;
        // The project's decoded pictures; none keeps no pictures.
        std::shared_ptr<PictureStore> pictures;
        // Opens folders and makes bookmarks; none uses the project folder on disk.
        std::shared_ptr<FolderOpener> opener;
        // Who lays a prepared note out on paper or in a PDF file; none prints nothing.
        std::shared_ptr<NotePrinter> printer;
    };

    // The key under which the last chosen folder's bookmark is kept.
    static QString bookmarkKey() { return QStringLiteral("lastFolderBookmark"); }

    explicit AppModel(Environment environment, QObject* parent = nullptr);
    ~AppModel() override;

    Project& project() { return *project_; }
    Library& library() { return *library_; }
    OpenNote& openNote() { return *openNote_; }
    FolderWrites& writes() { return *writes_; }
    Search& search() { return *search_; }
    Preferences& preferences() { return *preferences_; }
    // How the note's text looks wherever it shows; `looksChanged` tells of each change.
    NoteTextLooks looks() const { return preferences_->looks(); }
    const WriteCheck& check() const { return check_; }
    DefaultsStore& defaults() { return *environment_.defaults; }
    // Every write the user starts on notes and folders; its undo steps go with the project.
    Organizer& organizer() { return *organizer_; }
    // Moves, renames, the Trash and ticked tasks, as Undo takes them back outside a text.
    WindowUndo& undo() { return *undo_; }
    // The selected folder's notes as the list and the board show them.
    ShownNotes& shown() { return *shown_; }
    NoteListChoice& choice() { return *choice_; }
    NoteBoardModel& board() { return *board_; }
    // The open note following the selection and the library's dates.
    OpenNoteFollower& openNoteFollower() { return *openNoteFollower_; }

    bool isChoosingFolder() const { return isChoosingFolder_; }
    void setChoosingFolder(bool choosing);

    const std::optional<EditorRequest::PendingFind>& pendingFind() const { return pendingFind_; }
    void setPendingFind(std::optional<EditorRequest::PendingFind> find);

    // --- the selected note, links, the mode, writing ---

    // Shows the one note selected in the list layout, or none.
    QCoro::Task<void> openSelection();
    // The date the selected note was last changed, as the library knows it.
    std::optional<Instant> selectedNoteModified() const;
    std::optional<Instant> modifiedDate(const NotePath& note) const;
    // What a click on a link of a note in `folder` opens; a note of the project is selected.
    LinkOpening followLink(const QUrl& url, const FolderPath& folder);
    void setMode(NoteMode mode);
    bool canWrite() const { return check_.canWrite(); }
    // The window's commands; the model runs and enables those that are its own.
    CommandRegistry& commands() { return *commands_; }

    // NoteActions, as the list and the board ask them of the organizer.
    bool canOrganize() const override { return check_.canOrganize(); }
    void openTodaysNote(const QDateTime& now) override;
    void askToRename(const NotePath& note) override;
    void deleteNotes(const std::vector<NotePath>& notes) override;

    // --- opening a project folder ---

    using Opening = std::function<QCoro::Task<void>(CancelToken)>;
    // Cancels the opening before it and runs `work` once that one has ended.
    std::shared_ptr<AsyncTask> startOpening(Opening work);
    const std::shared_ptr<AsyncTask>& opening() const { return opening_; }
    // The last chosen folder, when the project is closed and a bookmark is stored.
    QCoro::Task<void> restoreFolder();
    QCoro::Task<void> openFolder(QString path, CancelToken cancel);
    QCoro::Task<void> openBookmarked(QByteArray bytes, CancelToken cancel);
    // An opening of a folder the user chose, after the one running now.
    std::shared_ptr<AsyncTask> chooseFolder(const QString& path);
    // Winds the open project down; false when the project may not change.
    QCoro::Task<bool> prepareSwitch(CancelToken cancel);
    QCoro::Task<bool> switchToPort(std::shared_ptr<FolderPort> port, FolderAccess access, CancelToken cancel);
    QCoro::Task<void> failOpening(std::optional<QString> name, LibraryFailure failure, CancelToken cancel);
    // The sample project of the screenshot mode, dated `now`; the stored bookmark stays.
    QCoro::Task<void> openFixture(Instant now);

    // --- search ---

    void setSearchText(const QString& text);
    QCoro::Task<void> runSearch(CancelToken cancel);
    // The field's task: a search for the current query, after the pause, cancelling the
    // one before. Started by every change of the query.
    static constexpr int searchPauseMs = 150;
    const std::shared_ptr<AsyncTask>& searching() const { return searching_; }
    void focusSearch();
    void selectFolder(const FolderSelection& folder);

    // --- the editor ---

    std::optional<EditorRequest> editorRequest() const;
    void editorRequestDone(const EditorRequest& request);
    // A find command of the menu, for the open note.
    void find(FindAction action);
    // Ticks or unticks a task box of the reading view, as a step of the window's undo.
    // `count` boxes were shown, read from the note's first `reach` units (none: all of it).
    void toggleTask(qsizetype index, qsizetype count, NoteDocument& document,
                    std::optional<qsizetype> reach = std::nullopt);
    bool canEditText() const;

    // --- printing ---

    void print(PrintWay way);
    const std::shared_ptr<AsyncTask>& printing() const { return printing_; }
    // The open note parsed for reading, with its pictures decoded once each; none when the
    // note changed meanwhile.
    QCoro::Task<std::optional<PrintedNote>> makePrintedNote(CancelToken cancel);

signals:
    void choosingFolderChanged();
    void pendingFindChanged();
    void openingChanged();
    void printingChanged();
    void looksChanged();

private:
    void bindCommands();
    QCoro::Task<bool> switchPort(std::shared_ptr<FolderPort> port, QString name, FolderAccess access, CancelToken cancel);
    void restartSearch();
    std::optional<NotePath> openPath() const;
    QString projectName() const;

    Environment environment_;
    Project* project_;
    Library* library_;
    OpenNote* openNote_;
    FolderWrites* writes_;
    Search* search_;
    Preferences* preferences_;
    WriteCheck check_;
    CommandRegistry* commands_;
    // Made after the models above and gone before them, the last first.
    std::unique_ptr<WindowUndo> undo_;
    std::unique_ptr<Organizer> organizer_;
    std::unique_ptr<MidnightClock> clock_;
    std::unique_ptr<ShownNotes> shown_;
    std::unique_ptr<NoteListChoice> choice_;
    std::unique_ptr<NoteBoardModel> board_;
    std::unique_ptr<OpenNoteFollower> openNoteFollower_;

    bool isChoosingFolder_ = false;
    std::optional<EditorRequest::PendingFind> pendingFind_;
    std::shared_ptr<AsyncTask> opening_;
    std::shared_ptr<AsyncTask> printing_;
    std::shared_ptr<AsyncTask> searching_;
    // Cancelled when the model goes: work started for it and not yet begun never reaches it.
    CancelToken lifetime_;
};

}  // namespace pennwick
