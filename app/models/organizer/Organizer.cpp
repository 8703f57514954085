/*
 * Keeps the one pending question, turns its answer into an operation and starts writes through
 * `FolderWrites`. Each write carries a check that looks again at permission and at the items it
 * works on, since both may have changed while it waited.
 */
#include "app/models/organizer/Organizer.h"

namespace pennwick {

Organizer::Organizer(Project& project, Library& library, OpenNote& openNote, FolderWrites& writes,
                     Preferences& preferences, Search& search, const WriteCheck& check, QObject* parent)
    : QObject(parent),
      project_(project),
      library_(library),
      openNote_(openNote),
      writes_(writes),
      preferences_(preferences),
      search_(search),
      check_(check)
{
}

Organizer::~Organizer()
{
    // The guarded pointer is null if the window's undo was destroyed first.
    if (undo_)
        undo_->removeAll(this);
}

void Organizer::setQuestion(std::optional<OrganizeQuestion> question)
{
    if (question == question_)
        return;
    question_ = std::move(question);
    emit questionChanged();
}

QString Organizer::renameActionName() { return tr("Rename"); }
QString Organizer::moveActionName() { return tr("Move"); }
QString Organizer::trashActionName() { return tr("Move to Trash"); }
QString Organizer::linksActionName() { return tr("Update Links"); }

Organizer::Task Organizer::startWrite(WriteAction action, FolderWrites::Operation operation,
                                      std::vector<ProjectItem> subject, bool organizing)
{
    // The check owns its copy of the items, as it may be called after this function has returned.
    return writes_.start(action, std::move(operation),
                         [this, subject = std::move(subject), organizing] { return refusal(subject, organizing); });
}

std::optional<WriteFailure> Organizer::refusal(const std::vector<ProjectItem>& subject, bool organizing) const
{
    if (!(organizing ? check_.mayOrganize() : check_.mayWrite()))
        return WriteFailure::notPermitted;
    const LibraryState& state = library_.state();
    for (const ProjectItem& item : subject) {
        const NotePath* note = item.noteIf();
        const FolderPath* folder = item.folderIf();
        // The root counts as present without a lookup. One missing item refuses the whole write,
        // even if the others are still there.
        const bool gone = note ? !state.notes().contains(*note)
                               : !folder->isRoot() && !state.folders().contains(*folder);
        if (gone)
            return WriteFailure::missing;
    }
    return std::nullopt;
}

Organizer::Task Organizer::reportFailure(WriteAction action, WriteFailure reason)
{
    // The failure takes the ordinary path of a write whose operation fails at once. It names no
    // items, so none can be found missing.
    return startWrite(action, [reason](CancelToken) -> QCoro::Task<Outcome> { co_return Unexpected(reason); });
}

Organizer::Task Organizer::answerName(const QString& name)
{
    if (!question_)
        return nullptr;
    // Copied because clearing the question destroys the stored one, and `parent` and `item` below
    // point into what is read here.
    const OrganizeQuestion asked = *question_;
    // Cleared before the operation starts, so a question the operation asks in turn is not wiped.
    setQuestion(std::nullopt);
    if (const FolderPath* parent = asked.newFolderParent())
        return createFolder(name, *parent);
    if (const ProjectItem* item = asked.renamed())
        return rename(*item, name);
    // A question that asks for neither a new folder nor a rename is still cleared, and nothing
    // starts.
    return nullptr;
}

Organizer::Task Organizer::confirm()
{
    if (!question_)
        return nullptr;
    // Copied for the same reason as in `answerName`: the items to delete must survive the
    // clearing.
    const OrganizeQuestion asked = *question_;
    setQuestion(std::nullopt);
    switch (asked.kind()) {
    case OrganizeQuestion::Kind::deleteNow: return deleteNow(asked.items());
    case OrganizeQuestion::Kind::emptyTrash: return emptyTrash();
    default: return nullptr;
    }
}

}  // namespace pennwick

#include "moc_Organizer.cpp"
