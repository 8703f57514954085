#pragma once

#include "core/project-model/NoteEntry.h"
#include "core/project-model/Paths.h"
#include "core/text/Instant.h"

#include <QObject>

#include <memory>
#include <optional>

namespace pennwick {

class AsyncTask;
class FolderPort;
class Library;
class OpenNote;
class Project;

// The open note follows the library's selection: a newly designated note is shown (the
// task before it cancelled), and any change of the shown note's entry seen by the library
// after a save elsewhere, or a read of its file that finds the entry as before, asks the
// open note to look at its file again. While changes on disk keep coming, the open note's
// autosave waits for them to pause.
class OpenNoteFollower final : public QObject {
    Q_OBJECT
public:
    OpenNoteFollower(Library& library, Project& project, OpenNote& openNote, QObject* parent = nullptr);
    ~OpenNoteFollower() override;

    const std::shared_ptr<AsyncTask>& showing() const { return showing_; }
    const std::shared_ptr<AsyncTask>& reloading() const { return reloading_; }

private:
    void follow();
    // Looks again at the file of an open note that is not the one the selection shows,
    // when the library's entry for it comes or changes.
    void followKeptNote(const std::optional<NotePath>& shown);
    // Asks the open note to read its file again, instead of a reload still running.
    void startReload();
    std::optional<NoteEntry> entry(const std::optional<NotePath>& note) const;
    // What the open note's document last read or wrote, when `note` is the open note.
    std::optional<Instant> openNoteModified(const NotePath& note) const;

    Library& library_;
    Project& project_;
    OpenNote& openNote_;
    // The note the open note was last told to show (none: no note) within `port_`; the
    // tasks start again only when it changes.
    struct Followed {
        bool started = false;
        std::optional<NotePath> note;
        bool is(const std::optional<NotePath>& other) const { return started && note == other; }
    };
    Followed followed_;
    // A file's date alone does not tell a change: the clock the system stamps files with
    // moves in steps of milliseconds, so another program's write right after a save can
    // carry the save's own date, and some programs put the old date back.
    std::optional<NoteEntry> entryKey_;
    std::optional<NoteEntry> keptEntry_;
    const FolderPort* port_ = nullptr;
    std::shared_ptr<AsyncTask> showing_;
    std::shared_ptr<AsyncTask> reloading_;
};

}  // namespace pennwick
