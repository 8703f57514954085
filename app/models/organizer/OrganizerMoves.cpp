#include "app/models/organizer/Organizer.h"

#include "core/organizing/LinkRewriting.h"
#include "core/organizing/Organizing.h"

#include "platform/app-log/AppLog.h"

#include <QPointer>

namespace pennwick {

Organizer::Task Organizer::relocate(const Relocation& relocation, bool registerUndo,
                                    std::shared_ptr<const LinkRestoration> restoring)
{
    std::shared_ptr<FolderPort> port = project_.port();
    if (!port || !check_.mayOrganize())
        return nullptr;
    const WriteAction action = relocation.action();
    std::vector<ProjectItem> moved;
    if (relocation.isFolder())
        moved.push_back(ProjectItem::folder(relocation.folderMove().from));
    for (const auto& [from, to] : relocation.noteMoves())
        moved.push_back(ProjectItem::note(from));
    return startWrite(
        action,
        [this, relocation, registerUndo, action, restoring, port](CancelToken cancel) {
            return this->relocation(relocation, registerUndo, action, restoring, port, cancel);
        },
        std::move(moved), true);
}

QCoro::Task<Organizer::Outcome> Organizer::relocation(Relocation relocation, bool registerUndo, WriteAction action,
                                                      std::shared_ptr<const LinkRestoration> restoring,
                                                      std::shared_ptr<FolderPort> port, CancelToken cancel)
{
    QPointer<Organizer> self(this);
    std::optional<NotePath> opened;
    std::shared_ptr<NoteDocument> document;
    if (openNote_.state().kind() == OpenNote::State::Kind::open) {
        opened = openNote_.state().path();
        document = openNote_.state().sharedDocument();
    }
    // The open note's file is left alone on disk: its links change in its document, which
    // holds the user's unsaved edits, and reach the file with its next save. Written
    // underneath the editor, they would be someone else's change.
    const bool held = document && document->location();
    const bool saved = co_await openNote_.saveNow();
    if (!self || cancel.isCancelled())
        co_return Outcome();

    // The open note's file was just written, so a search index may not know its text
    // yet; when that save failed, its links stay as its unsaved text has them.
    LinkRewriting::NoteSet skipping = openNote_.unsavedPaths();
    LinkRewriting::NoteSet unindexed;
    if (opened) {
        unindexed.insert(*opened);
        if (!saved || held)
            skipping.insert(*opened);
    }
    // An undo looks at every note the move being undone wrote, whatever an index says.
    if (restoring)
        for (const auto& [place, bytes] : restoring->notes())
            unindexed.insert(place);
    // The links are rewritten against the library's own targets, and the notes they hold,
    // through a copy that shares them: it costs a few hundred pointers, stays as the
    // library is now while the window goes on changing it (on this thread, as the port
    // reads the copy on its own), and keeps nothing once the move is over.
    LinkRewriting planned(relocation, std::make_shared<const WikiTargets>(library_.wikiTargets()), std::move(skipping),
                          std::move(unindexed));
    planned.restore(restoring);
    if (held)
        planned.hold({*opened});
    const LinkRewriting& links = planned;

    const AwaitedWrite awaited = AwaitedWrite::moved(relocation);
    library_.expect(awaited);

    std::optional<NotePath> openNow;
    if (openNote_.state().kind() == OpenNote::State::Kind::open)
        openNow = openNote_.state().path();
    const std::vector<RelocationStep> steps = RelocationStep::steps(relocation, openNow);
    for (std::size_t index = 0; index < steps.size(); ++index) {
        if (cancel.isCancelled())
            co_return Outcome();
        const RelocationStep& step = steps[index];
        // Links are rewritten once, after every file has reached its place.
        // An earlier step keeps the record of the whole relocation from before its first
        // file moves, so that a program stopped between the steps has it finished.
        std::optional<LinkRewriting> stepLinks = index + 1 == steps.size() ? links : links.deferred();
        // The editor keeps its document while the file moves under it.
        if (step.openNote)
            openNote_.noteMoved(step.openNote->from, step.openNote->to);
        auto moving = port->relocate(step.moves, relocation.noteMoves(), std::move(stepLinks), cancel);
        const auto moved = co_await std::move(moving);
        if (!self)
            co_return Outcome();
        if (!moved) {
            if (step.openNote && !cancel.isCancelled())
                openNote_.noteMoved(step.openNote->to, step.openNote->from);
            if (cancel.isCancelled())
                co_return Outcome();
            library_.cancelAwaited(awaited);
            // What moved before the failure stays moved: the open note's links follow it.
            if (held) {
                std::unordered_set<ProjectItem> stayed = port->takeStayed().value_or(std::unordered_set<ProjectItem>());
                for (std::size_t later = index + 1; later < steps.size(); ++later)
                    for (const auto& [from, to] : steps[later].moves)
                        stayed.insert(from);
                if (const auto part = LinkRewriting::forRelocation(links, stayed)) {
                    (void)co_await followInOpenNote(document, *opened, *part, nullptr, port);
                    if (!self)
                        co_return Outcome();
                }
            }
            co_return Unexpected(moved.error());
        }
        if (step.openNote && !cancel.isCancelled())
            openNote_.documentMoved(step.openNote->to, port->source(step.openNote->to));
    }

    // Taken before anything else can write through the port.
    std::shared_ptr<LinkRestoration> rewritten = port->takeRewritten();
    if (held && !cancel.isCancelled()) {
        const QString before = document->text();
        const std::optional<QString> text = co_await followInOpenNote(document, *opened, links, restoring, port);
        if (!self)
            co_return Outcome();
        if (text) {
            if (!rewritten)
                rewritten = std::make_shared<LinkRestoration>();
            rewritten->addText(*opened, before, *text);
        }
    }
    if (registerUndo && !cancel.isCancelled())
        if (const auto inverse = relocation.inverted())
            registerMoveUndo(*inverse, action, std::move(rewritten));
    // Everything moved; what the user must still mend by hand is told, not just logged.
    if (auto left = port->takeLinksLeft()) {
        left->action = action;
        writes_.setFailure(std::move(*left));
    }
    co_return Outcome();
}

QCoro::Task<std::optional<QString>> Organizer::followInOpenNote(std::shared_ptr<NoteDocument> document,
                                                                NotePath opened, const LinkRewriting& links,
                                                                std::shared_ptr<const LinkRestoration> restoring,
                                                                std::shared_ptr<FolderPort> port)
{
    const NoteMove move{opened, links.relocation().movedPath(opened).value_or(opened)};
    const QString before = document->text();
    std::optional<QString> text;
    if (restoring)
        text = restoring->restoredText(move.to, before);
    if (!text)
        text = links.rewriter().rewrite(before, move);
    if (co_await rewriteOpenNote(document, text))
        port->heldLinksSaved();
    if (text && document->text() == *text)
        co_return text;
    co_return std::nullopt;
}

QCoro::Task<bool> Organizer::rewriteOpenNote(std::shared_ptr<NoteDocument> document, std::optional<QString> rewritten)
{
    // Without new links its text may still hold those of an earlier move, unsaved.
    if (!rewritten || !document->applyRewrite(*rewritten, linksActionName())) {
        if (!document->isEdited())
            co_return true;
        const auto saved = co_await document->save();
        co_return saved.hasValue();
    }
    // A failure stays with the document, which shows it and tries again with later edits.
    const auto saved = co_await document->save();
    if (!saved)
        AppLog::app(AppLog::Level::error, AppLog::format(u"note save failed: %{public}s", {saved.error()}));
    co_return saved.hasValue();
}

void Organizer::registerMoveUndo(const Relocation& inverse, WriteAction action,
                                 std::shared_ptr<const LinkRestoration> restoring)
{
    if (!undo_)
        return;
    // Undoing runs a checked write of its own that registers nothing, so there is no redo.
    // It gives the rewritten notes back as they were, rather than rewriting their links
    // again: that would keep each link's target but not the way it was written.
    undo_->add(this, WriteActions::isRename(action) ? renameActionName() : moveActionName(),
               [this, inverse, restoring] { relocate(inverse, false, restoring); });
}

Organizer::Task Organizer::rename(const ProjectItem& item, const QString& name)
{
    if (!check_.mayOrganize())
        return nullptr;
    std::optional<Relocation> relocation;
    if (const FolderPath* folder = item.folderIf()) {
        const auto renamed = folder->rename(name);
        if (!renamed)
            return reportFailure(WriteAction::renameFolder, renamed.error());
        relocation = Relocation::folder(*folder, *renamed);
    } else {
        const NotePath& note = *item.noteIf();
        const auto renamed = note.rename(name);
        if (!renamed)
            return reportFailure(WriteAction::renameNote, renamed.error());
        relocation = Relocation::notes({{note, *renamed}});
    }
    if (relocation->isIdentity())
        return nullptr;
    return relocate(*relocation, true);
}

Organizer::Task Organizer::moveNotes(const std::unordered_set<NotePath>& notes, const FolderPath& folder)
{
    if (!check_.mayOrganize())
        return nullptr;
    const auto plan = Organizing::moveNotes(notes, folder, library_.state());
    if (!plan)
        return reportFailure(WriteActions::movingNotes(notes, folder), plan.error());
    if (plan->empty())
        return nullptr;
    return relocate(Relocation::notes(*plan), true);
}

Organizer::Task Organizer::moveFolder(const FolderPath& folder, const FolderPath& into)
{
    if (!check_.mayOrganize())
        return nullptr;
    const auto plan = Organizing::moveFolder(folder, into, library_.state());
    if (!plan)
        return reportFailure(WriteAction::moveFolder, plan.error());
    if (!*plan)
        return nullptr;
    return relocate(Relocation::folder(folder, **plan), true);
}

Organizer::Task Organizer::move(const std::vector<ProjectItem>& items, const FolderSelection& target)
{
    if (!check_.mayOrganize())
        return nullptr;
    const auto relocation = Organizing::moveItems(items, target, library_.state());
    if (!relocation)
        return nullptr;
    return relocate(*relocation, true);
}

}  // namespace pennwick
