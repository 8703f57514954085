#include "app/models/organizer/Organizer.h"


#include "core/organizing/Organizing.h"
#include "core/organizing/ProjectTrash.h"

#include <QPointer>

#include <algorithm>

namespace pennwick {
namespace {

std::vector<ProjectItem> sortedNoteItems(const std::unordered_set<NotePath>& notes, bool trashedOnly)
{
    std::vector<NotePath> sorted(notes.begin(), notes.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<ProjectItem> items;
    for (NotePath& note : sorted)
        if (!trashedOnly || ProjectTrash::contains(note.folder))
            items.push_back(ProjectItem::note(std::move(note)));
    return items;
}

// Runs the port's trash and keeps what it reports.
QCoro::Task<Expected<void, WriteFailure>> keeping(PortWrite<std::vector<TrashedItem>> write,
                                                  std::shared_ptr<std::vector<TrashedItem>> into)
{
    auto trashed = co_await std::move(write);
    if (!trashed)
        co_return Unexpected(trashed.error());
    *into = std::move(*trashed);
    co_return Expected<void, WriteFailure>();
}

bool holdsNote(const std::vector<ProjectItem>& items, const NotePath& note)
{
    return std::any_of(items.begin(), items.end(), [&](const ProjectItem& item) { return ProjectItems::matches(item, note); });
}

}  // namespace

void Organizer::trash(const std::vector<ProjectItem>& items)
{
    // The project folder itself is never trashed, whatever it holds, nor the Trash.
    if (items.empty() || !Organizing::checkTrashable(items) || !check_.mayOrganize())
        return;
    askToTrash(items);
}

void Organizer::askToTrash(const std::vector<ProjectItem>& items)
{
    const TrashStep step = Organizing::trashStep(items, library_.state());
    if (const auto& question = step.question())
        setQuestion(OrganizeQuestion::trash(items, *question));
    else
        trashNow(items);
}

void Organizer::deleteNotes(const std::unordered_set<NotePath>& notes)
{
    if (library_.selection().folder.kind() == FolderSelection::Kind::trash)
        askDeleteNow(notes);
    else
        trash(sortedNoteItems(notes, false));
}

Organizer::Task Organizer::trashNow(const std::vector<ProjectItem>& items)
{
    std::shared_ptr<FolderPort> port = project_.port();
    // The items were checked when the command started; the folder checks them again
    // when the write runs, as the project then is.
    if (!port || items.empty() || !check_.mayOrganize())
        return nullptr;
    return startWrite(
        WriteAction::trash, [this, items, port](CancelToken cancel) { return trashing(items, port, cancel); }, items,
        true);
}

QCoro::Task<Organizer::Outcome> Organizer::trashing(std::vector<ProjectItem> items, std::shared_ptr<FolderPort> port,
                                                    CancelToken cancel)
{
    QPointer<Organizer> self(this);
    auto trashed = std::make_shared<std::vector<TrashedItem>>();
    // Named first: a temporary of class type inside a co_await expression is destroyed
    // twice by this compiler.
    TrashOperation operation = [items, port, cancel, trashed] { return keeping(port->trash(items, cancel), trashed); };
    QCoro::Task<Outcome> write = trashWrite(items, port, cancel, std::move(operation));
    const Outcome done = co_await std::move(write);
    if (!self || !done || cancel.isCancelled() || trashed->empty() || !undo_)
        co_return done;
    // Undo puts back exactly what this write trashed, wherever it lies now in the Trash.
    undo_->add(this, trashActionName(), [this, trashed = *trashed] { putBack(trashed); });
    co_return done;
}

Organizer::Task Organizer::putBack(const std::vector<TrashedItem>& trashed)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || trashed.empty() || !check_.mayWrite())
        return nullptr;
    std::vector<ProjectItem> locations;
    for (const TrashedItem& item : trashed)
        locations.push_back(item.location);
    return startWrite(WriteAction::putBack, [this, locations, trashed, port](CancelToken cancel) {
        return trashWrite(locations, port, cancel, [trashed, port, cancel] { return port->putBack(trashed, cancel); });
    });
}

void Organizer::askDeleteNow(const std::unordered_set<NotePath>& notes)
{
    const auto question = ProjectTrash::deletionQuestion(notes, library_.trash());
    if (!question || !check_.mayWrite())
        return;
    setQuestion(OrganizeQuestion::deleteNow(sortedNoteItems(notes, true), *question));
}

void Organizer::askEmptyTrash()
{
    const auto question = TrashStates::emptyTrashQuestion(library_.trash());
    if (!question || !check_.mayWrite())
        return;
    setQuestion(OrganizeQuestion::emptyTrash(*question));
}

Organizer::Task Organizer::deleteNow(const std::vector<ProjectItem>& items)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayWrite())
        return nullptr;
    return startWrite(WriteAction::deleteNow, [this, items, port](CancelToken cancel) {
        return trashWrite(items, port, cancel, [items, port, cancel] { return port->deleteNow(items, cancel); });
    });
}

Organizer::Task Organizer::emptyTrash()
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayWrite())
        return nullptr;
    return startWrite(WriteAction::emptyTrash, [this, port](CancelToken cancel) {
        return trashWrite({ProjectItem::folder(ProjectTrash::folder())}, port, cancel,
                          [port, cancel] { return port->emptyTrash(cancel); });
    });
}

QCoro::Task<Organizer::Outcome> Organizer::trashWrite(std::vector<ProjectItem> items, std::shared_ptr<FolderPort> port,
                                                      CancelToken cancel, TrashOperation operation)
{
    QPointer<Organizer> self(this);
    auto saving = savingNotes(items, cancel);
    if (!co_await std::move(saving) || !self)
        co_return Outcome();
    const Outcome done = co_await operation();
    if (!self || done || cancel.isCancelled())
        co_return done;
    // A note closed for the write comes back.
    co_await showSelectedNote(port);
    co_return done;
}

QCoro::Task<bool> Organizer::savingNotes(std::vector<ProjectItem> items, CancelToken cancel)
{
    QPointer<Organizer> self(this);
    const OpenNote::State& state = openNote_.state();
    if (state.kind() == OpenNote::State::Kind::open && holdsNote(items, state.path())) {
        // A note whose save failed stays open; the note view shows why.
        if (!co_await openNote_.close() || !self)
            co_return false;
    }
    auto savingKept = openNote_.saveNotes(items);
    if (!co_await std::move(savingKept) || !self)
        co_return false;
    co_return !cancel.isCancelled();
}

QCoro::Task<void> Organizer::showSelectedNote(std::shared_ptr<FolderPort> port)
{
    auto showing = openNote_.show(library_.selection().shownNote(library_.layout()), std::move(port));
    co_await std::move(showing);
}

Organizer::Task Organizer::setColor(NoteColor color, const std::unordered_set<NotePath>& notes)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || notes.empty() || !check_.mayWrite())
        return nullptr;
    return startWrite(
        WriteAction::setColor,
        [color, notes, port](CancelToken cancel) { return port->setColor(color, notes, cancel); },
        sortedNoteItems(notes, false));
}

void Organizer::reveal(const std::vector<ProjectItem>& items)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || items.empty() || check_.projectState().kind() != ProjectState::Kind::open)
        return;
    port->reveal(items);
}

}  // namespace pennwick
