/*
 * Works out from the project's state, the library's phase and selection, and the running write
 * what may be done now, each "can" answer being its "may" answer plus no current write.
 */
#include "app/models/project-models/WriteCheck.h"

namespace pennwick {

ProjectState WriteCheck::projectState() const
{
    const ProjectState& state = project_->state();
    // A project that is not open keeps its own state, whatever the library reports.
    if (state.isOpen())
        if (const auto reason = library_->phase().failure())
            return ProjectState::unavailable(state.name(), *reason);
    return state;
}

bool WriteCheck::mayWrite() const { return projectState().isWritable() && project_->port() != nullptr; }

bool WriteCheck::mayCreateNote() const { return mayWrite() && library_->selectedFolder().isOutsideTrash(); }

bool WriteCheck::mayOrganize() const
{
    return mayWrite() && library_->phase().kind() == LibraryState::Phase::Kind::ready;
}

bool WriteCheck::canWrite() const { return mayWrite() && !writes_->current(); }

bool WriteCheck::canCreateNote() const { return mayCreateNote() && !writes_->current(); }

bool WriteCheck::canOrganize() const { return mayOrganize() && !writes_->current(); }

}  // namespace pennwick
