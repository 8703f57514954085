#pragma once

#include "app/models/commands/CommandId.h"
#include "app/models/commands/CommandTable.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pennwick {

class AppModel;
class CommandRegistry;

// The window's menus, laid out from the command table with the model's command items. The window's own commands
// are bound here: Undo and Redo where no editor answers, the Edit menu's clipboard items
// on the focused text field, Quit and Preferences.
class MenuCommands final : public QObject {
    Q_OBJECT
public:
    using Command = CommandId;

    MenuCommands(AppModel& model, QMenuBar& bar, QWidget& window, QObject* parent = nullptr);

    QAction* action(Command command) const;
    // The submenus, made with their menus when these are first opened or asked for.
    QMenu* findMenu() { return filled().findMenu_; }
    // Spelling and Grammar, Substitutions, Transformations and Speech.
    const std::vector<QMenu*>& textServices() { return filled().textServices_; }
    QMenu* sortMenu() { return filled().sortMenu_; }

    // Cut, Copy, Paste, Delete and Select All as the focused text field allows them now;
    // Paste only when `withPaste`, as it asks the clipboard.
    void refreshFieldEdits(bool withPaste = true);

signals:
    void preferencesRequested();

private:
    // The menu bar's menus as the command table declares them, each filled when first
    // opened; their items' keys work from the start.
    void layOut(QMenuBar& bar);
    void fill(MenuId id);
    MenuCommands& filled();
    void bindUndo();
    QWidget* focusedText() const;
    bool textCanRedo() const;
    void undoOrRedo(bool undo);
    void fillNoteItems(QMenu& file);
    void bindFieldEdits(QMenu& edit);
    QWidget* workingFocus() const;
    void followFocus();
    QWidget* focusedField() const;
    void followFocusedField();
    void refreshMenus();

    AppModel& model_;
    CommandRegistry& commands_;
    QWidget& window_;
    std::map<MenuId, QMenu*> menus_;
    std::set<MenuId> filled_;
    std::map<SubmenuId, QMenu*> submenus_;
    // The separator after each section of a menu but its last.
    std::map<std::pair<MenuId, int>, QAction*> sectionEnds_;
    QAction* noteItemsEnd_ = nullptr;
    std::vector<QPointer<QAction>> noteItems_;
    std::vector<QMenu*> textServices_;
    QMenu* findMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    // The focus outside the menu bar and its menus, the last time it was there.
    QPointer<QWidget> workedIn_;
    QPointer<QWidget> followedField_;
    std::vector<QMetaObject::Connection> fieldChanges_;
    bool pasteAllowed_ = false;
};

}  // namespace pennwick
