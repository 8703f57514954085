#pragma once

#include "app/models/browsing/Library.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-models/WriteCheck.h"
#include "core/project-model/FolderSelection.h"

#include <QAbstractItemModel>
#include <QString>

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pennwick {

// The sidebar's rows: the project, its folder tree, the Trash. Built from the library's
// overview and trash: rebuilt whole when the tree changes, but for folders that only come
// into it, which are inserted; changed in place when only counts, names or readability
// do. Folder rows can be dragged; every row takes dropped notes and folders of this
// process and asks the organizer to move them.
class FolderTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        SymbolRole = Qt::UserRole + 1,  // the symbol's name
        CountRole,                      // notes directly in the folder (or in the Trash)
        UnreadableRole,                 // the folder cannot be read
        LitRole,                        // the project row while a drop would go there
    };

    FolderTreeModel(Library& library, Organizer& organizer, const WriteCheck& check, QObject* parent = nullptr);

    void setProjectName(QString name);
    void setDroppingOnProject(bool dropping);

    FolderSelection selectionAt(const QModelIndex& index) const;
    // The folder of a folder row (the project row's is the root); none for the Trash.
    std::optional<FolderPath> folderAt(const QModelIndex& index) const;
    QModelIndex indexOf(const FolderSelection& selection) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Where a drop at this place goes: the row's own target, or the project folder for the
    // empty part of the list.
    FolderSelection dropTarget(int row, const QModelIndex& parent) const;

private:
    struct Row {
        FolderSelection selection;
        QString title;
        QString symbol;
        int count = 0;
        bool unreadable = false;
        int parent = -1;  // index into rows_, -1 at the top
        int position = 0; // among its parent's children
        std::vector<int> children;
        // The folder's node the children were laid out from, which keeps its subfolders:
        // while it lives, a node whose subfolders are the very same ones is shown as it is.
        std::optional<FolderNode> laidOut;
        bool isLaidOutFrom(const FolderNode& node) const { return laidOut && &laidOut->children() == &node.children(); }
    };
    void refreshRow(std::size_t at);
    void rebuild();
    void addBranch(const std::vector<FolderNode>& nodes, int parent, std::vector<int>& into);
    // Inserts the folders of `nodes` that have no row when the rows show all the others in
    // the same places; false, with nothing changed, when the tree changed otherwise.
    bool insertNewFolders(const std::vector<FolderNode>& nodes);
    // Whether the rows `shown[first..end)` stand for some of `nodes`, in their order, and
    // so on below each.
    bool showsPartOf(const std::vector<FolderNode>& nodes, const std::vector<int>& shown, std::size_t first,
                     std::size_t end) const;
    void insertBranch(const std::vector<FolderNode>& nodes, int parent, std::size_t first);
    const Row* rowAt(const QModelIndex& index) const;

    Library& library_;
    Organizer& organizer_;
    const WriteCheck& check_;
    QString projectName_;
    bool droppingOnProject_ = false;
    std::vector<Row> rows_;
    std::vector<int> top_;
    // The tree the rows were laid out from: while the overview's stays the same, its
    // nodes share it and the rows only change their counts.
    FolderNode::Nodes shownTree_;
    std::unordered_set<FolderPath> shownUnreadable_;
    std::unordered_map<FolderPath, int> rowOf_;
};

}  // namespace pennwick
