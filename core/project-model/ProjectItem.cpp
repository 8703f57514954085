/*
 * Decides which changes a note or folder of the project allows, and which write action a change
 * amounts to. An item is either a note or a folder: the methods ask noteIf first and rely on
 * folderIf being set when it gives nothing. The checks return the first refusal they meet, so
 * their order settles which failure is reported. The action is chosen by comparing the folders
 * before and after, with a single note told apart from several.
 */
#include "core/project-model/ProjectItem.h"

#include "core/project-model/ItemName.h"
#include "core/text/Text.h"

namespace pennwick {
namespace {

bool folderIsInTrash(const FolderPath& f) { return f.isInTrash(); }

}  // namespace

std::optional<NotePath> ProjectItem::notePath() const
{
    if (const auto* n = noteIf())
        return *n;
    return std::nullopt;
}

QString ProjectItem::description() const
{
    if (const auto* n = noteIf())
        return n->description();
    return folderIf()->description();
}

bool ProjectItem::isInTrash() const
{
    if (const auto* n = noteIf())
        return folderIsInTrash(n->folder);
    return folderIsInTrash(*folderIf());
}

bool ProjectItem::isOrganizable() const
{
    // The root does not count as being in the trash, so it has to be ruled out separately.
    if (const auto* f = folderIf(); f && f->isRoot())
        return false;
    return !isInTrash();
}

Expected<void, WriteFailure> ProjectItem::checkTrashable() const
{
    if (!isOrganizable())
        return Unexpected(WriteFailure::notPermitted);
    return {};
}

Expected<void, WriteFailure> ProjectItem::checkInTrash() const
{
    if (!isInTrash())
        return Unexpected(WriteFailure::notPermitted);
    // The item is known to be in the trash by now, so a folder of one component can only be
    // .trash; .trash/a has two and passes.
    if (const auto* f = folderIf(); f && f->components.size() == 1)
        return Unexpected(WriteFailure::notPermitted);  // the trash folder itself
    return {};
}

Expected<void, WriteFailure> ProjectItem::checkMove(const ProjectItem& target) const
{
    if (const auto* f = folderIf(); f && f->isRoot())
        return Unexpected(WriteFailure::notPermitted);
    // Either end in the trash refuses the move, so this check allows neither trashing nor
    // restoring.
    if (isInTrash() || target.isInTrash())
        return Unexpected(WriteFailure::notPermitted);
    // This has to come before the steps below, which read the target as the same kind as this item
    // without testing the pointer.
    if (kind() != target.kind())
        return Unexpected(WriteFailure::invalidName);
    if (isNote())
        return ItemName::check(target.noteIf()->filename);
    const FolderPath& from = *folderIf();
    const FolderPath& to = *target.folderIf();
    // The root has no last component, so it must be turned away before the name check at the end.
    if (to.isRoot())
        return Unexpected(WriteFailure::notPermitted);
    // contains also holds for the folder itself, so equality is let through first: a to a/b is
    // refused here, while a to a goes on to the name check.
    if (!(to == from) && from.contains(to))
        return Unexpected(WriteFailure::intoItself);
    return ItemName::check(to.components.last());
}

std::size_t ProjectItem::hash() const
{
    Hasher h;
    if (const auto* n = noteIf()) {
        // The leading number tells the kinds apart: the note b in the folder a and the folder a/b
        // are both described as a/b.
        h.add(0);
        n->feed(h);
    } else {
        h.add(1);
        folderIf()->feed(h);
    }
    return h.result();
}

bool operator==(const ProjectItem& a, const ProjectItem& b) { return a.value_ == b.value_; }

bool operator<(const ProjectItem& a, const ProjectItem& b)
{
    return text::compare(a.description(), b.description()) < 0;
}

QJsonObject ProjectItem::toJson() const
{
    if (const auto* n = noteIf())
        return QJsonObject{{QStringLiteral("note"), QJsonObject{{QStringLiteral("_0"), n->toJson()}}}};
    return QJsonObject{{QStringLiteral("folder"), QJsonObject{{QStringLiteral("_0"), folderIf()->toJson()}}}};
}

Decoded<ProjectItem> ProjectItem::fromJson(const QJsonValue& v)
{
    auto outer = json::object(v);
    if (!outer)
        return Unexpected(outer.error());
    const bool hasNote = outer->contains(QStringLiteral("note"));
    const bool hasFolder = outer->contains(QStringLiteral("folder"));
    // True when both keys are there and when neither is, so from here on hasNote alone tells which
    // one to read.
    if (hasNote == hasFolder)
        return json::failure(DecodingError::Kind::typeMismatch,
                             QStringLiteral("Invalid number of keys found, expected one."));
    auto inner = json::object(*outer, hasNote ? QStringLiteral("note") : QStringLiteral("folder"));
    if (!inner)
        return Unexpected(inner.error());
    auto payload = json::member(*inner, QStringLiteral("_0"));
    if (!payload)
        return Unexpected(payload.error());
    if (hasNote) {
        auto path = NotePath::fromJson(*payload);
        if (!path)
            return Unexpected(path.error());
        return ProjectItem::note(std::move(*path));
    }
    auto path = FolderPath::fromJson(*payload);
    if (!path)
        return Unexpected(path.error());
    return ProjectItem::folder(std::move(*path));
}

WriteAction WriteActions::forNoteMove(const NotePath& from, const NotePath& to)
{
    // Only the folders are compared, so a note that changes both folder and name counts as moved.
    return from.folder == to.folder ? WriteAction::renameNote : WriteAction::moveNote;
}

WriteAction WriteActions::movingNotes(const std::unordered_set<NotePath>& notes, const FolderPath& target)
{
    // An empty set is answered here too, which leaves exactly one note to read below.
    if (notes.size() != 1)
        return WriteAction::moveNotes;
    const NotePath& note = *notes.begin();
    // The note keeps its file name, so a target that is already its folder gives renameNote.
    return forNoteMove(note, NotePath(target, note.filename));
}

WriteAction WriteActions::renaming(const ProjectItem& item)
{
    return item.isNote() ? WriteAction::renameNote : WriteAction::renameFolder;
}

bool WriteActions::isRename(WriteAction action)
{
    return action == WriteAction::renameNote || action == WriteAction::renameFolder;
}

WriteAction Relocation::action() const
{
    if (isNotes()) {
        if (noteMoves().size() != 1)
            return WriteAction::moveNotes;
        const auto& [from, to] = *noteMoves().begin();
        return WriteActions::forNoteMove(from, to);
    }
    // From a/b to a/c the parent stays a, a rename; from a/b to c/d it changes, which makes it a
    // move despite the new name.
    return folderMove().from.parent() == folderMove().to.parent() ? WriteAction::renameFolder
                                                                   : WriteAction::moveFolder;
}

}  // namespace pennwick
