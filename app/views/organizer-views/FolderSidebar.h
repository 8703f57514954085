#pragma once

#include "app/models/browsing/Library.h"
#include "app/views/organizer-views/FolderTreeModel.h"
#include "app/views/organizer-views/OrganizeMenus.h"
#include "app/views/organizer-views/SidebarDelegate.h"
#include "app/models/organizer/ProjectItemDrag.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/project-models/Search.h"

#include <QTreeView>

#include <memory>

#include <unordered_set>

namespace pennwick {

// The sidebar column's widths at a folder text size.
struct SidebarWidths {
    int minimum = 0;
    int ideal = 0;
    int maximum = 0;
    static SidebarWidths forSize(TextSize size);
    friend bool operator==(const SidebarWidths&, const SidebarWidths&) = default;
};

// The first column of the window: the project, its folders and the Trash. Choosing a row
// asks for that folder's notes (folderChosen, which the window hands to its model); Return
// renames the selected folder, Delete moves it to the Trash, a secondary click offers its
// organize menu; folders can be dragged, and dragged items dropped on a row move there.
class FolderSidebar final : public QTreeView {
    Q_OBJECT
public:
    // The expanded folders are kept in `openFolders`, which the window keeps so that they
    // outlive a rebuilt sidebar; none keeps them only while the sidebar lives.
    using OpenFolders = std::shared_ptr<std::unordered_set<FolderPath>>;
    FolderSidebar(const OrganizeContext& context, Search& search, OpenFolders openFolders = nullptr,
                  QWidget* parent = nullptr);

    void setProjectName(const QString& name);
    void setTextSize(TextSize size);

    FolderTreeModel& folderModel() { return model_; }

    // The key rules, for the key presses and for tests: true when the key was used.
    bool returnPressed();
    bool deletePressed();

    // The organize menu for the row, or none for a row without one.
    std::unique_ptr<QMenu> menuFor(const QModelIndex& index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void folderChosen(const FolderSelection& selection);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions actions) override;

private:
    void showLibrarySelection();
    void restoreExpansion();
    // Opens the inserted row and the rows below it that were open, and selects the one the
    // library has selected.
    void showInserted(const QModelIndex& index);
    void chosen();
    void updateProjectHighlight(const QMimeData* data, bool hovering);

    OrganizeContext context_;
    Search& search_;
    FolderTreeModel model_;
    SidebarDelegate delegate_;
    QString projectName_;
    TextSize size_ = TextSize::medium;
    OpenFolders openFolders_;
    bool syncing_ = false;
};

}  // namespace pennwick
