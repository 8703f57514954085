#include "app/models/commands/CommandTable.h"

#include <QCoreApplication>

#include <vector>

namespace pennwick {

namespace {

QKeySequence ctrl(int key) { return QKeySequence(Qt::CTRL | key); }

// `first`, then the desktop's other bindings of `standard`.
QList<QKeySequence> withDesktop(const QKeySequence& first, QKeySequence::StandardKey standard)
{
    QList<QKeySequence> keys{first};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

std::vector<CommandDeclaration> makeTable()
{
    using C = CommandId;
    // Ordered as CommandId, which of() relies on.
    return {
        {C::newNote, QT_TRANSLATE_NOOP("Commands", "New Note"), {ctrl(Qt::Key_N)}},
        {C::todaysNote, QT_TRANSLATE_NOOP("Commands", "Today’s Note"), {ctrl(Qt::Key_T)}},
        {C::newFolder, QT_TRANSLATE_NOOP("Commands", "New Folder…"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}},
        {C::openFolder, QT_TRANSLATE_NOOP("Commands", "Open Folder…"), {ctrl(Qt::Key_O)}},
        {C::print, QT_TRANSLATE_NOOP("Commands", "Print…"), {ctrl(Qt::Key_P)}},
        {C::exportPdf, QT_TRANSLATE_NOOP("Commands", "Export as PDF…"), {}},
        {C::quit, QT_TRANSLATE_NOOP("Commands", "Quit"), {ctrl(Qt::Key_Q)}, false, true},
        {C::undo, QT_TRANSLATE_NOOP("Commands", "Undo"), QKeySequence::keyBindings(QKeySequence::Undo)},
        // Ctrl+Shift+Z and Ctrl+Y alike.
        {C::redo, QT_TRANSLATE_NOOP("Commands", "Redo"), QKeySequence::keyBindings(QKeySequence::Redo)},
        // Every binding of the desktop: Shift+Delete cuts as well as Ctrl+X.
        {C::cut, QT_TRANSLATE_NOOP("Commands", "Cut"), QKeySequence::keyBindings(QKeySequence::Cut)},
        {C::copy, QT_TRANSLATE_NOOP("Commands", "Copy"), QKeySequence::keyBindings(QKeySequence::Copy)},
        {C::paste, QT_TRANSLATE_NOOP("Commands", "Paste"), QKeySequence::keyBindings(QKeySequence::Paste)},
        {C::deleteSelection, QT_TRANSLATE_NOOP("Commands", "Delete"), QKeySequence::keyBindings(QKeySequence::Delete)},
        {C::selectAll, QT_TRANSLATE_NOOP("Commands", "Select All"), QKeySequence::keyBindings(QKeySequence::SelectAll)},
        {C::preferences, QT_TRANSLATE_NOOP("Commands", "Preferences…"), {ctrl(Qt::Key_Comma)}},
        {C::searchAll, QT_TRANSLATE_NOOP("Commands", "Search All Notes"), {ctrl(Qt::Key_K)}},
        {C::find, QT_TRANSLATE_NOOP("Commands", "Find…"), {ctrl(Qt::Key_F)}},
        // The desktop's own find keys (Ctrl+H, F3) work beside the ones the menu shows.
        {C::findAndReplace, QT_TRANSLATE_NOOP("Commands", "Find and Replace…"),
         withDesktop(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), QKeySequence::Replace)},
        {C::findNext, QT_TRANSLATE_NOOP("Commands", "Find Next"), withDesktop(ctrl(Qt::Key_G), QKeySequence::FindNext)},
        {C::findPrevious, QT_TRANSLATE_NOOP("Commands", "Find Previous"),
         withDesktop(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), QKeySequence::FindPrevious)},
        {C::upperCase, QT_TRANSLATE_NOOP("Commands", "Make Upper Case"), {}},
        {C::lowerCase, QT_TRANSLATE_NOOP("Commands", "Make Lower Case"), {}},
        {C::capitalize, QT_TRANSLATE_NOOP("Commands", "Capitalize"), {}},
        {C::bold, QT_TRANSLATE_NOOP("Commands", "Bold"), {ctrl(Qt::Key_B)}},
        {C::italic, QT_TRANSLATE_NOOP("Commands", "Italic"), {ctrl(Qt::Key_I)}},
        {C::asList, QT_TRANSLATE_NOOP("Commands", "as List"), {ctrl(Qt::Key_1)}, true},
        {C::asBoard, QT_TRANSLATE_NOOP("Commands", "as Board"), {ctrl(Qt::Key_2)}, true},
        {C::toggleMode, QT_TRANSLATE_NOOP("Commands", "Read Note"), {ctrl(Qt::Key_E)}},
        {C::editMode, QT_TRANSLATE_NOOP("Commands", "Edit"), {}, true},
        {C::readMode, QT_TRANSLATE_NOOP("Commands", "Read"), {}, true},
        {C::emptyTrash, QT_TRANSLATE_NOOP("Commands", "Empty Trash…"), {}},
    };
}

}  // namespace

QString CommandDeclaration::title() const { return QCoreApplication::translate("Commands", text); }

std::span<const CommandDeclaration> CommandTable::all()
{
    static const std::vector<CommandDeclaration> table = makeTable();
    return table;
}

const CommandDeclaration& CommandTable::of(CommandId id) { return all()[std::size_t(id)]; }

}  // namespace pennwick
