#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/organizer/OrganizeQuestion.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-folder/FolderPort.h"
#include "app/models/project-folder/NewImage.h"
#include "app/models/project-models/FolderWrites.h"
#include "app/models/project-models/Project.h"
#include "app/models/project-models/Search.h"
#include "app/models/project-models/WriteCheck.h"
#include "core/project-model/Relocation.h"
#include "core/project-model/TodaysNote.h"
#include "core/text/Instant.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {


// Every change the user makes to the project's notes and folders: renames, moves, the
// Trash, colours, new notes and folders, today's note and pasted pictures. Each operation checks
// that writing is possible, asks its question where one is due, saves or closes the
// open note where the write could lose its text, plans with the organizing rules and runs
// the port's write through FolderWrites: at once, or after the writes asked for before it. A failure, or a plan the
// rules refuse, becomes the failed write the window shows. Moves, renames and trashing
// leave an undo action on the window's undo.
//
// The organizer never touches the disk itself and never blocks. An operation that starts
// a write returns its task, or none when nothing was started. GUI thread only; it must
// outlive the writes it starts (it lives as long as the window's models).
class Organizer final : public QObject {
    Q_OBJECT
public:
    using Task = std::shared_ptr<AsyncTask>;
    // The Markdown texts of the stored pictures, in the pictures' order.
    using ImagesAdded = std::function<void(const QStringList&)>;

    Organizer(Project& project, Library& library, OpenNote& openNote, FolderWrites& writes, Preferences& preferences,
              Search& search, const WriteCheck& check, QObject* parent = nullptr);
    ~Organizer() override;

    // The question waiting for the user; replacing it with an equal one notifies nothing.
    const std::optional<OrganizeQuestion>& question() const { return question_; }
    void setQuestion(std::optional<OrganizeQuestion> question);

    // The window's undo; the organizer keeps only a guarded reference.
    void setUndo(WindowUndo* undo) { undo_ = undo; }
    // Today's note is named by the day in this zone (the system's, unless set).
    void setTimeZone(QTimeZone zone) { zone_ = std::move(zone); }

    // Moves and renames.
    // `restoring`, for an undo: what the move being undone wrote into the notes.
    Task relocate(const Relocation& relocation, bool registerUndo,
                  std::shared_ptr<const LinkRestoration> restoring = nullptr);
    Task rename(const ProjectItem& item, const QString& name);
    Task moveNotes(const std::unordered_set<NotePath>& notes, const FolderPath& folder);
    Task moveFolder(const FolderPath& folder, const FolderPath& into);
    // A drop of dragged items on a row of the sidebar.
    Task move(const std::vector<ProjectItem>& items, const FolderSelection& target);
    // A plan the rules refused, shown as a failed write (dropped while a write runs).
    Task reportFailure(WriteAction action, WriteFailure reason);

    // The Trash, colours and the file manager.
    void trash(const std::vector<ProjectItem>& items);
    // Trashing items already found trashable: asks first where it must.
    void askToTrash(const std::vector<ProjectItem>& items);
    void deleteNotes(const std::unordered_set<NotePath>& notes);
    Task trashNow(const std::vector<ProjectItem>& items);
    Task putBack(const std::vector<TrashedItem>& trashed);
    void askDeleteNow(const std::unordered_set<NotePath>& notes);
    void askEmptyTrash();
    Task deleteNow(const std::vector<ProjectItem>& items);
    Task emptyTrash();
    Task setColor(NoteColor color, const std::unordered_set<NotePath>& notes);
    void reveal(const std::vector<ProjectItem>& items);

    // New notes, new folders, today's note and pictures.
    // Creates "Untitled" (or the next free name) in the selected folder.
    Task newNote();
    void askNewFolder(const std::optional<FolderPath>& in = std::nullopt);
    Task createFolder(const QString& name, const FolderPath& in);
    Task openTodaysNote(Instant date);
    Task answerDailyFolder(const QString& name, const FolderPath& place, Instant date);
    // Called exactly once per returned task with the texts of the stored pictures (none
    // when the note is no longer the open, editable note or the addition was cancelled).
    Task addImages(std::vector<NewImage> images, const NotePath& note, ImagesAdded completion);

    // The answers of the question views.
    Task answerName(const QString& name);
    Task confirm();

    // The names of the undo actions.
    static QString renameActionName();
    static QString moveActionName();
    static QString trashActionName();
    // The open note's own undo step when its links follow a move.
    static QString linksActionName();

signals:
    void questionChanged();

private:
    using Outcome = Expected<void, WriteFailure>;

    // Starts the write, or queues it behind the running one. `subject`: the items the write
    // works on, which must still be there when a queued write takes its turn.
    Task startWrite(WriteAction action, FolderWrites::Operation operation, std::vector<ProjectItem> subject = {},
                    bool organizing = false);
    // Why a write asked for while another ran can no longer run now, or none.
    std::optional<WriteFailure> refusal(const std::vector<ProjectItem>& subject, bool organizing) const;
    void registerMoveUndo(const Relocation& inverse, WriteAction action,
                          std::shared_ptr<const LinkRestoration> restoring);
    void storeDailyFolder(const FolderPath& folder);
    std::optional<TodayRow> todayRow(const QString& title) const;

    QCoro::Task<Outcome> relocation(Relocation relocation, bool registerUndo, WriteAction action,
                                    std::shared_ptr<const LinkRestoration> restoring, std::shared_ptr<FolderPort> port,
                                    CancelToken cancel);
    // The open note's text with its links rewritten, put into its document and saved;
    // whether its links are on disk now (also when it had none to change: then its
    // unsaved edits are saved, as they may hold an earlier move's).
    QCoro::Task<bool> rewriteOpenNote(std::shared_ptr<NoteDocument> document, std::optional<QString> rewritten);
    // The open note's links follow `links` in its document, and are saved; the port's
    // record of the move goes once they are. The text it took, when it took one. `links`
    // outlives the call.
    QCoro::Task<std::optional<QString>> followInOpenNote(std::shared_ptr<NoteDocument> document, NotePath opened,
                                                         const LinkRewriting& links,
                                                         std::shared_ptr<const LinkRestoration> restoring,
                                                         std::shared_ptr<FolderPort> port);
    using TrashOperation = std::function<QCoro::Task<Outcome>()>;
    QCoro::Task<Outcome> trashing(std::vector<ProjectItem> items, std::shared_ptr<FolderPort> port, CancelToken cancel);
    // A write on the Trash: the notes among the items saved first, the operation, and on
    // failure the selected note shown again.
    QCoro::Task<Outcome> trashWrite(std::vector<ProjectItem> items, std::shared_ptr<FolderPort> port,
                                    CancelToken cancel, TrashOperation operation);
    // Before a Trash write: closes the open note when it is among the items and finishes
    // the saves of notes among them. False when a save failed and nothing may be written.
    QCoro::Task<bool> savingNotes(std::vector<ProjectItem> items, CancelToken cancel);
    // After a failed Trash write: the note the selection designates comes back.
    QCoro::Task<void> showSelectedNote(std::shared_ptr<FolderPort> port);
    QCoro::Task<Outcome> creatingFolder(QString name, FolderPath in, std::shared_ptr<FolderPort> port,
                                        CancelToken cancel);
    QCoro::Task<Outcome> creatingDailyNote(QString title, FolderPath folder, std::optional<TodayRow> row,
                                           std::shared_ptr<FolderPort> port, CancelToken cancel);
    QCoro::Task<Outcome> creatingDailyFolder(QString name, FolderPath place, QString title,
                                             std::shared_ptr<FolderPort> port, CancelToken cancel);
    QCoro::Task<Outcome> addingImages(std::vector<NewImage> images, std::shared_ptr<NoteDocument> document,
                                      ImagesAdded completion, std::shared_ptr<FolderPort> port, CancelToken cancel);

    Project& project_;
    Library& library_;
    OpenNote& openNote_;
    FolderWrites& writes_;
    Preferences& preferences_;
    Search& search_;
    const WriteCheck& check_;
    std::optional<OrganizeQuestion> question_;
    QPointer<WindowUndo> undo_;
    QTimeZone zone_ = QTimeZone::systemTimeZone();
};

}  // namespace pennwick
