#include "app/models/application/Quitting.h"

#include "app/models/application/UnsavedCopies.h"
#include "app/models/browsing/Library.h"
#include "app/models/note-document/OpenNote.h"
#include "app/models/project-models/FolderWrites.h"

#include <QCoreApplication>
#include <QPointer>

namespace pennwick {

namespace {

// The write running or queued behind it, if one has not ended yet.
std::shared_ptr<AsyncTask> unfinishedWrite(const FolderWrites& writes)
{
    for (const auto& task : {writes.current(), writes.waiting()})
        if (task && !task->isFinished())
            return task;
    return nullptr;
}

}  // namespace

Quitting::Quitting(OpenNote& openNote, Library& library, FolderWrites& writes, QObject* parent)
    : QObject(parent), openNote_(openNote), library_(library), writes_(writes)
{
}

bool Quitting::mayQuit()
{
    if (letGo_ && !unfinishedWrite(writes_))
        return true;
    if (!saving_ && failed_.empty() && !unfinishedWrite(writes_) && !openNote_.hasUnsavedEdits())
        return true;
    if (saving_ || (!failed_.empty() && !copiesFolder_))
        return false;  // the wait and saves run, or their question waits for its answer
    // A question no one answers is taken back: the saves are tried once more, then copied.
    failed_.clear();
    saving_ = AsyncTask::start([self = QPointer<Quitting>(this), &openNote = openNote_,
                                &writes = writes_](CancelToken) -> QCoro::Task<void> {
        // A move or rename stopped halfway would leave links pointing nowhere, and a
        // picture on its way into a note would be lost: the running write ends first,
        // as does one started while the notes were saved.
        std::vector<NotePath> failed;
        do {
            while (const auto write = unfinishedWrite(writes))
                co_await write->ended();
            failed = co_await openNote.saveAll();
        } while (unfinishedWrite(writes));
        if (!self)
            co_return;
        if (!failed.empty() && self->copiesFolder_) {
            failed = co_await keepUnsavedCopies(openNote.failedSaves(), *self->copiesFolder_);
            if (!self)
                co_return;
            // Every edit is in a copy: the saves that failed have nothing more to keep.
            self->letGo_ = self->letGo_ || failed.empty();
        }
        self->saving_.reset();
        self->failed_ = std::move(failed);
        if (self->failed_.empty() || self->letGo_)
            emit self->readyToQuit();
        else
            emit self->saveFailed();
    });
    return false;
}

void Quitting::goBack()
{
    if (failed_.empty())
        return;
    const NotePath first = failed_.front();
    failed_.clear();
    // A note kept aside after its closing save failed shows again once it is selected.
    if (!openNote_.state().isOpen(first))
        library_.selectNote(first);
}

void Quitting::endUnanswered(QString copiesFolder) { copiesFolder_ = std::move(copiesFolder); }

void Quitting::quitWithoutSaving()
{
    failed_.clear();
    letGo_ = true;
}

QString Quitting::questionTitle(const std::vector<NotePath>& failed)
{
    if (failed.size() == 1)
        return QCoreApplication::translate("Quitting", "“%1” couldn’t be saved").arg(failed.front().title());
    return QCoreApplication::translate("Quitting", "%1 notes couldn’t be saved").arg(failed.size());
}

QString Quitting::questionText(const std::vector<NotePath>& failed)
{
    if (failed.size() == 1)
        return QCoreApplication::translate(
            "Quitting", "The latest changes to this note aren’t in its file. If you quit now, they are lost.");
    return QCoreApplication::translate(
        "Quitting", "The latest changes to these notes aren’t in their files. If you quit now, they are lost.");
}

QString Quitting::goBackTitle(const std::vector<NotePath>& failed)
{
    return failed.size() == 1 ? QCoreApplication::translate("Quitting", "Go Back to the Note")
                              : QCoreApplication::translate("Quitting", "Go Back to the Notes");
}

QString Quitting::quitAnywayTitle() { return QCoreApplication::translate("Quitting", "Quit Without Saving"); }

}  // namespace pennwick

#include "moc_Quitting.cpp"
