#pragma once

#include <QString>

#include <optional>

namespace pennwick::ShellTexts {

// The screen of a project folder that did not open.
QString failureViewTitle(const std::optional<QString>& name);
QString chooseFolderAgain();

// The screen shown before any folder was chosen.
QString welcomeTitle();
QString welcomeText();
QString chooseNotesFolder();

QString searchPrompt();
// The search field's name, without the shortcut its prompt shows.
QString searchTitle();
// The name of the button that empties the search field.
QString clearSearch();

// Said once when the system gives the program too few watches for every folder of the
// project, so that the changes in some are found by looking at them on a timer.
QString pollingNotice();

}  // namespace pennwick::ShellTexts
