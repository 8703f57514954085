/*
 * Builds the single table of commands, with their titles, menu places and keys, and answers
 * look-ups in it. The table is made on the first call of all() and stays unchanged afterwards;
 * of() indexes it by the value of the id, and shownKeys() goes through of(), so the rows must keep
 * the order of CommandId. Titles are stored as source strings marked for the translation tools and
 * are translated at each request in the context "Commands". The desktop's key bindings are read
 * while the table is built, so the application object has to exist before the first look-up.
 */
#include "app/models/commands/CommandTable.h"

#include <QCoreApplication>

#include <vector>

namespace pennwick {

namespace {

QKeySequence ctrl(int key) { return QKeySequence(Qt::CTRL | key); }

// `first`, then the desktop's other bindings of `standard`.
QList<QKeySequence> withDesktop(const QKeySequence& first, QKeySequence::StandardKey standard)
{
    // The chosen key goes in first because the menus show keys.first(). The check for duplicates
    // matters when the desktop binds the same key: with Ctrl+G as the first key and F3 and Ctrl+G
    // as the desktop's, the result is Ctrl+G, F3.
    QList<QKeySequence> keys{first};
    for (const QKeySequence& key : QKeySequence::keyBindings(standard))
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

// Each row gives its fields in the order of CommandDeclaration: id, text, place, keys, checkable,
// everyWindow. A single true at the end makes a command checkable, as for asList, while the false,
// true of quit makes its keys work in every window. An empty place keeps a command out of the menu
// bar, yet emptyTrash, editMode and readMode keep their window item, which a toolbar button can
// mirror.
std::vector<CommandDeclaration> makeTable()
{
    using C = CommandId;
    using M = MenuId;
    using S = SubmenuId;
    // In the rows below, a bare find is the submenu and C::find is the command.
    constexpr S find = S::find, spelling = S::spelling, substitutions = S::substitutions,
                transformations = S::transformations, speech = S::speech;
    // Makes a row without place or keys and turns windowItem off, so the registry's constructor
    // creates no item for it. CommandRegistry::action() and mirror() look items up with at(),
    // which throws for these ids; they are reached through subjectAction() instead. The text is
    // still marked at each call, since the translation tools need to see the literal there.
    const auto contextMenus = [](CommandId id, const char* text) {
        CommandDeclaration command{id, text, {}, {}};
        command.windowItem = false;
        return command;
    };
    // Ordered as CommandId, which of() relies on. The File menu's section 1 holds the
    // selected notes' items; the View menu's section 0 ends with Sort By.
    return {
        {C::newNote, QT_TRANSLATE_NOOP("Commands", "New Note"), {M::file, 0}, {ctrl(Qt::Key_N)}},
        {C::todaysNote, QT_TRANSLATE_NOOP("Commands", "Today’s Note"), {M::file, 0}, {ctrl(Qt::Key_T)}},
        {C::newFolder, QT_TRANSLATE_NOOP("Commands", "New Folder…"), {M::file, 0},
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)}},
        {C::openFolder, QT_TRANSLATE_NOOP("Commands", "Open Folder…"), {M::file, 0}, {ctrl(Qt::Key_O)}},
        {C::print, QT_TRANSLATE_NOOP("Commands", "Print…"), {M::file, 2}, {ctrl(Qt::Key_P)}},
        {C::exportPdf, QT_TRANSLATE_NOOP("Commands", "Export as PDF…"), {M::file, 2}, {}},
        {C::quit, QT_TRANSLATE_NOOP("Commands", "Quit"), {M::file, 3}, {ctrl(Qt::Key_Q)}, false, true},
        {C::undo, QT_TRANSLATE_NOOP("Commands", "Undo"), {M::edit, 0}, QKeySequence::keyBindings(QKeySequence::Undo)},
        // Ctrl+Shift+Z and Ctrl+Y alike.
        {C::redo, QT_TRANSLATE_NOOP("Commands", "Redo"), {M::edit, 0}, QKeySequence::keyBindings(QKeySequence::Redo)},
        // Every binding of the desktop: Shift+Delete cuts as well as Ctrl+X.
        {C::cut, QT_TRANSLATE_NOOP("Commands", "Cut"), {M::edit, 1}, QKeySequence::keyBindings(QKeySequence::Cut)},
        {C::copy, QT_TRANSLATE_NOOP("Commands", "Copy"), {M::edit, 1}, QKeySequence::keyBindings(QKeySequence::Copy)},
        {C::paste, QT_TRANSLATE_NOOP("Commands", "Paste"), {M::edit, 1}, QKeySequence::keyBindings(QKeySequence::Paste)},
        {C::deleteSelection, QT_TRANSLATE_NOOP("Commands", "Delete"), {M::edit, 1},
         QKeySequence::keyBindings(QKeySequence::Delete)},
        {C::selectAll, QT_TRANSLATE_NOOP("Commands", "Select All"), {M::edit, 1},
         QKeySequence::keyBindings(QKeySequence::SelectAll)},
        {C::searchAll, QT_TRANSLATE_NOOP("Commands", "Search All Notes"), {M::edit, 2}, {ctrl(Qt::Key_K)}},
        {C::find, QT_TRANSLATE_NOOP("Commands", "Find…"), {M::edit, 2, find}, {ctrl(Qt::Key_F)}},
        // The desktop's own find keys (Ctrl+H, F3) work beside the ones the menu shows.
        {C::findAndReplace, QT_TRANSLATE_NOOP("Commands", "Find and Replace…"), {M::edit, 2, find},
         withDesktop(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), QKeySequence::Replace)},
        {C::findNext, QT_TRANSLATE_NOOP("Commands", "Find Next"), {M::edit, 2, find},
         withDesktop(ctrl(Qt::Key_G), QKeySequence::FindNext)},
        {C::findPrevious, QT_TRANSLATE_NOOP("Commands", "Find Previous"), {M::edit, 2, find},
         withDesktop(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G), QKeySequence::FindPrevious)},
        {C::showSpelling, QT_TRANSLATE_NOOP("Commands", "Show Spelling and Grammar"), {M::edit, 2, spelling},
         {QKeySequence(Qt::CTRL | Qt::Key_Colon)}},
        {C::checkDocument, QT_TRANSLATE_NOOP("Commands", "Check Document Now"), {M::edit, 2, spelling},
         {QKeySequence(Qt::CTRL | Qt::Key_Semicolon)}},
        {C::showSubstitutions, QT_TRANSLATE_NOOP("Commands", "Show Substitutions"), {M::edit, 2, substitutions}, {}},
        {C::upperCase, QT_TRANSLATE_NOOP("Commands", "Make Upper Case"), {M::edit, 2, transformations}, {}},
        {C::lowerCase, QT_TRANSLATE_NOOP("Commands", "Make Lower Case"), {M::edit, 2, transformations}, {}},
        {C::capitalize, QT_TRANSLATE_NOOP("Commands", "Capitalize"), {M::edit, 2, transformations}, {}},
        {C::startSpeaking, QT_TRANSLATE_NOOP("Commands", "Start Speaking"), {M::edit, 2, speech}, {}},
        {C::stopSpeaking, QT_TRANSLATE_NOOP("Commands", "Stop Speaking"), {M::edit, 2, speech}, {}},
        {C::preferences, QT_TRANSLATE_NOOP("Commands", "Preferences…"), {M::edit, 3}, {ctrl(Qt::Key_Comma)}},
        {C::bold, QT_TRANSLATE_NOOP("Commands", "Bold"), {M::format, 0}, {ctrl(Qt::Key_B)}},
        {C::italic, QT_TRANSLATE_NOOP("Commands", "Italic"), {M::format, 0}, {ctrl(Qt::Key_I)}},
        {C::asList, QT_TRANSLATE_NOOP("Commands", "as List"), {M::view, 0}, {ctrl(Qt::Key_1)}, true},
        {C::asBoard, QT_TRANSLATE_NOOP("Commands", "as Board"), {M::view, 0}, {ctrl(Qt::Key_2)}, true},
        {C::toggleMode, QT_TRANSLATE_NOOP("Commands", "Read Note"), {M::view, 1}, {ctrl(Qt::Key_E)}},
        {C::editMode, QT_TRANSLATE_NOOP("Commands", "Edit"), {}, {}, true},
        {C::readMode, QT_TRANSLATE_NOOP("Commands", "Read"), {}, {}, true},
        {C::emptyTrash, QT_TRANSLATE_NOOP("Commands", "Empty Trash…"), {}, {}},
        contextMenus(C::newFolderIn, QT_TRANSLATE_NOOP("Commands", "New Folder…")),
        contextMenus(C::renameItem, QT_TRANSLATE_NOOP("Commands", "Rename…")),
        contextMenus(C::colorNotes, QT_TRANSLATE_NOOP("Commands", "Color")),
        contextMenus(C::moveItems, QT_TRANSLATE_NOOP("Commands", "Move To")),
        contextMenus(C::showInFileManager, QT_TRANSLATE_NOOP("Commands", "Show in File Manager")),
        contextMenus(C::moveToTrash, QT_TRANSLATE_NOOP("Commands", "Move to Trash")),
        contextMenus(C::putBack, QT_TRANSLATE_NOOP("Commands", "Put Back")),
        contextMenus(C::deleteImmediately, QT_TRANSLATE_NOOP("Commands", "Delete Immediately…")),
    };
}

}  // namespace

// The stored text is the key of the translation, so rewording a row drops its translation until
// the catalogues follow; a text without a translation comes back as it stands.
QString CommandDeclaration::title() const { return QCoreApplication::translate("Commands", text); }

std::span<const CommandDeclaration> CommandTable::all()
{
    // Built once and never resized, so the spans and references handed out stay valid while the
    // program runs.
    static const std::vector<CommandDeclaration> table = makeTable();
    return table;
}

// The value of the id is the row's index: newNote is 0 and todaysNote is 1. An id added in the
// middle of the enum needs its row at the same position, or the ids after it would get a
// neighbour's row.
const CommandDeclaration& CommandTable::of(CommandId id) { return all()[std::size_t(id)]; }

// The number of sections has to exceed the highest section used in the table. File uses 0, 2 and 3
// and so has 4, with 1 left free for the selected notes' items; View uses 0 and 1 but has 3, the
// empty last one giving its closing separator.
std::span<const MenuDeclaration> CommandTable::menus()
{
    // The View menu ends with a separator of its own, after its last section.
    static const MenuDeclaration menus[] = {
        {MenuId::file, QT_TRANSLATE_NOOP("Commands", "&File"), 4},
        {MenuId::edit, QT_TRANSLATE_NOOP("Commands", "&Edit"), 4},
        {MenuId::format, QT_TRANSLATE_NOOP("Commands", "F&ormat"), 1},
        {MenuId::view, QT_TRANSLATE_NOOP("Commands", "&View"), 3},
    };
    return menus;
}

QString CommandTable::submenuTitle(SubmenuId submenu)
{
    // Without a default case, compilers can warn when a new submenu has no title here.
    switch (submenu) {
    case SubmenuId::find: return QCoreApplication::translate("Commands", "Find");
    case SubmenuId::spelling: return QCoreApplication::translate("Commands", "Spelling and Grammar");
    case SubmenuId::substitutions: return QCoreApplication::translate("Commands", "Substitutions");
    case SubmenuId::transformations: return QCoreApplication::translate("Commands", "Transformations");
    case SubmenuId::speech: return QCoreApplication::translate("Commands", "Speech");
    // No submenu has no title: this leads to the empty string below.
    case SubmenuId::none: break;
    }
    return {};
}

std::span<const SubmenuId> CommandTable::textServices()
{
    // A new text service has to be added here as well as to SubmenuId; Find is not one of them.
    static const SubmenuId services[] = {SubmenuId::spelling, SubmenuId::substitutions, SubmenuId::transformations,
                                         SubmenuId::speech};
    return services;
}

QString CommandTable::shownKeys(CommandId id)
{
    const QList<QKeySequence>& keys = of(id).keys;
    // Calling first() on an empty list is not allowed, and commands such as exportPdf have no
    // keys. NativeText is the form for display, which may differ by platform and language.
    return keys.isEmpty() ? QString() : keys.first().toString(QKeySequence::NativeText);
}

// The ampersand stays in the result, where it marks the letter that opens the menu: "F&ormat"
// opens with the o.
QString MenuDeclaration::shownTitle() const { return QCoreApplication::translate("Commands", title); }

}  // namespace pennwick
