#pragma once

#include "app/models/note-document/FileStamp.h"
#include "app/models/note-document/LineEnds.h"
#include "app/models/note-document/NoteDisk.h"
#include "app/models/note-document/NoteUndo.h"
#include "app/models/note-document/TextSplice.h"
#include "core/note-session/NoteText.h"
#include "core/markdown/BlockMap.h"
#include "core/markdown/TextChange.h"
#include "core/text/Expected.h"
#include "platform/execution/Executor.h"

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QTextDocument>
#include <QTimer>

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pennwick {

// The text of the open note: a Qt text document the editor edits, and the note's own text
// beside it with its list of line ends, so that what is saved is exactly what the file
// held plus the user's edits, never what Qt's plain-text export would make of it. Every
// change of the characters, typed or applied, is told once by textEdited(); whoever shows
// or styles the note reads this text and follows that signal rather than keep a copy.
// Saves itself a little after the user stops typing, on the note writer's thread, from
// bytes taken here; its own saves are recognised and never reload it; a file changed by
// someone else while edits are pending is never overwritten until the user chose which
// version to keep.
//
// Lives on the GUI thread.
class NoteDocument final : public QObject {
    Q_OBJECT
public:
    // A document read and built away from the GUI thread, ready to be adopted there.
    struct Loaded {
        std::unique_ptr<QTextDocument> text;
        LineEnds::Split split;
        KnownVersion version;
        NoteAccess access = NoteAccess::editable;
        // The roles of the text's lines, read beside the text document on another thread.
        std::optional<BlockMap> blocks;
    };

    // Quiet time after the last edit before the note saves itself; while the user types
    // without a pause it still saves this often.
    static constexpr int autosaveDelayMs = 2000;
    static constexpr int autosaveLongestMs = 10000;

    // The thread every note save and read runs on, one at a time and in order.
    static Executor& writer();

    // Reads and builds the note; blocks, for the writer's thread. The text document
    // belongs to `target` (the GUI thread) when it is handed back.
    static Expected<Loaded, PlatformError> load(const NoteLocation& location, QThread* target);
    // Awaited on the GUI thread: the note read and built on the writer's thread.
    static QCoro::Task<Expected<std::unique_ptr<NoteDocument>, PlatformError>> open(NoteLocation location);
    // A note whose text came from memory: it has no file and saving writes nothing.
    static std::unique_ptr<NoteDocument> fromText(QStringView text);

    ~NoteDocument() override;

    // The text document, with a layout that tells its changes (a quiet one when it has none).
    QTextDocument* textDocument() const
    {
        follow();
        return text_.get();
    }
    // The same for a view that puts in a layout of its own at once: a note opened and never
    // shown has none yet, so the view's is its first, and Qt makes no pass over every block
    // of a long note to let go of the one before.
    QTextDocument* textDocumentToLayOut() const { return text_.get(); }
    // The text with every break one "\n", as the text rules and the editor count it.
    QString text() const;
    // The same text without a copy, every break written as U+2029 (as the text document
    // holds it) where text() has "\n": for the styler and the rules that read a few lines
    // of a big note on every key. Valid until the next edit.
    QStringView textInBlocks() const { return raw_; }
    // The same text kept as it is now, shared rather than copied: for whoever reads all of a
    // long note on another thread, where it stays as it was whatever is typed next.
    QString sharedTextInBlocks() const { return raw_; }
    // The whole lines that `range` touches, breaks as "\n" as in text(), and where they
    // start: what a command reads of a big note rather than a copy of all of it.
    struct Lines {
        qsizetype start = 0;
        QString text;
    };
    Lines linesAround(text::TextRange range) const;
    // The roles of the note's lines as the text is now, when they were read on the writer's
    // thread with the text or given back by whoever followed the edits since: a styler that
    // takes them makes no pass over a long note on the window's thread. None once the text
    // changed after they were kept.
    std::optional<BlockMap> takeBlocks() { return std::exchange(blocks_, std::nullopt); }
    void keepBlocks(BlockMap blocks) { blocks_ = std::move(blocks); }
    bool holdsBlocks() const { return blocks_.has_value(); }
    // The bytes a save writes now.
    QByteArray fileBytes() const;
    // The text as it is now, cheap to take on every save; its bytes are made on any
    // thread, so a big note is encoded away from the window.
    struct Snapshot {
        QString raw;
        std::vector<LineEnd> ends;
        QByteArray bytes() const;
    };
    Snapshot snapshot() const;

    NoteAccess access() const { return access_; }
    void setAccess(NoteAccess access) { access_ = access; }
    const std::optional<NoteLocation>& location() const { return location_; }
    // The file now lives elsewhere (moved by the organizer); later saves go there.
    void setLocation(NoteLocation location);
    std::optional<FileStamp> knownStamp() const
    {
        return known_ ? std::optional<FileStamp>(known_->stamp) : std::nullopt;
    }
    // Points the document at its file again when another program moved it within the
    // project folder, so the closing save lands there and not at the old name.
    QCoro::Task<void> followMovedFile();

    // Other programs are changing the project: a save now could land in the middle of
    // their work, where a checkout that found the note unchanged rewrites it after us. The
    // autosave waits for them to pause, as it waits for the user's typing to.
    void holdAutosave();

    bool isEdited() const { return changeCount_ != savedCount_; }
    int savesOnTheirWay() const { return savesOnTheirWay_; }
    int reloads() const { return reloads_; }

    // Why the edits are not on disk: the last save failed, or found the file changed or
    // deleted by someone else. `none` again once a save went through or the edits were let
    // go. While the file changed or went away nothing is written until the user answered
    // with keepMyVersion() or useVersionOnDisk(); after a plain failure every later save
    // tries again.
    enum class SaveProblem { none, failed, changedOnDisk, goneFromDisk };
    SaveProblem saveProblem() const { return problem_; }
    // Why the last save failed, for `failed`.
    const PlatformError& saveError() const { return saveError_; }
    bool hasConflict() const { return problem_ == SaveProblem::changedOnDisk; }
    // The user's text written over whatever the file holds now, or written again where
    // the deleted file was.
    QCoro::Task<Expected<void, PlatformError>> keepMyVersion();
    // The file's text taken in place of the edits; fails, keeping them, when the file
    // cannot be read (a deleted one among others).
    QCoro::Task<Expected<void, PlatformError>> useVersionOnDisk();
    // Writes the text as it is now to a file of the user's choice outside the project (the
    // note's own file and its state stay as they are).
    QCoro::Task<Expected<void, PlatformError>> saveCopy(QString path);

    // The text as it is now written as save() writes it, for a program that ends before
    // an event loop could carry a save() through: posted to the writer's thread behind the
    // saves already on their way there, so none of them lands after it; its outcome comes
    // through the future. The document's own state is left as it was. Only with a file.
    std::future<NoteSaved> writeBeforeEnd() const;

    // Saves the text as it is now. Succeeds at once without a file or without edits;
    // fails without writing while the file changed or went away and the user has not
    // answered. A file moved by another program is followed first.
    QCoro::Task<Expected<void, PlatformError>> save();
    // What the file on disk means for this document now (after the saves on their way).
    QCoro::Task<NoteChange> checkDisk();
    // Replaces the text with the file's, as the file is now. Edits made while the file was
    // read are kept: the document then holds a conflict instead.
    QCoro::Task<Expected<void, PlatformError>> revert();

    // Replaces the whole text (a note that came from memory); the history goes.
    void setText(QStringView text);
    // Gives a text document a layout that lays nothing out, as a view whose layout goes
    // must: Qt tells changes only to a document that has a layout, and the note follows
    // its text by them.
    static void giveQuietLayout(QTextDocument* text);
    // Pennwick's own rewrite of the note's text (its links after a move): the units that
    // differ replaced as one undo step named `name`, the user's edits around them kept.
    // False when nothing differs.
    bool applyRewrite(QStringView rewritten, const QString& name);

    // A change made by a command (list keys, bold, a task box): one undo step named
    // `name`. Nothing happens when the range no longer fits or no longer holds `expected`.
    bool applyChange(const TextChange& change, const QString& name,
                     std::optional<QStringView> expected = std::nullopt);
    // A change made away from the editor (a task box ticked in the reading view): not a
    // step of the note's own history, since whoever made it keeps its undo, and told as a
    // new text, since views that show the whole note read it again.
    bool applyOutsideChange(const TextChange& change, std::optional<QStringView> expected = std::nullopt);
    void breakUndoCoalescing() { undo_.breakCoalescing(); }
    bool canUndo() const { return undo_.canUndo(); }
    bool canRedo() const { return undo_.canRedo(); }
    QString undoName() const { return undo_.undoName(); }
    QString redoName() const { return undo_.redoName(); }
    // The selection to show afterwards; none when there was nothing to do, or the text no
    // longer held what the step changed (the history is then dropped).
    std::optional<text::TextRange> undo();
    std::optional<text::TextRange> redo();

    // An error that says the file changed on disk and was not overwritten.
    static PlatformError changedOnDiskError();
    static bool isChangedOnDisk(const PlatformError& error);
    // An error that says the file was deleted by someone else and was not written again.
    static PlatformError goneFromDiskError();
    static bool isGoneFromDisk(const PlatformError& error);

signals:
    void editedChanged();
    void savingChanged();
    void saveProblemChanged();
    void reloadsChanged();
    void undoChanged();
    // The editor shows this text document from now on (after a revert); `splice` says how
    // the old text became the new one, so that places in it can follow.
    void textDocumentReplaced(QTextDocument* text, const pennwick::TextSplice& splice);
    void saveFailed(const PlatformError& error);
    // The characters changed (not only their look): `removed` units at `position` gave
    // way to `added` units, typed, replayed, applied by a command or set as a whole alike,
    // counted in textInBlocks(), which already holds the change. A revert that brings a
    // new text document tells textDocumentReplaced() instead.
    void textEdited(qsizetype position, qsizetype removed, qsizetype added);

private:
    NoteDocument();
    // Gives the text document a quiet layout when it has none, so that Qt tells its changes.
    void follow() const;
    void adopt(std::unique_ptr<QTextDocument> text, LineEnds::Split split, TextSplice splice = {},
               std::optional<BlockMap> blocks = std::nullopt);
    void contentsChanged(int position, int removed, int added);
    TextSplice toldChange(int position, int removed, int added) const;
    QString rawText(int from, int to) const;
    // `ends` are the kinds of the breaks in `raw`; a break without one ends like the lines
    // around it.
    void replaceRaw(qsizetype position, qsizetype length, const QString& raw, std::vector<std::optional<LineEnd>> ends);
    static std::vector<std::optional<LineEnd>> endsLikeTheNote(const std::vector<LineEnd>& ends);
    bool replay(const NoteUndo::Step& step, bool backwards);
    void changed();
    void setProblem(SaveProblem problem, PlatformError error = {});
    void autosave();
    void startAutosaveTimer();
    void setKnown(std::optional<KnownVersion> version);

    // The version the next save expects to find; written on the writer's thread by saves
    // and looks, and on the GUI thread by reads, hence the lock.
    struct Expectation {
        std::mutex lock;
        std::optional<KnownVersion> version;
    };

    std::unique_ptr<QTextDocument> text_;
    QString raw_;  // the note's text, breaks as U+2029: the text document's raw text
    std::vector<LineEnd> ends_;
    std::optional<BlockMap> blocks_;  // of raw_ as it is, when kept
    std::optional<NoteLocation> location_;
    std::optional<KnownVersion> known_;
    // A save's write, on the writer's thread, against the version the saves before it left.
    static NoteSaved writeExpecting(const NoteLocation& location, const QByteArray& bytes, Expectation& expectation);

    std::shared_ptr<Expectation> expectation_ = std::make_shared<Expectation>();
    NoteAccess access_ = NoteAccess::editable;
    NoteUndo undo_;

    quint64 changeCount_ = 0;
    quint64 savedCount_ = 0;
    int savesOnTheirWay_ = 0;
    int reloads_ = 0;
    SaveProblem problem_ = SaveProblem::none;
    PlatformError saveError_;

    // Set while the document itself changes the text: how the change is recorded.
    enum class Writing { user, quiet, command, replay, outside };
    Writing writing_ = Writing::user;
    void replaceAs(Writing writing, const TextChange& change);
    bool fits(const TextChange& change, std::optional<QStringView> expected) const;
    std::optional<std::vector<std::optional<LineEnd>>> pendingEnds_;
    bool layoutChanging_ = false;
    bool hasLayout_ = false;
    std::vector<TextEdit> commandEdits_;

    QTimer autosaveTimer_;
    qint64 firstUnsavedEditMs_ = -1;
};

}  // namespace pennwick
