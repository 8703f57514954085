/*
 * Serves the project, its folder tree and the Trash to a view from one flat list, rows_, where an
 * index carries its row's slot as internal id. Nesting is kept beside the list: top_ and each
 * row's children hold slots in display order, while parent and position lead back up. The
 * library's overview and trash signals go to rebuild, which refreshes rows in place, inserts new
 * folders or resets everything. Between resets rows are only appended, so a slot held in rowOf_, a
 * child list or an index keeps standing for the same row. Drops are turned into a target and
 * handed to the organizer.
 */
#include "app/views/organizer-views/FolderTreeModel.h"

#include "app/models/organizer/ProjectItemDrag.h"
#include "core/text/Text.h"

namespace pennwick {

FolderTreeModel::FolderTreeModel(Library& library, Organizer& organizer, const WriteCheck& check, QObject* parent)
    : QAbstractItemModel(parent), library_(library), organizer_(organizer), check_(check)
{
    connect(&library_, &Library::overviewChanged, this, &FolderTreeModel::rebuild);
    connect(&library_, &Library::trashChanged, this, &FolderTreeModel::rebuild);
    // This first call finds rows_ empty and lays everything out, so the project and the Trash have
    // rows from here on.
    rebuild();
}

void FolderTreeModel::setProjectName(QString name)
{
    if (name == projectName_)
        return;
    projectName_ = std::move(name);
    // With the tree unchanged this reaches refreshRow(0), which takes the new name without a
    // reset.
    rebuild();
}

void FolderTreeModel::setDroppingOnProject(bool dropping)
{
    if (dropping == droppingOnProject_)
        return;
    droppingOnProject_ = dropping;
    // Slot 0 is the project's row, first at the top. Only LitRole is announced, as nothing else of
    // the row depends on the drop.
    const QModelIndex project = index(0, 0);
    emit dataChanged(project, project, {LitRole});
}

void FolderTreeModel::rebuild()
{
    const FolderOverview& overview = library_.overview();
    // While a project opens, most changes are counts of folders already shown: those rows
    // change in place, so the view keeps its rows, their expansion and its selection
    // rather than laying out the whole tree again for every part of the read. Folders that
    // come into the tree, as they do all along then, are inserted where they belong. Any
    // other change of the tree lays it out anew.
    if (!rows_.empty() && (equalNodes(shownTree_, overview.sharedTree()) || insertNewFolders(overview.tree()))) {
        // After an insertion the new rows already have their counts from addBranch; what follows
        // brings the older ones up to date.
        shownTree_ = overview.sharedTree();
        // A count changes only with the notes of its folder: the rows of the folders whose
        // notes the state's last change touched are looked at, not every row. Readability
        // changes seldom, and then every row is.
        if (overview.unreadable() != shownUnreadable_) {
            shownUnreadable_ = overview.unreadable();
            for (std::size_t at = 0; at < rows_.size(); ++at)
                refreshRow(at);
            return;
        }
        // The project's name can change with no note touched, and the loop below looks up folders
        // only, so neither of these rows is left to it. The Trash is found through top_, since
        // folders inserted later lie behind it in rows_.
        refreshRow(0);
        refreshRow(std::size_t(top_.back()));
        const FolderPath* last = nullptr;
        for (const NotePath& note : library_.state().touchedNotes()) {
            // Neighbouring notes of one folder cost one lookup. A folder that comes up again later
            // does no harm, as refreshRow stays silent when nothing changed.
            if (last && *last == note.folder)
                continue;
            last = &note.folder;
            if (const auto row = rowOf_.find(note.folder); row != rowOf_.end())
                refreshRow(std::size_t(row->second));
        }
        return;
    }
    beginResetModel();
    shownTree_ = overview.sharedTree();
    shownUnreadable_ = overview.unreadable();
    rows_.clear();
    rowOf_.clear();
    top_.clear();
    // The project's folders are its siblings at the top, not its children. With folders A and B,
    // and C inside A, rows_ becomes project 0, A 1, C 2, B 3, Trash 4, and top_ holds 0, 1, 3, 4.
    rows_.push_back(Row{FolderSelection::folder(FolderPath::root()), projectName_, QStringLiteral("tray.full"),
                        static_cast<int>(overview.noteCount(FolderPath::root()).value_or(0)), false, -1, 0, {}, {}});
    rowOf_.emplace(FolderPath::root(), 0);
    top_.push_back(0);
    addBranch(overview.tree(), -1, top_);
    const int trash = static_cast<int>(rows_.size());
    rows_.push_back(Row{FolderSelection::trash(), tr("Trash"), QStringLiteral("trash"),
                        static_cast<int>(library_.trash().notes.size()), false, -1, static_cast<int>(top_.size()), {},
                        {}});
    top_.push_back(trash);
    endResetModel();
}

void FolderTreeModel::refreshRow(std::size_t at)
{
    const FolderOverview& overview = library_.overview();
    Row& row = rows_[at];
    int count = 0;
    bool unreadable = false;
    // Only the project's title can change in place: a folder's name is part of its path, so a
    // renamed folder arrives as a change of the tree.
    QString title = row.title;
    if (const FolderPath* folder = row.selection.folderPath()) {
        count = static_cast<int>(overview.noteCount(*folder).value_or(0));
        unreadable = !folder->isRoot() && overview.unreadable().contains(*folder);
        if (folder->isRoot())
            title = projectName_;
    } else {
        count = static_cast<int>(library_.trash().notes.size());
    }
    if (row.count == count && row.unreadable == unreadable && row.title == title)
        return;
    row.count = count;
    row.unreadable = unreadable;
    row.title = std::move(title);
    const QModelIndex changed = createIndex(row.position, 0, static_cast<quintptr>(at));
    emit dataChanged(changed, changed);
}

bool FolderTreeModel::insertNewFolders(const std::vector<FolderNode>& nodes)
{
    // The project's row comes first at the top and the Trash's last, the tree between them.
    if (top_.size() < 2 || !showsPartOf(nodes, top_, 1, top_.size() - 1))
        return false;
    // The whole tree has been compared by now, so the insertion cannot meet a mismatch halfway
    // with some rows already added.
    insertBranch(nodes, -1, 1);
    return true;
}

// Walks the nodes once and steps through the shown rows at each match, passing over new folders.
// Rows A, C against nodes A, B, C reach the end: true. Against C, A only A is matched, and against
// A, B row C is left over: both false, as a folder moved or went away.
bool FolderTreeModel::showsPartOf(const std::vector<FolderNode>& nodes, const std::vector<int>& shown,
                                  std::size_t first, std::size_t end) const
{
    std::size_t at = first;
    for (const FolderNode& node : nodes) {
        if (at == end)
            break;
        const Row& row = rows_[std::size_t(shown[at])];
        const FolderPath* folder = row.selection.folderPath();
        if (!folder || *folder != node.path())
            continue;
        // A branch the rows were laid out from is shown as it is.
        if (!row.isLaidOutFrom(node) && !showsPartOf(node.children(), row.children, 0, row.children.size()))
            return false;
        ++at;
    }
    return at == end;
}

// Repeats the walk of showsPartOf, which must have succeeded, and fills the gaps. With project, A,
// C, Trash at the top and nodes A, B, C, A matches at 1, B differs from C and goes in at 2, then C
// matches at 3. A node after the last folder meets the Trash, which has no folder path, and so
// goes in before it.
void FolderTreeModel::insertBranch(const std::vector<FolderNode>& nodes, int parent, std::size_t first)
{
    // Adding rows may move them all in memory: the parent's children are looked up anew.
    const auto children = [this, parent]() -> std::vector<int>& {
        return parent < 0 ? top_ : rows_[std::size_t(parent)].children;
    };
    std::size_t at = first;
    for (const FolderNode& node : nodes) {
        if (at < children().size()) {
            const int shown = children()[at];
            const FolderPath* folder = rows_[std::size_t(shown)].selection.folderPath();
            if (folder && *folder == node.path()) {
                if (!rows_[std::size_t(shown)].isLaidOutFrom(node)) {
                    insertBranch(node.children(), shown, 0);
                    // Noted only once the subfolders have their rows, because later walks skip a
                    // branch that isLaidOutFrom its node.
                    rows_[std::size_t(shown)].laidOut = node;
                }
                ++at;
                continue;
            }
        }
        const QModelIndex parentIndex =
            parent < 0 ? QModelIndex() : createIndex(rows_[std::size_t(parent)].position, 0, quintptr(parent));
        // Only the topmost new row is announced; addBranch puts the whole branch below it before
        // endInsertRows.
        beginInsertRows(parentIndex, int(at), int(at));
        std::vector<int> added;
        addBranch({node}, parent, added);
        std::vector<int>& into = children();
        into.insert(into.begin() + std::ptrdiff_t(at), added.front());
        // addBranch gave the new row position 0, its place in the one-element list. It and the
        // siblings after it are numbered before endInsertRows, since parent and indexOf build
        // their indexes from position.
        for (std::size_t after = at; after < into.size(); ++after)
            rows_[std::size_t(into[after])].position = int(after);
        endInsertRows();
        ++at;
    }
}

void FolderTreeModel::addBranch(const std::vector<FolderNode>& nodes, int parent, std::vector<int>& into)
{
    const FolderOverview& overview = library_.overview();
    for (const FolderNode& node : nodes) {
        const int at = static_cast<int>(rows_.size());
        const bool unreadable = overview.unreadable().contains(node.path());
        rows_.push_back(Row {FolderSelection::folder(node.path()),
                             text::shownName(node.path().name().value_or(QString())),
                             QStringLiteral("folder"),
                             static_cast<int>(overview.noteCount(node.path()).value_or(0)),
                             unreadable,
                             parent,
                             static_cast<int>(into.size()),
                             {},
                             node});
        rowOf_.emplace(node.path(), at);
        into.push_back(at);
        // Gathered in a local list, because the recursion appends to rows_ and a reference into a
        // row could dangle. The row is looked up again by slot afterwards.
        std::vector<int> children;
        addBranch(node.children(), at, children);
        rows_[at].children = std::move(children);
    }
}

// The pointer holds only until rows_ grows or is cleared, so it is for use within one call.
const FolderTreeModel::Row* FolderTreeModel::rowAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() >= rows_.size())
        return nullptr;
    return &rows_[index.internalId()];
}

// An index without a row counts as the project folder.
FolderSelection FolderTreeModel::selectionAt(const QModelIndex& index) const
{
    const Row* row = rowAt(index);
    return row ? row->selection : FolderSelection::folder(FolderPath::root());
}

std::optional<FolderPath> FolderTreeModel::folderAt(const QModelIndex& index) const
{
    const Row* row = rowAt(index);
    if (!row || !row->selection.folderPath())
        return std::nullopt;
    return *row->selection.folderPath();
}

QModelIndex FolderTreeModel::indexOf(const FolderSelection& selection) const
{
    // Looked up, not searched: a project of twenty thousand folders has as many rows, and
    // the sidebar asks at every change of the selection.
    std::optional<int> at;
    if (const FolderPath* folder = selection.folderPath()) {
        if (const auto row = rowOf_.find(*folder); row != rowOf_.end())
            at = row->second;
    } else if (selection.kind() == FolderSelection::Kind::trash && !top_.empty()) {
        at = top_.back();
    }
    if (!at)
        return {};
    // The slot is not the row number: a folder's first child may sit in slot 2 and still be row 0.
    return createIndex(rows_[std::size_t(*at)].position, 0, static_cast<quintptr>(*at));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>* children = &top_;
    if (parent.isValid()) {
        const Row* parentRow = rowAt(parent);
        if (!parentRow)
            return {};
        children = &parentRow->children;
    }
    if (row >= static_cast<int>(children->size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>((*children)[row]));
}

// Rows at the top, the project's own folders among them, have parent -1 and answer with an invalid
// index.
QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    const Row* row = rowAt(child);
    if (!row || row->parent < 0)
        return {};
    return createIndex(rows_[row->parent].position, 0, static_cast<quintptr>(row->parent));
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return static_cast<int>(top_.size());
    const Row* row = rowAt(parent);
    return row ? static_cast<int>(row->children.size()) : 0;
}

int FolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    const Row* row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case Qt::DisplayRole: return row->title;
    case Qt::ToolTipRole: return row->unreadable ? tr("Can’t be read") : QVariant();
    case Qt::AccessibleTextRole:
        return row->unreadable ? row->title + QStringLiteral(", ") + tr("Can’t be read") : row->title;
    case SymbolRole: return row->symbol;
    case CountRole: return row->count;
    case UnreadableRole: return row->unreadable;
    // Compared by slot, as the first child of a folder has row number 0 too.
    case LitRole: return index.internalId() == 0 && droppingOnProject_;
    default: return {};
    }
}

Qt::ItemFlags FolderTreeModel::flags(const QModelIndex& index) const
{
    // An invalid index stands for the empty part of the list, which must take drops for dropTarget
    // to send them to the project folder.
    const Row* row = rowAt(index);
    if (!row)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    const FolderPath* folder = row->selection.folderPath();
    if (folder && !folder->isRoot())
        flags |= Qt::ItemIsDragEnabled;
    // Worked out at each call, so the flag goes once insertBranch gives the folder its first
    // child.
    if (row->children.empty())
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

QStringList FolderTreeModel::mimeTypes() const { return {ProjectItemDrag::mimeType()}; }

// The project and the Trash are left out even when given along with folders; null when no folder
// remains. The caller owns the result.
QMimeData* FolderTreeModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<ProjectItem> items;
    for (const QModelIndex& index : indexes) {
        const Row* row = rowAt(index);
        const FolderPath* folder = row ? row->selection.folderPath() : nullptr;
        if (folder && !folder->isRoot())
            items.push_back(ProjectItem::folder(*folder));
    }
    if (items.empty())
        return nullptr;
    return ProjectItemDrag::mimeData(items).release();
}

Qt::DropActions FolderTreeModel::supportedDropActions() const { return Qt::MoveAction; }

Qt::DropActions FolderTreeModel::supportedDragActions() const { return Qt::MoveAction; }

// Qt passes row -1 for a drop right on an item. A drop between two subfolders of A comes as row 1
// with parent A, and goes to the project folder rather than into A.
FolderSelection FolderTreeModel::dropTarget(int row, const QModelIndex& parent) const
{
    // A drop between rows goes into the project folder, as one below the rows does.
    if (row >= 0 || !parent.isValid())
        return FolderSelection::folder(FolderPath::root());
    return selectionAt(parent);
}

bool FolderTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) const
{
    return ProjectDrop::accepts(data, dropTarget(row, parent), check_, library_.state());
}

bool FolderTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                   const QModelIndex& parent)
{
    // Tested again with the same target the move uses, so refused data moves nothing even if the
    // caller did not ask first.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const auto items = ProjectItemDrag::localItems(data);
    organizer_.move(*items, dropTarget(row, parent));
    // The organizer moves the files; the view must not remove the dragged rows itself.
    return false;
}

}  // namespace pennwick

#include "moc_FolderTreeModel.cpp"
