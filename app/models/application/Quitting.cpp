#include "app/models/application/Quitting.h"

#include "app/models/browsing/Library.h"
#include "app/models/note-document/OpenNote.h"

#include <QCoreApplication>
#include <QPointer>

namespace pennwick {

Quitting::Quitting(OpenNote& openNote, Library& library, QObject* parent)
    : QObject(parent), openNote_(openNote), library_(library)
{
}

bool Quitting::mayQuit()
{
    if (letGo_ || (!saving_ && failed_.empty() && !openNote_.hasUnsavedEdits()))
        return true;
    if (saving_ || !failed_.empty())
        return false;  // the saves run, or their question waits for its answer
    saving_ = AsyncTask::start([self = QPointer<Quitting>(this), &openNote = openNote_](CancelToken) -> QCoro::Task<void> {
        std::vector<NotePath> failed = co_await openNote.saveAll();
        if (!self)
            co_return;
        self->saving_.reset();
        self->failed_ = std::move(failed);
        if (self->failed_.empty())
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
