#include "app/shell/MenuCommands.h"

#include "app/models/application/AppModel.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/commands/CommandTable.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/shell/FieldEdits.h"
#include "app/views/note-reader/ReaderColumn.h"
#include "app/shell/NoteMenus.h"
#include "app/views/browsing-views/NoteSortMenu.h"
#include "app/views/note-editor/NoteTextView.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pennwick {

namespace {

using C = CommandId;
using Rule = CommandRegistry::Rule;

// The Edit menu's items on the focused text field, in their order.
struct FieldItem {
    C command;
    FieldEdits::Edit edit;
};
constexpr FieldItem fieldItems[] = {
    {C::cut, FieldEdits::Edit::cut},
    {C::copy, FieldEdits::Edit::copy},
    {C::paste, FieldEdits::Edit::paste},
    {C::deleteSelection, FieldEdits::Edit::erase},
    {C::selectAll, FieldEdits::Edit::selectAll},
};

}  // namespace

MenuCommands::MenuCommands(AppModel& model, QMenuBar& bar, QWidget& window, QObject* parent)
    : QObject(parent), model_(model), commands_(model.commands()), window_(window)
{
    layOut(bar);
    QMenu* file = menus_.at(MenuId::file);
    // The selected notes' organizing and Trash items, filled each time the menu opens.
    connect(file, &QMenu::aboutToShow, this, [this, file] { fillNoteItems(*file); });
    action(C::quit)->setMenuRole(QAction::QuitRole);
    commands_.bind(C::quit, this, Rule{[this] { window_.close(); }});

    QMenu* edit = menus_.at(MenuId::edit);
    bindUndo();
    // Ctrl+Z reaches Undo without the menu opening, so the item follows the undo steps.
    connect(&model.undo(), &WindowUndo::changed, this, [this] { commands_.refresh({C::undo, C::redo}); });
    bindFieldEdits(*edit);
    action(C::preferences)->setMenuRole(QAction::PreferencesRole);
    commands_.bind(C::preferences, this, Rule{[this] { emit preferencesRequested(); }});

    auto* layouts = new QActionGroup(this);
    for (C command : {C::asList, C::asBoard})
        layouts->addAction(action(command));

    // A submenu is as available as the items it holds.
    for (C command : {C::find, C::upperCase, C::asList})
        connect(commands_.action(command), &QAction::changed, this, &MenuCommands::refreshMenus);
    for (const auto& [id, menu] : menus_)
        connect(menu, &QMenu::aboutToShow, &commands_, qOverload<>(&CommandRegistry::refresh));
    // The widget that has the focus changes also while no window of the program is the
    // desktop's active one; the items follow it all the same.
    connect(qApp, &QApplication::focusChanged, &commands_, qOverload<>(&CommandRegistry::refresh));
    refreshMenus();
}

void MenuCommands::layOut(QMenuBar& bar)
{
    // The bar's titles and their Alt keys are there from the first picture; the items are
    // made when their menu first opens. Their keys reach them through the window meanwhile.
    for (const MenuDeclaration& declared : CommandTable::menus()) {
        QMenu* menu = bar.addMenu(declared.shownTitle());
        menus_[declared.id] = menu;
        connect(menu, &QMenu::aboutToShow, this, [this, id = declared.id] { fill(id); });
    }
    for (const CommandDeclaration& command : CommandTable::all())
        if (menus_.count(command.place.menu))
            window_.addAction(commands_.action(command.id));
}

void MenuCommands::fill(MenuId id)
{
    if (!filled_.insert(id).second)
        return;
    QMenu* menu = menus_.at(id);
    for (const MenuDeclaration& declared : CommandTable::menus()) {
        if (declared.id != id)
            continue;
        for (int section = 0; section < declared.sections; ++section) {
            for (const CommandDeclaration& command : CommandTable::all()) {
                if (command.place.menu != declared.id || command.place.section != section)
                    continue;
                QMenu* into = menu;
                if (command.place.submenu != SubmenuId::none) {
                    QMenu*& submenu = submenus_[command.place.submenu];
                    if (!submenu)
                        submenu = menu->addMenu(CommandTable::submenuTitle(command.place.submenu));
                    into = submenu;
                }
                into->addAction(commands_.action(command.id));
            }
            if (section + 1 < declared.sections)
                sectionEnds_[{declared.id, section}] = menu->addSeparator();
        }
    }
    switch (id) {
    case MenuId::file:
        noteItemsEnd_ = sectionEnds_.at({MenuId::file, 1});
        break;
    case MenuId::edit:
        findMenu_ = submenus_.at(SubmenuId::find);
        // This desktop has no text services' panels for an application to open, so their
        // items are there, as people look for them, but bound to nothing and never enabled.
        for (const SubmenuId service : CommandTable::textServices())
            textServices_.push_back(submenus_.at(service));
        break;
    case MenuId::view:
        sortMenu_ = new QMenu(tr("Sort By"), menu);
        menu->insertMenu(sectionEnds_.at({MenuId::view, 0}), sortMenu_);
        connect(sortMenu_, &QMenu::aboutToShow, this, [this] {
            sortMenu_->clear();
            fillSortChoices(*sortMenu_, model_.preferences());
        });
        break;
    default:
        break;
    }
    refreshMenus();
}

MenuCommands& MenuCommands::filled()
{
    for (const auto& [id, menu] : menus_)
        fill(id);
    return *this;
}

QAction* MenuCommands::action(Command command) const { return commands_.action(command); }

void MenuCommands::refreshMenus()
{
    if (findMenu_)
        findMenu_->setEnabled(commands_.action(C::find)->isEnabled());
    for (QMenu* menu : textServices_)
        menu->setEnabled(commands_.action(C::upperCase)->isEnabled());
    if (sortMenu_)
        sortMenu_->setEnabled(commands_.action(C::asList)->isEnabled());
}

void MenuCommands::bindFieldEdits(QMenu& edit)
{
    for (const FieldItem& item : fieldItems) {
        const auto allowed = [this, item] {
            if (item.edit == FieldEdits::Edit::paste)
                return pasteAllowed_;
            QWidget* field = focusedField();
            return field && FieldEdits::allows(field, item.edit);
        };
        commands_.bind(item.command, this, Rule{[this, item] {
                                                    if (QWidget* field = focusedField())
                                                        FieldEdits::perform(field, item.edit);
                                                    refreshFieldEdits();
                                                },
                                                allowed});
    }
    const auto reread = [this] { refreshFieldEdits(); };
    connect(&edit, &QMenu::aboutToShow, this, reread);
    connect(qApp, &QApplication::focusChanged, this, &MenuCommands::followFocusedField);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, reread);
    followFocusedField();
}

QWidget* MenuCommands::workingFocus() const
{
    // A menu opened by its key (Alt+E) takes the focus into the menu bar while it is open;
    // its items still act on the widget the user was working in.
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QMenuBar*>(focus) || qobject_cast<QMenu*>(focus))
        return workedIn_;
    return focus;
}

void MenuCommands::followFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (!qobject_cast<QMenuBar*>(focus) && !qobject_cast<QMenu*>(focus))
        workedIn_ = focus;
}

QWidget* MenuCommands::focusedField() const
{
    QWidget* focus = workingFocus();
    if (!FieldEdits::isField(focus))
        return nullptr;
    // A field of this window, or of a sheet shown over it.
    for (const QWidget* window = focus->window(); window;) {
        if (window == window_.window())
            return focus;
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    }
    return nullptr;
}

void MenuCommands::followFocusedField()
{
    followFocus();
    QWidget* field = focusedField();
    if (field != followedField_) {
        for (const QMetaObject::Connection& connection : fieldChanges_)
            disconnect(connection);
        fieldChanges_.clear();
        followedField_ = field;
        // Selecting or typing changes what the field can do; its own signals say so. The
        // clipboard is asked only when it or the focus changes, never on each keystroke.
        if (field) {
            const auto reread = [this] { refreshFieldEdits(false); };
            if (auto* line = qobject_cast<QLineEdit*>(field)) {
                fieldChanges_.push_back(connect(line, &QLineEdit::selectionChanged, this, reread));
                fieldChanges_.push_back(connect(line, &QLineEdit::textChanged, this, reread));
            } else if (auto* text = qobject_cast<QTextEdit*>(field)) {
                fieldChanges_.push_back(connect(text, &QTextEdit::selectionChanged, this, reread));
                fieldChanges_.push_back(connect(text, &QTextEdit::textChanged, this, reread));
            } else if (auto* plain = qobject_cast<QPlainTextEdit*>(field)) {
                fieldChanges_.push_back(connect(plain, &QPlainTextEdit::selectionChanged, this, reread));
                fieldChanges_.push_back(connect(plain, &QPlainTextEdit::textChanged, this, reread));
            } else if (auto* reading = qobject_cast<ReaderColumn*>(field)) {
                fieldChanges_.push_back(connect(reading, &ReaderColumn::selectionChanged, this, reread));
                fieldChanges_.push_back(connect(reading, &ReaderColumn::partsPlaced, this, reread));
            }
        }
    }
    refreshFieldEdits();
}

void MenuCommands::refreshFieldEdits(bool withPaste)
{
    if (withPaste) {
        QWidget* field = focusedField();
        pasteAllowed_ = field && FieldEdits::allows(field, FieldEdits::Edit::paste);
    }
    // Typing, undoing and redoing in the field change what Redo can do.
    commands_.refresh({C::cut, C::copy, C::paste, C::deleteSelection, C::selectAll, C::redo});
}

void MenuCommands::bindUndo()
{
    // A text field keeps its own history; the window's undo (moves, renames, the Trash)
    // answers everywhere else. The note's editor answers for itself while it has the focus.
    const auto windowCanUndo = [this] { return model_.undo().canUndo(); };
    commands_.bind(C::undo, this,
                   Rule{[this] { undoOrRedo(true); },
                        [this, windowCanUndo] { return focusedText() || windowCanUndo(); }, nullptr,
                        [this, windowCanUndo] {
                            return !focusedText() && windowCanUndo() ? tr("Undo %1").arg(model_.undo().undoName())
                                                                     : tr("Undo");
                        }});
    // Redo is offered only when there is something to redo: the focused text's own, or else
    // the window's (a task box unticked by Undo in the reading view).
    commands_.bind(C::redo, this, Rule{[this] { undoOrRedo(false); },
                                       [this] { return textCanRedo() || model_.undo().canRedo(); }});
}

bool MenuCommands::textCanRedo() const
{
    QWidget* text = focusedText();
    if (auto* line = qobject_cast<QLineEdit*>(text))
        return line->isRedoAvailable();
    if (auto* edit = qobject_cast<QTextEdit*>(text))
        return edit->document()->isRedoAvailable();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
        return plain->document()->isRedoAvailable();
    return false;
}

QWidget* MenuCommands::focusedText() const
{
    QWidget* focus = workingFocus();
    if (!focus || !window_.isAncestorOf(focus))
        return nullptr;
    // A field that takes no typing (the reading view, a read-only note) keeps no history.
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line->isReadOnly() ? nullptr : focus;
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->isReadOnly() ? nullptr : focus;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return plain->isReadOnly() ? nullptr : focus;
    return nullptr;
}

void MenuCommands::undoOrRedo(bool undo)
{
    // Each is called directly: a key event sent to the focus would come back to this
    // command through its own shortcut wherever the focus does not take the key.
    if (QWidget* text = focusedText(); text && (undo || textCanRedo())) {
        if (auto* line = qobject_cast<QLineEdit*>(text))
            undo ? line->undo() : line->redo();
        else if (auto* edit = qobject_cast<QTextEdit*>(text))
            undo ? edit->undo() : edit->redo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
            undo ? plain->undo() : plain->redo();
        return;
    }
    if (undo && model_.undo().canUndo())
        model_.undo().undo();
    else if (!undo && model_.undo().canRedo())
        model_.undo().redo();
}

void MenuCommands::fillNoteItems(QMenu& file)
{
    // Last time's items go first, submenus with their items; they belong to the menu.
    for (const QPointer<QAction>& item : noteItems_) {
        if (!item)
            continue;
        file.removeAction(item);
        if (QMenu* submenu = item->menu(); submenu && submenu->parent() == &file)
            submenu->deleteLater();
        else if (item->parent() == &file)
            item->deleteLater();
    }
    noteItems_.clear();
    // The items are appended to the menu; what was added moves up to its place.
    const QList<QAction*> before = file.actions();
    fillSelectedNotesMenu(file, model_);
    for (QAction* item : file.actions()) {
        if (before.contains(item))
            continue;
        file.removeAction(item);
        file.insertAction(noteItemsEnd_, item);
        noteItems_.emplace_back(item);
    }
}

}  // namespace pennwick

#include "moc_MenuCommands.cpp"
