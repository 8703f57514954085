#pragma once

#include <QKeySequence>
#include <QObject>

#include <map>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace pennwick {

class AppModel;
class OrganizerCommands;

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
        preferences,
        searchAll,
        find,
        findAndReplace,
        findNext,
        findPrevious,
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
    QMenu* sortMenu() const { return sortMenu_; }
    void setOrganizer(OrganizerCommands* organizer) { organizer_ = organizer; }

    // Reads every item's enabling and titles again.
    void refresh();

signals:
    void preferencesRequested();

private:
    QAction* add(QMenu* menu, Command command, const QString& title, const QKeySequence& shortcut);
    void sendToFocus(const char* method);

    AppModel& model_;
    QWidget& window_;
    OrganizerCommands* organizer_ = nullptr;
    std::map<Command, QAction*> actions_;
    QMenu* findMenu_ = nullptr;
    QMenu* sortMenu_ = nullptr;
};

}  // namespace pennwick
