#pragma once

#include "core/project-model/LibraryEvent.h"
#include "core/project-model/WriteAction.h"

#include <QString>

#include <optional>

namespace pennwick::ShellTexts {

// The alert of a failed write: its title names what was tried, its message why it failed.
QString failureTitle(WriteAction action);
QString failureMessage(WriteFailure reason);
// The same for one failed write; one that moved everything but left some links pointing
// at the old places says so and names those notes.
QString failureTitle(const FailedWrite& failure);
QString failureMessage(const FailedWrite& failure);

// The screen of a project folder that did not open.
QString failureViewTitle(const std::optional<QString>& name);
QString failureViewDescription(LibraryFailure failure);
QString chooseFolderAgain();

// The screen shown before any folder was chosen.
QString welcomeTitle();
QString welcomeText();
QString chooseNotesFolder();

QString searchPrompt();
// The search field's name, without the shortcut its prompt shows.
QString searchTitle();

}  // namespace pennwick::ShellTexts
