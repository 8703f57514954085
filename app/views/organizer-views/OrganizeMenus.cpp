#include "app/views/organizer-views/OrganizeMenus.h"

#include "app/models/browsing/NoteLooks.h"
#include "app/models/organizer/MenuRules.h"
#include "core/organizing/ProjectTrash.h"
#include "core/text/Text.h"
#include "kit/ui/symbols/Symbols.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace pennwick {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("OrganizeMenus", text); }

// Menu texts are set as they are: an ampersand in a folder's name is no shortcut.
QString plain(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

std::vector<ProjectItem> noteItems(const std::unordered_set<NotePath>& notes)
{
    std::vector<NotePath> sorted(notes.begin(), notes.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<ProjectItem> items;
    for (NotePath& note : sorted)
        items.push_back(ProjectItem::note(std::move(note)));
    return items;
}

QAction* addItem(QMenu& menu, const QString& text, bool enabled, std::function<void()> act)
{
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, action, [act = std::move(act)] { act(); });
    return action;
}

MenuConditions now(const OrganizeContext& context) { return MenuConditions::read(context.check, context.project); }

void addLevel(QMenu& menu, const std::vector<FolderNode>& nodes,
              const std::function<bool(const FolderPath&)>& isAvailable,
              const std::function<void(const FolderPath&)>& choose)
{
    for (const FolderNode& node : nodes) {
        const FolderPath path = node.path();
        const QString label = plain(text::shownName(path.name().value_or(QString())));
        if (!node.hasChildren() || node.children().empty()) {
            addItem(menu, label, isAvailable(path), [choose, path] { choose(path); });
            continue;
        }
        QMenu* submenu = menu.addMenu(label);
        addItem(*submenu, label, isAvailable(path), [choose, path] { choose(path); });
        submenu->addSeparator();
        addLevel(*submenu, node.children(), isAvailable, choose);
    }
}

// "Move To", filled only when it is enabled.
void addMoveTo(QMenu& menu, const OrganizeContext& context, bool enabled, const QString& projectName,
               const std::function<bool(const FolderPath&)>& isAvailable,
               const std::function<void(const FolderPath&)>& choose)
{
    QMenu* moveTo = menu.addMenu(tr("Move To"));
    moveTo->setEnabled(enabled);
    if (enabled)
        OrganizeMenus::fillFolderChoices(*moveTo, context.library.overview().tree(), projectName, isAvailable, choose);
}

QIcon colourDot(NoteColor color)
{
    QPixmap pixmap(14, 14);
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

void addColourMenu(QMenu& menu, const OrganizeContext& context, const std::unordered_set<NotePath>& notes,
                   const NoteMenuRules& rules)
{
    QMenu* colours = menu.addMenu(tr("Color"));
    colours->setEnabled(rules.color);
    for (NoteColor color : NoteColors::allCases()) {
        QAction* action = addItem(*colours, NoteColorLooks::label(color), true, [context, color, notes] {
            context.organizer.setColor(color, notes);
        });
        action->setCheckable(true);
        action->setChecked(rules.checkedColor == color);
        action->setIcon(colourDot(color));
    }
}

}  // namespace

void OrganizeMenus::fillFolderChoices(QMenu& menu, const std::vector<FolderNode>& tree, const QString& projectName,
                                      const std::function<bool(const FolderPath&)>& isAvailable,
                                      const std::function<void(const FolderPath&)>& choose)
{
    addItem(menu, plain(projectName), isAvailable(FolderPath::root()), [choose] { choose(FolderPath::root()); });
    if (tree.empty())
        return;
    menu.addSeparator();
    addLevel(menu, tree, isAvailable, choose);
}

void OrganizeMenus::fillNoteMenu(QMenu& menu, const OrganizeContext& context, const std::unordered_set<NotePath>& notes,
                                 const QString& projectName)
{
    const NoteMenuRules rules = NoteMenuRules::of(notes, now(context), context.library.state());
    if (rules.inTrash) {
        addItem(menu, tr("Put Back"), rules.putBack, [context, notes] {
            const auto items = ProjectTrash::itemsToPutBack(notes, context.library.trash());
            if (!items.empty())
                context.organizer.putBack(items);
        });
        addItem(menu, tr("Delete Immediately…"), rules.deleteNow,
                [context, notes] { context.organizer.askDeleteNow(notes); });
        return;
    }
    addItem(menu, tr("Rename…"), rules.rename, [context, notes] {
        if (notes.size() != 1)
            return;
        const ProjectItem item = ProjectItem::note(*notes.begin());
        if (item.isOrganizable() && context.check.canOrganize())
            context.organizer.setQuestion(OrganizeQuestion::rename(item));
    });
    addColourMenu(menu, context, notes, rules);
    const LibraryState& state = context.library.state();
    addMoveTo(
        menu, context, rules.moveTo, projectName,
        [&state, notes](const FolderPath& target) { return MenuRules::notesMayMoveInto(notes, target, state); },
        [context, notes](const FolderPath& target) { context.organizer.moveNotes(notes, target); });
    menu.addSeparator();
    addItem(menu, tr("Show in File Manager"), rules.showInFileManager,
            [context, notes] { context.organizer.reveal(noteItems(notes)); });
    menu.addSeparator();
    addItem(menu, tr("Move to Trash"), rules.trash, [context, notes] { context.organizer.trash(noteItems(notes)); });
}

void OrganizeMenus::fillFolderMenu(QMenu& menu, const OrganizeContext& context, const FolderPath& folder,
                                   const QString& projectName)
{
    const FolderMenuRules rules = FolderMenuRules::of(folder, now(context));
    const ProjectItem item = ProjectItem::folder(folder);
    addItem(menu, tr("New Folder…"), rules.newFolder, [context, folder] {
        if (context.check.canWrite())
            context.organizer.setQuestion(OrganizeQuestion::newFolder(folder));
    });
    addItem(menu, tr("Rename…"), rules.rename, [context, item] {
        if (item.isOrganizable() && context.check.canOrganize())
            context.organizer.setQuestion(OrganizeQuestion::rename(item));
    });
    const LibraryState& state = context.library.state();
    addMoveTo(
        menu, context, rules.moveTo, projectName,
        [&state, folder](const FolderPath& target) { return MenuRules::folderMayMoveInto(folder, target, state); },
        [context, folder](const FolderPath& target) { context.organizer.moveFolder(folder, target); });
    menu.addSeparator();
    addItem(menu, tr("Show in File Manager"), rules.showInFileManager, [context, item] { context.organizer.reveal({item}); });
    menu.addSeparator();
    addItem(menu, tr("Move to Trash"), rules.trash, [context, item] { context.organizer.trash({item}); });
}

QAction* OrganizeMenus::addEmptyTrash(QMenu& menu, const OrganizeContext& context)
{
    QAction* action = addItem(menu, tr("Empty Trash…"), MenuRules::canEmptyTrash(now(context), context.library.trash()),
                              [context] { context.organizer.askEmptyTrash(); });
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintSymbol(painter, u"trash", QRectF(0, 0, 16, 16), menu.palette().color(QPalette::Text));
    painter.end();
    action->setIcon(QIcon(pixmap));
    return action;
}

}  // namespace pennwick
