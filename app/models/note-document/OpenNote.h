#pragma once

#include "app/models/note-document/NoteDocument.h"
#include "app/models/project-folder/FolderPort.h"
#include "core/note-session/NoteMode.h"
#include "core/note-session/NoteText.h"
#include "core/project-model/Paths.h"
#include "core/project-model/ProjectItem.h"
#include "platform/execution/AsyncTask.h"

#include <qcoro/qcorotask.h>

#include <QObject>

#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The one note the detail pane shows: being opened, open in its document, failed, or
// none. Closing a note saves it after every earlier closing save; a note is read only
// after those saves ended; a document whose closing save failed is kept, never dropped.
// Lives on the GUI thread for the life of the window.
class OpenNote final : public QObject {
    Q_OBJECT
public:
    class State {
    public:
        enum class Kind { none, opening, open, failed };

        static State none() { return State(); }
        static State opening(NotePath path, NoteOpening opening);
        static State open(NotePath path, std::shared_ptr<NoteDocument> document);
        static State failed(NotePath path, NoteFailure failure);

        Kind kind() const { return kind_; }
        const NotePath& path() const { return path_; }
        NoteOpening opening() const { return opening_; }
        NoteDocument* document() const { return document_.get(); }
        const std::shared_ptr<NoteDocument>& sharedDocument() const { return document_; }
        NoteFailure failure() const { return failure_; }
        bool isOpen(const NotePath& path) const { return kind_ == Kind::open && path_ == path; }
        bool isOpening(const NotePath& path) const { return kind_ == Kind::opening && path_ == path; }

    private:
        Kind kind_ = Kind::none;
        NotePath path_;
        NoteOpening opening_ = NoteOpening::reading;
        std::shared_ptr<NoteDocument> document_;
        NoteFailure failure_ = NoteFailure::unavailable;
    };

    struct Unsaved {
        NotePath path;
        std::shared_ptr<NoteDocument> document;
    };

    // The two answers the window offers when the open note's file changed on disk while
    // it had unsaved edits.
    static QString keepMineTitle() { return QStringLiteral("Keep my version"); }
    static QString useDiskTitle() { return QStringLiteral("Use the version on disk"); }

    // A document whose edits could not be saved, and the note it belongs to.
    struct NotSaved {
        NotePath path;
        std::shared_ptr<NoteDocument> document;
        NoteDocument::SaveProblem problem;
    };

    explicit OpenNote(QObject* parent = nullptr);
    ~OpenNote() override;

    // Notes below this project folder are reached through it (rather than through a
    // folder opened for them); tests hand in a folder whose faults they set.
    void useFolder(std::shared_ptr<RootedFolder> folder);

    const State& state() const { return state_; }
    NoteMode mode() const { return mode_; }

    // Shows the note, or none without a path. A newer call supersedes an older one still
    // opening: the older one's result is dropped.
    QCoro::Task<void> show(std::optional<NotePath> path, std::shared_ptr<FolderPort> port);
    // A project's port became available: a note that waited for it opens now.
    QCoro::Task<void> portAvailable(std::shared_ptr<FolderPort> port);
    // The view that showed the note went away while it was being opened.
    void stopOpening();

    // Closes the open document and hands back the task that saves it (or the last
    // closing task when nothing was open).
    std::shared_ptr<AsyncTask> closeDocument();
    // True when, after every closing save ended, no note is open.
    QCoro::Task<bool> close();
    // close(), then every kept document saved and closed in turn; true when all went.
    QCoro::Task<bool> closeAll();
    // Saves the open note's edits now; false only when that save failed.
    QCoro::Task<bool> saveNow();
    // Whether edits of any note still wait to reach the disk: the open note's, a closing
    // save's on its way, or a kept document's.
    bool hasUnsavedEdits() const;
    // Lets every closing save end, then saves the open note and every kept document (a
    // kept one is closed once saved); the notes whose edits could not be saved, the open
    // one first. The open note stays open.
    QCoro::Task<std::vector<NotePath>> saveAll();
    // Saves and closes the kept documents of notes among `items`; false when one failed.
    QCoro::Task<bool> saveNotes(std::vector<ProjectItem> items);
    std::unordered_set<NotePath> unsavedPaths() const;
    const std::vector<Unsaved>& unsaved() const { return unsaved_; }
    // The notes closed whose closing saves have not ended yet, at their places then.
    const std::vector<Unsaved>& closingNotes() const { return closingNotes_; }
    // Every note whose edits are only in memory because a save failed: the open one when
    // its last save failed (or found its file changed or deleted), then the kept ones.
    std::vector<NotSaved> failedSaves() const;
    std::shared_ptr<AsyncTask> closingTask() const { return closing_; }

    void noteMoved(const NotePath& from, const NotePath& to);
    void documentMoved(const NotePath& path, const NoteSource& source);

    void toggleMode();
    void showEditor();

    // Looks at the open note's file again: reloads it when another program changed it and
    // it has no unsaved edits; with edits, the document holds the conflict for the user.
    QCoro::Task<void> reload();
    // The user's answer when the open note's file changed or was deleted on disk while it
    // had unsaved edits: keep their text (written over the file, or again where it was),
    // or take the file's text; for a deleted note, let it go with its edits, closing it
    // unsaved. True when the answer was carried out.
    QCoro::Task<bool> resolveConflict(bool keepMine);

signals:
    void stateChanged();
    void modeChanged();

private:
    void setState(State state);
    QCoro::Task<void> openFile(NotePath path, QUrl url, quint64 request);
    QCoro::Task<void> finishClosing(NotePath path, std::shared_ptr<NoteDocument> document);

    State state_;
    NoteMode mode_ = NoteMode::edit;
    std::shared_ptr<AsyncTask> closing_;
    std::vector<Unsaved> unsaved_;
    std::vector<Unsaved> closingNotes_;
    quint64 request_ = 0;
    std::optional<NotePath> waitingForPort_;
    std::vector<std::shared_ptr<RootedFolder>> folders_;
};

}  // namespace pennwick
