#pragma once

#include "core/file-error/PlatformError.h"
#include "core/project-model/LibraryEvent.h"
#include "core/project-model/WriteAction.h"

#include <QString>

// What the user reads of an error: every error's text in one place, whichever view shows it.
namespace pennwick::ErrorTexts {

// The alert of a failed write: its title names what was tried, its message why it failed.
QString failureTitle(WriteAction action);
QString failureMessage(WriteFailure reason);
// The same for one failed write; one that moved everything but left some links pointing
// at the old places says so and names those notes.
QString failureTitle(const FailedWrite& failure);
QString failureMessage(const FailedWrite& failure);

// Why the project folder did not open, under the failure screen's title.
QString folderFailure(LibraryFailure failure);

// Why the disk refused to save the open note.
QString saveFailure(const PlatformError& error);

}  // namespace pennwick::ErrorTexts
