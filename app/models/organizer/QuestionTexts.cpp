/*
 * Picks the wording for the organize questions from the question's state. The name sheet has two
 * forms, told apart by whether the question holds an item to rename; the trash and deletion titles
 * depend on the question's kind and note count. Nothing is kept between calls, so a caller must
 * ask again when the question changes.
 */
#include "app/models/organizer/QuestionTexts.h"

#include "core/text/Text.h"

#include <QCoreApplication>

namespace pennwick {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("OrganizeQuestions", text); }

// Null both when there is no question and when the question is not a rename, so callers treat the
// two alike and fall back to the new-folder words.
const ProjectItem* renamed(const std::optional<OrganizeQuestion>& question)
{
    return question ? question->renamed() : nullptr;
}

}  // namespace

QString QuestionTexts::sheetTitle(const std::optional<OrganizeQuestion>& question)
{
    if (const ProjectItem* item = renamed(question))
        return item->isFolder() ? tr("Rename Folder") : tr("Rename Note");
    return tr("New Folder");
}

QString QuestionTexts::sheetAction(const std::optional<OrganizeQuestion>& question)
{
    return renamed(question) ? tr("Rename") : tr("Create");
}

QString QuestionTexts::initialName(const std::optional<OrganizeQuestion>& question)
{
    if (const ProjectItem* item = renamed(question)) {
        // A folder path may have no name of its own; the field then starts empty.
        if (const FolderPath* folder = item->folderIf())
            return folder->name().value_or(QString());
        return item->noteIf()->title();
    }
    return tr("New Folder");
}

QString QuestionTexts::trashTitle(const std::optional<OrganizeQuestion>& question)
{
    const TrashQuestion* trash = question ? question->trashQuestion() : nullptr;
    if (!trash)
        return {};
    // Must come before the count tests, which word a single folder: five items give “Move 5 items
    // to the Trash?”.
    if (trash->kind() == TrashQuestion::Kind::items)
        return tr("Move %1 items to the Trash?").arg(trash->count());
    if (trash->count() == 1)
        return tr("Move the folder “%1” and its note to the Trash?").arg(text::shownName(trash->name()));
    // Both values go into one arg call. Chained calls would search the inserted name too, so a
    // folder called “%2” would have its name replaced by the count.
    return tr("Move the folder “%1” and its %2 notes to the Trash?")
        .arg(text::shownName(trash->name()), QString::number(trash->count()));
}

QString QuestionTexts::deletionTitle(const std::optional<OrganizeQuestion>& question)
{
    const DeletionQuestion* deletion = question ? question->deletionQuestion() : nullptr;
    if (!deletion)
        return {};
    switch (deletion->kind()) {
    case DeletionQuestion::Kind::note:
        return tr("Delete “%1” for good?").arg(text::shownName(deletion->title()));
    case DeletionQuestion::Kind::notes: return tr("Delete %1 notes for good?").arg(deletion->count());
    case DeletionQuestion::Kind::emptyTrash:
        if (deletion->count() == 0)
            return tr("Empty the Trash for good?");
        if (deletion->count() == 1)
            return tr("Empty the Trash and its note for good?");
        return tr("Empty the Trash and its %1 notes for good?").arg(deletion->count());
    }
    // The cases above all return, so this is reached only by a kind outside them.
    return {};
}

QString QuestionTexts::deletionAction(const std::optional<OrganizeQuestion>& question)
{
    const DeletionQuestion* deletion = question ? question->deletionQuestion() : nullptr;
    if (deletion && deletion->kind() == DeletionQuestion::Kind::emptyTrash)
        return tr("Empty Trash");
    return tr("Delete Immediately");
}

QString QuestionTexts::trashAction() { return tr("Move to Trash"); }

QString QuestionTexts::trashMessage()
{
    return tr("Changed your mind? Choose Put Back in the Trash, at the bottom of the sidebar.");
}

QString QuestionTexts::deletionMessage() { return tr("This can’t be undone: the files leave the project for good."); }

}  // namespace pennwick
