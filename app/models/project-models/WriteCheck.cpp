#include "app/models/project-models/WriteCheck.h"

namespace pennwick {

ProjectState WriteCheck::projectState() const
{
    const ProjectState& state = project_->state();
    if (state.isOpen())
        if (const auto reason = library_->phase().failure())
            return ProjectState::unavailable(state.name(), *reason);
    return state;
}

bool WriteCheck::canAddPictures() const { return projectState().isWritable() && project_->port() != nullptr; }

bool WriteCheck::canWrite() const { return canAddPictures() && !writes_->current(); }

bool WriteCheck::canCreateNote() const { return canWrite() && library_->selectedFolder().isOutsideTrash(); }

bool WriteCheck::canOrganize() const
{
    return canWrite() && library_->phase().kind() == LibraryState::Phase::Kind::ready;
}

}  // namespace pennwick
