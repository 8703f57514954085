/*
 * Shows the library's folders as a tree, keeps its selection in step with the library's and takes
 * drops that move items. Choices flow outwards: a selection the user makes is emitted as
 * folderChosen, and the sidebar follows when the library or the search reports a change. Since the
 * view raises the same signals when code selects or expands a row, syncing_ is set around such
 * changes, and the handlers ignore what arrives meanwhile. Which folders are open is kept in
 * openFolders_, outside the view, so it outlasts model resets. Renames, trashing and moves go to
 * the organizer, never straight to the model.
 */
#include "app/views/organizer-views/FolderSidebar.h"

#include "kit/ui/SteadyScrollBar.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QProxyStyle>

#include <cmath>
#include <functional>

namespace pennwick {
namespace {

constexpr int kMaximumWidth = 320;

// Answers a single style hint itself, so that the selection is not painted over the branch column,
// and leaves the others to the base style.
class BranchesUnselected final : public QProxyStyle {
public:
    // Makes a fresh base style from the name. A QProxyStyle given the style object itself would
    // take ownership of it, though other widgets share it.
    explicit BranchesUnselected(QStyle* base) : QProxyStyle(base->name()) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == QStyle::SH_ItemView_ShowDecorationSelected)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

int widthOf(double base) { return std::min(4 * static_cast<int>(std::lround(base)), kMaximumWidth); }

double scale(TextSize size)
{
    switch (size) {
    case TextSize::small:
    case TextSize::medium: return 1.0;
    case TextSize::large: return 1.25;
    case TextSize::extraLarge: return 1.5;
    }
    // Reached just for a value outside the enum, since the switch covers the named sizes.
    return 1.0;
}

}  // namespace

SidebarWidths SidebarWidths::forSize(TextSize size)
{
    return SidebarWidths{widthOf(45 * scale(size)), widthOf(55 * scale(size)), kMaximumWidth};
}

// A caller can pass in a set of open folders to share it with this view; without one, the sidebar
// makes its own. Slots run in the order they were connected, so the order of the connections and
// of setModel() below matters.
FolderSidebar::FolderSidebar(const OrganizeContext& context, Search& search, OpenFolders openFolders, QWidget* parent)
    : QTreeView(parent),
      context_(context),
      search_(search),
      model_(context.library, context.organizer, context.check),
      openFolders_(openFolders ? std::move(openFolders) : std::make_shared<std::unordered_set<FolderPath>>())
{
    // The selection moving with its row as rows are inserted is no choice of the user's:
    // told before the view and its selection are.
    connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { syncing_ = true; });
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    // From here the view listens to the model too. The connection made above runs before the
    // view's own handling of an insertion, and those made below run after it.
    setModel(&model_);
    setItemDelegate(&delegate_);
    setHeaderHidden(true);
    setAccessibleName(tr("Folders"));
    setRootIsDecorated(true);
    setIndentation(14);
    setUniformRowHeights(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    // The delegate draws the selection as a rounded bar; the disclosure column stays clear.
    auto* clearBranches = new BranchesUnselected(style());
    // A widget does not own the style it is given, so the sidebar becomes its parent and deletes
    // it.
    clearBranches->setParent(this);
    setStyle(clearBranches);

    // A reset makes the view forget which rows were open and selected, so both are put back, the
    // expansion first.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        restoreExpansion();
        showLibrarySelection();
    });
    // Rows inserted keep the rest as they are: only the new ones may be open or selected.
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        // Ends the quiet stretch begun before the insertion; the view and its selection have dealt
        // with the new rows by now.
        syncing_ = false;
        // A folder open before it had subfolders opens with its first.
        const auto folder = model_.folderAt(parent);
        // The row is opened under syncing_, because openFolders_ already lists the folder.
        if (parent.isValid() && folder && openFolders_->contains(*folder) && !isExpanded(parent)) {
            syncing_ = true;
            setExpanded(parent, true);
            syncing_ = false;
        }
        for (int row = first; row <= last; ++row)
            showInserted(model_.index(row, 0, parent));
    });
    connect(&context_.library, &Library::selectionChanged, this, &FolderSidebar::showLibrarySelection);
    connect(&search_, &Search::stateChanged, this, &FolderSidebar::showLibrarySelection);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderSidebar::chosen);
    // Just the user's own opening and closing is remembered. While syncing_ is set, the view is
    // being brought in line with the set and must not write back to it.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (const auto folder = model_.folderAt(index); folder && !syncing_)
            openFolders_->insert(*folder);
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (const auto folder = model_.folderAt(index); folder && !syncing_)
            openFolders_->erase(*folder);
    });
    restoreExpansion();
    showLibrarySelection();
}

void FolderSidebar::setProjectName(const QString& name)
{
    projectName_ = name;
    model_.setProjectName(name);
}

void FolderSidebar::setTextSize(TextSize size)
{
    size_ = size;
    delegate_.setTextSize(size);
    // Row heights depend on the text size, so the rows are laid out again, and the surrounding
    // layout is told that the width hints have changed.
    scheduleDelayedItemsLayout();
    updateGeometry();
}

QSize FolderSidebar::sizeHint() const
{
    return {SidebarWidths::forSize(size_).ideal, QTreeView::sizeHint().height()};
}

QSize FolderSidebar::minimumSizeHint() const
{
    return {SidebarWidths::forSize(size_).minimum, QTreeView::minimumSizeHint().height()};
}

// Sets every row that has children to open or closed according to openFolders_. Rows under a
// closed folder are visited too, so they appear in their remembered state once it is opened. A row
// that stands for no folder is closed.
void FolderSidebar::restoreExpansion()
{
    syncing_ = true;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int row = 0; row < model_.rowCount(parent); ++row) {
            const QModelIndex index = model_.index(row, 0, parent);
            const auto folder = model_.folderAt(index);
            if (model_.rowCount(index) > 0) {
                setExpanded(index, folder && openFolders_->contains(*folder));
                walk(index);
            }
        }
    };
    walk({});
    syncing_ = false;
}

// Does for one new row and all those below it what restoreExpansion() does for the tree, except
// that it never closes a row. If the row is the one that should be shown as selected, the
// selection moves to it; that happens when the library chose a folder before its row existed.
void FolderSidebar::showInserted(const QModelIndex& index)
{
    const auto folder = model_.folderAt(index);
    syncing_ = true;
    if (model_.rowCount(index) > 0 && folder && openFolders_->contains(*folder))
        setExpanded(index, true);
    syncing_ = false;
    if (model_.selectionAt(index) == search_.state().unlessSearching(context_.library.selection().folder))
        showLibrarySelection();
    for (int row = 0; row < model_.rowCount(index); ++row)
        showInserted(model_.index(row, 0, index));
}

void FolderSidebar::showLibrarySelection()
{
    // While searching the list shows All Notes, which no row stands for.
    const FolderSelection shown = search_.state().unlessSearching(context_.library.selection().folder);
    const QModelIndex index = model_.indexOf(shown);
    // Without the flag, chosen() would take this for the user's choice and emit it back to the
    // library's side.
    syncing_ = true;
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
    syncing_ = false;
}

void FolderSidebar::chosen()
{
    if (syncing_)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // An empty selection, as after a click that deselects the row, counts as choosing the project
    // folder.
    emit folderChosen(selected.isEmpty() ? FolderSelection::folder(FolderPath::root())
                                         : model_.selectionAt(selected.first()));
}

// Goes by the library's selection, not the view's current row. It returns false when that is no
// folder, or when the folder or the library's present state does not allow renaming; otherwise it
// puts the rename question to the organizer.
bool FolderSidebar::returnPressed()
{
    const FolderPath* folder = context_.library.selection().folder.folderPath();
    if (!folder)
        return false;
    const ProjectItem item = ProjectItem::folder(*folder);
    if (!item.isOrganizable() || !context_.check.canOrganize())
        return false;
    context_.organizer.setQuestion(OrganizeQuestion::rename(item));
    return true;
}

bool FolderSidebar::deletePressed()
{
    const FolderPath* folder = context_.library.selection().folder.folderPath();
    if (!folder)
        return false;
    context_.organizer.trash({ProjectItem::folder(*folder)});
    return true;
}

void FolderSidebar::keyPressEvent(QKeyEvent* event)
{
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // An ignored key event goes on to the parent widget, so Return stays usable there when there
    // is nothing to rename.
    if (isReturn && event->modifiers() == Qt::NoModifier) {
        if (returnPressed())
            event->accept();
        else
            event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace) {
        // The key is accepted whether or not a folder was selected, so it never reaches the tree
        // view or the parent.
        deletePressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// Gives a folder menu for folder rows and the emptying command for the trash. Null means there is
// no menu to show, as for the empty area or another kind of row.
std::unique_ptr<QMenu> FolderSidebar::menuFor(const QModelIndex& index)
{
    if (!index.isValid())
        return nullptr;
    const FolderSelection selection = model_.selectionAt(index);
    auto menu = std::make_unique<QMenu>();
    if (const FolderPath* folder = selection.folderPath())
        OrganizeMenus::fillFolderMenu(*menu, context_, *folder, projectName_);
    else if (selection.kind() == FolderSelection::Kind::trash)
        OrganizeMenus::addEmptyTrash(*menu, context_);
    else
        return nullptr;
    return menu;
}

void FolderSidebar::contextMenuEvent(QContextMenuEvent* event)
{
    // exec() returns once the menu is closed, so the menu lives just long enough and is deleted
    // here.
    if (auto menu = menuFor(indexAt(event->pos())))
        menu->exec(event->globalPos());
}

// Asks whether the project folder itself would take the dragged items, whatever row the pointer is
// over.
void FolderSidebar::updateProjectHighlight(const QMimeData* data, bool hovering)
{
    model_.setDroppingOnProject(hovering && ProjectDrop::accepts(data, FolderSelection::folder(FolderPath::root()),
                                                                 context_.check, context_.library.state()));
}

void FolderSidebar::dragEnterEvent(QDragEnterEvent* event)
{
    updateProjectHighlight(event->mimeData(), true);
    QTreeView::dragEnterEvent(event);
}

void FolderSidebar::dragMoveEvent(QDragMoveEvent* event)
{
    updateProjectHighlight(event->mimeData(), true);
    // The base class runs first for its own drag handling, but its verdict is replaced by the
    // accept or ignore below.
    QTreeView::dragMoveEvent(event);
    // Only items of this process are ever taken, and only where the rules plan a move.
    const QModelIndex over = indexAt(event->position().toPoint());
    // The empty area stands for the project folder, as it does in dropEvent(), so what is offered
    // while dragging matches what the drop does.
    const FolderSelection target = over.isValid() ? model_.selectionAt(over) : FolderSelection::folder(FolderPath::root());
    if (ProjectDrop::accepts(event->mimeData(), target, context_.check, context_.library.state())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FolderSidebar::dragLeaveEvent(QDragLeaveEvent* event)
{
    model_.setDroppingOnProject(false);
    QTreeView::dragLeaveEvent(event);
}

void FolderSidebar::dropEvent(QDropEvent* event)
{
    model_.setDroppingOnProject(false);
    const QModelIndex over = indexAt(event->position().toPoint());
    const FolderSelection target = over.isValid() ? model_.selectionAt(over) : FolderSelection::folder(FolderPath::root());
    // Gives nothing for data that holds no items of this process, so such a drop falls through to
    // ignore(). The rules are asked again here, since the library's state may have changed since
    // the last drag move.
    const auto items = ProjectItemDrag::localItems(event->mimeData());
    if (items && ProjectDrop::accepts(event->mimeData(), target, context_.check, context_.library.state())) {
        context_.organizer.move(*items, target);
        event->setDropAction(Qt::MoveAction);
        // Accepting with the action ignored keeps the view from removing the dragged rows.
        event->accept();
        return;
    }
    event->ignore();
}

// Replaces the base version, which removes the dragged rows itself after a move. Here the result
// of exec() is not used, and the rows change when the model does.
void FolderSidebar::startDrag(Qt::DropActions actions)
{
    const QModelIndexList indexes = selectedIndexes();
    // The data is null when the model has nothing to drag for the selection, and no drag starts
    // then.
    std::unique_ptr<QMimeData> data(model_.mimeData(indexes));
    if (!data)
        return;
    auto* drag = new QDrag(this);
    // The QDrag takes ownership of the data, hence the release().
    drag->setMimeData(data.release());
    drag->exec(actions & Qt::MoveAction, Qt::MoveAction);
}

}  // namespace pennwick

#include "moc_FolderSidebar.cpp"
