#pragma once

#include "core/project-model/Paths.h"
#include "platform/execution/AsyncTask.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace pennwick {

class FolderWrites;
class Library;
class OpenNote;

// The end of the program: before the window closes the write the user started ends and
// every note's edits reach the disk. Quitting, closing the window and a termination
// signal all ask mayQuit(); while a write runs or edits wait it lets the write finish,
// saves the notes and tells when the window may close, or which notes could not be
// saved, so the user decides: back to the notes, or quit without those edits. Nothing
// is dropped without that answer. GUI thread only.
class Quitting final : public QObject {
    Q_OBJECT
public:
    Quitting(OpenNote& openNote, Library& library, FolderWrites& writes, QObject* parent = nullptr);

    // True when no write runs and nothing is left to save, or the user chose to let the
    // unsaved edits go. Otherwise the wait and the saves start (once) and readyToQuit or
    // saveFailed tells how they went.
    bool mayQuit();
    bool isSaving() const { return saving_ != nullptr; }
    // The notes whose edits could not be saved, while the question about them is open.
    const std::vector<NotePath>& failed() const { return failed_; }

    // The user's answers to saveFailed.
    void goBack();
    void quitWithoutSaving();

    // The program is told to end from outside (the session ends, a kill) and no one may be
    // there to answer the question: edits that cannot reach their notes are written as
    // copies into `copiesFolder` and the window may close once they are. Only a note whose
    // copy fails too is still asked about.
    void endUnanswered(QString copiesFolder);

    // The question when saves failed.
    static QString questionTitle(const std::vector<NotePath>& failed);
    static QString questionText(const std::vector<NotePath>& failed);
    static QString goBackTitle(const std::vector<NotePath>& failed);
    static QString quitAnywayTitle();

signals:
    // Every edit is on disk: the window may close now.
    void readyToQuit();
    void saveFailed();

private:
    OpenNote& openNote_;
    Library& library_;
    FolderWrites& writes_;
    std::shared_ptr<AsyncTask> saving_;
    std::vector<NotePath> failed_;
    bool letGo_ = false;
    std::optional<QString> copiesFolder_;
};

}  // namespace pennwick
