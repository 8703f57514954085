/*
 * Fills the context menus of notes and folders by walking the list of optional commands that
 * ItemCommands gives for a subject. An empty entry becomes a separator, colouring and moving get
 * submenus built here, and every other command is shown through the registry's own action. The
 * folder submenus are built recursively from the library's tree. Callbacks of the items made here
 * capture their commands, subject, path and colour by value, because they run after the filling
 * call has returned.
 */
#include "app/views/organizer-views/OrganizeMenus.h"

#include "app/models/browsing/NoteLooks.h"
#include "app/models/commands/CommandTable.h"
#include "app/models/organizer/ItemCommands.h"
#include "core/organizing/ProjectTrash.h"
#include "core/text/Text.h"
#include "kit/ui/symbols/Symbols.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>


namespace pennwick {
namespace {

// Menu texts are set as they are: an ampersand in a folder's name is no shortcut.
QString plain(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// The menu owns the action, and the action is also the context of the connection, so the callback
// goes away with it. The lambda takes no argument and so drops the checked flag that `triggered`
// carries.
QAction* addItem(QMenu& menu, const QString& text, bool enabled, std::function<void()> act)
{
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, action, [act = std::move(act)] { act(); });
    return action;
}

ItemCommands commandsOf(const OrganizeContext& context)
{
    return ItemCommands(context.organizer, context.library, context.project, context.check);
}

QAction* addCommand(QMenu& menu, const OrganizeContext& context, CommandId command, const ItemSubject& subject)
{
    // The registry is aimed at the subject before its action is fetched. QMenu does not take
    // ownership of an action added this way, so the action outlives the menu.
    context.commands.aim(subject);
    QAction* action = context.commands.subjectAction(command);
    menu.addAction(action);
    return action;
}

// A folder with subfolders becomes a submenu, any other a single item. Work holding Journal gives
// a submenu "Work" with the items "Work", a separator and "Journal".
void addLevel(QMenu& menu, const std::vector<FolderNode>& nodes,
              const std::function<bool(const FolderPath&)>& isAvailable,
              const std::function<void(const FolderPath&)>& choose)
{
    for (const FolderNode& node : nodes) {
        const FolderPath path = node.path();
        // The ampersands are doubled last, on the text that is shown: "R&D" is passed as "R&&D"
        // and reads "R&D" in the menu.
        const QString label = plain(text::shownName(path.name().value_or(QString())));
        if (!node.hasChildren() || node.children().empty()) {
            addItem(menu, label, isAvailable(path), [choose, path] { choose(path); });
            continue;
        }
        QMenu* submenu = menu.addMenu(label);
        // Clicking a submenu's title only opens it, so the folder needs an item of its own. Only
        // that item is disabled when the folder is unavailable; the submenu still opens, since
        // folders below may be available.
        addItem(*submenu, label, isAvailable(path), [choose, path] { choose(path); });
        submenu->addSeparator();
        addLevel(*submenu, node.children(), isAvailable, choose);
    }
}

// "Move To", filled only when it is enabled.
void addMoveTo(QMenu& menu, const OrganizeContext& context, const ItemCommands& commands, const ItemSubject& subject,
               const QString& projectName)
{
    // The registry judges the command for the subject as a whole; mayMoveInto then judges each
    // folder while the menu is filled. An enabled submenu can therefore hold disabled targets.
    const bool enabled = context.commands.enabled(CommandId::moveItems, subject);
    QMenu* moveTo = menu.addMenu(CommandTable::of(CommandId::moveItems).title());
    moveTo->setEnabled(enabled);
    if (enabled)
        OrganizeMenus::fillFolderChoices(
            *moveTo, context.library.overview().tree(), projectName,
            [commands, subject](const FolderPath& target) { return commands.mayMoveInto(subject, target); },
            [commands, subject](const FolderPath& target) { commands.moveInto(subject, target); });
}

QIcon colourDot(NoteColor color)
{
    QPixmap pixmap(14, 14);
    // A new pixmap has undefined contents, so it is cleared before anything is drawn. A colour
    // without a dot returns this clear pixmap, which keeps its icon the same size as the others.
    pixmap.fill(Qt::transparent);
    const auto dot = NoteColorLooks::color(color);
    if (!dot)
        return QIcon(pixmap);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(*dot);
    painter.drawEllipse(QRectF(2, 2, 10, 10));
    return QIcon(pixmap);
}

void addColourMenu(QMenu& menu, const OrganizeContext& context, const ItemCommands& commands,
                   const ItemSubject& subject)
{
    QMenu* colours = menu.addMenu(CommandTable::of(CommandId::colorNotes).title());
    colours->setEnabled(context.commands.enabled(CommandId::colorNotes, subject));
    const std::optional<NoteColor> checked = commands.checkedColor(subject);
    for (NoteColor color : NoteColors::allCases()) {
        QAction* action = addItem(*colours, NoteColorLooks::label(color), true,
                                  [commands, subject, color] { commands.setColor(subject, color); });
        action->setCheckable(true);
        // When `checked` is empty it equals no colour, and no item gets a mark.
        action->setChecked(checked == color);
        action->setIcon(colourDot(color));
    }
}

void fillItemMenu(QMenu& menu, const OrganizeContext& context, const ItemSubject& subject, const QString& projectName)
{
    const ItemCommands commands = commandsOf(context);
    for (const std::optional<CommandId>& item : commands.items(subject)) {
        // The empty entry is tested first, because the branches below dereference it.
        if (!item)
            menu.addSeparator();
        else if (*item == CommandId::colorNotes)
            addColourMenu(menu, context, commands, subject);
        else if (*item == CommandId::moveItems)
            addMoveTo(menu, context, commands, subject, projectName);
        else
            addCommand(menu, context, *item, subject);
    }
}

}  // namespace

void OrganizeMenus::fillFolderChoices(QMenu& menu, const std::vector<FolderNode>& tree, const QString& projectName,
                                      const std::function<bool(const FolderPath&)>& isAvailable,
                                      const std::function<void(const FolderPath&)>& choose)
{
    addItem(menu, plain(projectName), isAvailable(FolderPath::root()), [choose] { choose(FolderPath::root()); });
    // Returning before the separator keeps a project without folders from ending its menu with a
    // stray line.
    if (tree.empty())
        return;
    menu.addSeparator();
    addLevel(menu, tree, isAvailable, choose);
}

void OrganizeMenus::fillNoteMenu(QMenu& menu, const OrganizeContext& context, const std::unordered_set<NotePath>& notes,
                                 const QString& projectName)
{
    fillItemMenu(menu, context, ItemSubject::ofNotes(notes), projectName);
}

void OrganizeMenus::fillFolderMenu(QMenu& menu, const OrganizeContext& context, const FolderPath& folder,
                                   const QString& projectName)
{
    fillItemMenu(menu, context, ItemSubject::ofFolder(folder), projectName);
}

QAction* OrganizeMenus::addEmptyTrash(QMenu& menu, const OrganizeContext& context)
{
    QAction* action = addCommand(menu, context, CommandId::emptyTrash, ItemSubject::ofFolder(ProjectTrash::folder()));
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The symbol takes the menu's text colour as it is now; a later change of palette does not
    // repaint it.
    paintSymbol(painter, u"trash", QRectF(0, 0, 16, 16), menu.palette().color(QPalette::Text));
    // Painting ends before the icon is made from the pixmap, so the icon gets the finished
    // picture.
    painter.end();
    action->setIcon(QIcon(pixmap));
    return action;
}

}  // namespace pennwick
