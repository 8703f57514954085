#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pennwick {

class AppModel;

// The window's menus. Every item's enabling is read from the model whenever the model
// may have changed, and again when a menu opens; no item keeps a state of its own.
class MenuCommands final : public QObject {
    Q_OBJECT
public:
    enum class Command {
        newNote,
        todaysNote,
        newFolder,
        openFolder,
        print,
        exportPdf,
        quit,
        undo,
        redo,
        cut,
        copy,
        paste,
        deleteSelection,
        selectAll,
        preferences,
        searchAll,
        find,
        findAndReplace,
        findNext,
        findPrevious,
        upperCase,
        lowerCase,
        capitalize,
        bold,
        italic,
        asList,
        asBoard,
        toggleMode,
    };

    // `window` receives the text commands its focused widget understands.
    MenuCommands(AppModel& model, QMenuBar& bar, QWidget& window, QObject* parent = nullptr);

    QAction* action(Command command) const { return actions_.at(command); }
    QMenu* findMenu() const { return findMenu_; }
    // Spelling and Grammar, Substitutions, Transformations and Speech.
    const std::vector<QMenu*>& textServices() const { return textServices_; }
    QMenu* sortMenu() const { return sortMenu_; }
    // The Undo and Redo items as the focus and the window's undo are now.
    void refreshUndo();

    // Reads every item's enabling and titles again.
    void refresh();
    // Cut, Copy, Paste, Delete and Select All as the focused text field allows them now;
    // Paste only when `withPaste`, as it asks the clipboard.
    void refreshFieldEdits(bool withPaste = true);

signals:
    void preferencesRequested();

private:
    QAction* add(QMenu* menu, Command command, const QString& title, const QKeySequence& shortcut);
    void sendToFocus(const char* method);
    QWidget* focusedText() const;
    void undoOrRedo(bool undo);
    void fillNoteItems(QMenu& file);
    void addTextServices(QMenu& edit);
    void addFieldEdits(QMenu& edit);
    QWidget* focusedField() const;
    void followFocusedField();

    AppModel& model_;
    QWidget& window_;
    QAction* noteItemsEnd_ = nullptr;
    std::vector<QPointer<QAction>> noteItems_;
    std::vector<QMenu*> textServices_;
    std::map<Command, QAction*> actions_;
    QMenu* findMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
    QPointer<QWidget> followedField_;
    std::vector<QMetaObject::Connection> fieldChanges_;
};

}  // namespace pennwick
