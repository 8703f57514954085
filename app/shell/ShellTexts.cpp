/*
 * Supplies the wording of the start screens, the search field and the polling notice, all looked
 * up under the one translation context "Shell". Texts are translated on each call, so nothing is
 * cached here. Shortcut and interval come from the code that defines them, so the wording follows
 * when they change.
 */
#include "app/shell/ShellTexts.h"

#include "app/models/commands/CommandTable.h"
#include "platform/folder-watcher/FolderWatcher.h"

#include <QCoreApplication>

namespace pennwick::ShellTexts {

namespace {
// The default n of -1 means that the text has no plural form.
QString tr(const char* text, const char* disambiguation = nullptr, int n = -1)
{
    return QCoreApplication::translate("Shell", text, disambiguation, n);
}
}  // namespace

QString failureViewTitle(const std::optional<QString>& name)
{
    if (!name)
        return tr("The folder didn’t open");
    // The name is an argument of the translated text, never glued to it.
    return tr("“%1” didn’t open").arg(*name);
}

QString chooseFolderAgain()
{
    return tr("Choose Folder…");
}

QString welcomeTitle()
{
    return tr("Your notes, in your folder");
}

QString welcomeText()
{
    return tr("Every note is a plain Markdown file that any app can open, today and in ten years.");
}

QString chooseNotesFolder()
{
    return tr("Choose a Notes Folder…");
}

QString searchTitle() { return tr("Search All Notes"); }
QString clearSearch() { return tr("Clear Search"); }

QString searchPrompt()
{
    return tr("Search All Notes %1").arg(CommandTable::shownKeys(CommandId::searchAll));
}

QString pollingNotice()
{
    // The count fills %n and also picks the plural form in a loaded translation.
    return tr("Pennwick can’t watch every folder of this project for changes; changes in some folders show up within "
              "%n seconds.",
              nullptr, static_cast<int>(FolderWatcher::pollingBound.count()));
}

}  // namespace pennwick::ShellTexts
