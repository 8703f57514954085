/*
 * Reads a question's contents by asking the variant which alternative it holds, so an accessor
 * that does not fit the kind gives null or an empty list. The pointers lead into the question
 * itself and are valid only while it lives unchanged.
 */
#include "app/models/organizer/OrganizeQuestion.h"

namespace pennwick {

const FolderPath* OrganizeQuestion::newFolderParent() const
{
    const auto* value = std::get_if<NewFolder>(&value_);
    return value ? &value->in : nullptr;
}

const ProjectItem* OrganizeQuestion::renamed() const { return std::get_if<ProjectItem>(&value_); }

std::vector<ProjectItem> OrganizeQuestion::items() const
{
    if (const auto* trashing = std::get_if<Trashing>(&value_))
        return trashing->items;
    // Shared with emptying the Trash, which stores no items.
    if (const auto* deleting = std::get_if<Deleting>(&value_))
        return deleting->items;
    return {};
}

const TrashQuestion* OrganizeQuestion::trashQuestion() const
{
    const auto* value = std::get_if<Trashing>(&value_);
    return value ? &value->question : nullptr;
}

const DeletionQuestion* OrganizeQuestion::deletionQuestion() const
{
    const auto* value = std::get_if<Deleting>(&value_);
    return value ? &value->question : nullptr;
}

}  // namespace pennwick
