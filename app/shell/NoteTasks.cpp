#include "app/shell/NoteTasks.h"

#include "app/application/AppModel.h"
#include "platform/execution/AsyncTask.h"

namespace pennwick {

NoteTasks::NoteTasks(AppModel& model, QObject* parent) : QObject(parent), model_(model)
{
    Library& library = model_.library();
    connect(&library, &Library::selectionChanged, this, &NoteTasks::follow);
    connect(&library, &Library::layoutChanged, this, &NoteTasks::follow);
    connect(&library, &Library::overviewChanged, this, &NoteTasks::follow);
    connect(&library, &Library::stateChanged, this, &NoteTasks::follow);
    connect(&model_.project(), &Project::stateChanged, this, &NoteTasks::follow);
    follow();
}

NoteTasks::~NoteTasks()
{
    for (const auto& task : {showing_, reloading_})
        if (task)
            task->cancel();
}

void NoteTasks::follow()
{
    Library& library = model_.library();
    const std::optional<NotePath> shown = library.selection().shownNote(library.layout());
    const FolderPort* port = model_.project().port().get();
    if (!shownKey_ || *shownKey_ != shown || port != port_) {
        shownKey_ = shown;
        port_ = port;
        modifiedKey_ = shown ? model_.modifiedDate(*shown) : std::nullopt;
        if (showing_)
            showing_->cancel();
        if (reloading_)
            reloading_->cancel();
        showing_ = AsyncTask::start([this](CancelToken) { return model_.openSelection(); });
        return;
    }
    const std::optional<Instant> modified = shown ? model_.modifiedDate(*shown) : std::nullopt;
    if (modified == modifiedKey_)
        return;
    modifiedKey_ = modified;
    if (!modified)
        return;
    if (reloading_)
        reloading_->cancel();
    reloading_ = AsyncTask::start([this](CancelToken) { return model_.openNote().reload(); });
}

}  // namespace pennwick
