#include "app/shell/MenuCommands.h"

#include "app/models/application/AppModel.h"
#include "app/views/browsing-views/NoteSortMenu.h"
#include "app/views/note-editor/NoteTextView.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/shell/FieldEdits.h"
#include "app/shell/NoteMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace pennwick {

namespace {

// The Edit menu's items on the focused text field, in their order, with their keys.
struct FieldItem {
    MenuCommands::Command command;
    FieldEdits::Edit edit;
    QKeySequence::StandardKey keys;
};
constexpr FieldItem fieldItems[] = {
    {MenuCommands::Command::cut, FieldEdits::Edit::cut, QKeySequence::Cut},
    {MenuCommands::Command::copy, FieldEdits::Edit::copy, QKeySequence::Copy},
    {MenuCommands::Command::paste, FieldEdits::Edit::paste, QKeySequence::Paste},
    {MenuCommands::Command::deleteSelection, FieldEdits::Edit::erase, QKeySequence::Delete},
    {MenuCommands::Command::selectAll, FieldEdits::Edit::selectAll, QKeySequence::SelectAll},
};

}  // namespace

MenuCommands::MenuCommands(AppModel& model, QMenuBar& bar, QWidget& window, QObject* parent)
    : QObject(parent), model_(model), window_(window)
{
    using C = Command;

    QMenu* file = bar.addMenu(tr("&File"));
    connect(add(file, C::newNote, tr("New Note"), QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, this,
            [this] { model_.organizer().newNote(); });
    connect(add(file, C::todaysNote, tr("Today’s Note"), QKeySequence(Qt::CTRL | Qt::Key_T)), &QAction::triggered,
            this, [this] { model_.openTodaysNote(QDateTime::currentDateTime()); });
    connect(add(file, C::newFolder, tr("New Folder…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)),
            &QAction::triggered, this, [this] { model_.organizer().askNewFolder(); });
    connect(add(file, C::openFolder, tr("Open Folder…"), QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered,
            this, [this] { model_.setChoosingFolder(true); });
    // The selected notes' organizing and Trash items, filled each time the menu opens.
    file->addSeparator();
    noteItemsEnd_ = file->addSeparator();
    connect(file, &QMenu::aboutToShow, this, [this, file] { fillNoteItems(*file); });
    connect(add(file, C::print, tr("Print…"), QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            [this] { model_.print(AppModel::PrintWay::printer); });
    connect(add(file, C::exportPdf, tr("Export as PDF…"), QKeySequence()), &QAction::triggered, this,
            [this] { model_.print(AppModel::PrintWay::pdf); });
    file->addSeparator();
    QAction* quit = add(file, C::quit, tr("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
    // Quitting is the program's, not the window's: it works from the preferences window too.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, this, [this] { window_.close(); });

    QMenu* edit = bar.addMenu(tr("&Edit"));
    connect(add(edit, C::undo, tr("Undo"), QKeySequence::Undo), &QAction::triggered, this, [this] { undoOrRedo(true); });
    connect(add(edit, C::redo, tr("Redo"), QKeySequence::Redo), &QAction::triggered, this, [this] { undoOrRedo(false); });
    connect(edit, &QMenu::aboutToShow, this, &MenuCommands::refreshUndo);
    // Ctrl+Z reaches Undo without the menu opening, so the item follows the undo steps
    // and the focus as they change.
    connect(&model_.undo(), &WindowUndo::changed, this, &MenuCommands::refreshUndo);
    connect(qApp, &QApplication::focusChanged, this, &MenuCommands::refreshUndo);
    addFieldEdits(*edit);
    edit->addSeparator();
    connect(add(edit, C::searchAll, tr("Search All Notes"), QKeySequence(Qt::CTRL | Qt::Key_K)), &QAction::triggered,
            this, [this] { model_.focusSearch(); });
    findMenu_ = edit->addMenu(tr("Find"));
    const std::pair<C, FindAction> finds[] = {{C::find, FindAction::show},
                                              {C::findAndReplace, FindAction::showReplace},
                                              {C::findNext, FindAction::next},
                                              {C::findPrevious, FindAction::previous}};
    const QString findTitles[] = {tr("Find…"), tr("Find and Replace…"), tr("Find Next"), tr("Find Previous")};
    const QKeySequence findKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F),
                                     QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G)};
    for (std::size_t i = 0; i < std::size(finds); ++i) {
        const FindAction findAction = finds[i].second;
        connect(add(findMenu_, finds[i].first, findTitles[i], findKeys[i]), &QAction::triggered, this,
                [this, findAction] { model_.find(findAction); });
    }
    addTextServices(*edit);
    edit->addSeparator();
    QAction* preferences = add(edit, C::preferences, tr("Preferences…"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    connect(preferences, &QAction::triggered, this, &MenuCommands::preferencesRequested);

    QMenu* format = bar.addMenu(tr("F&ormat"));
    connect(add(format, C::bold, tr("Bold"), QKeySequence(Qt::CTRL | Qt::Key_B)), &QAction::triggered, this,
            [this] { sendToFocus("toggleStrong"); });
    connect(add(format, C::italic, tr("Italic"), QKeySequence(Qt::CTRL | Qt::Key_I)), &QAction::triggered, this,
            [this] { sendToFocus("toggleEmphasis"); });

    QMenu* view = bar.addMenu(tr("&View"));
    auto* layouts = new QActionGroup(this);
    for (auto [command, title, key, layout] :
         {std::tuple{C::asList, tr("as List"), Qt::Key_1, NotesLayout::list},
          std::tuple{C::asBoard, tr("as Board"), Qt::Key_2, NotesLayout::board}}) {
        QAction* toggle = add(view, command, title, QKeySequence(Qt::CTRL | key));
        toggle->setCheckable(true);
        layouts->addAction(toggle);
        // Choosing the item that is on already changes nothing.
        connect(toggle, &QAction::triggered, this, [this, layout = layout] { model_.library().setLayout(layout); });
    }
    sortMenu_ = view->addMenu(tr("Sort By"));
    connect(sortMenu_, &QMenu::aboutToShow, this, [this] {
        sortMenu_->clear();
        fillSortChoices(*sortMenu_, model_.preferences());
    });
    view->addSeparator();
    connect(add(view, C::toggleMode, tr("Read Note"), QKeySequence(Qt::CTRL | Qt::Key_E)), &QAction::triggered, this,
            [this] {
                if (model_.commandStates().noteOpen)
                    model_.openNote().toggleMode();
            });
    view->addSeparator();

    for (QMenu* menu : {file, edit, format, view})
        connect(menu, &QMenu::aboutToShow, this, &MenuCommands::refresh);
    connect(&model_, &AppModel::commandsChanged, this, &MenuCommands::refresh);
    refresh();
    refreshUndo();
}

QAction* MenuCommands::add(QMenu* menu, Command command, const QString& title, const QKeySequence& shortcut)
{
    auto* action = menu->addAction(title);
    action->setShortcut(shortcut);
    // The menus belong to the window, whatever widget has the focus in it.
    action->setShortcutContext(Qt::WindowShortcut);
    actions_[command] = action;
    return action;
}

void MenuCommands::sendToFocus(const char* method)
{
    // The first responder's own handling: the focused widget does it when it can.
    // A focused widget without the command lets it pass, as a responder chain would.
    QWidget* focus = QApplication::focusWidget();
    if (focus && window_.isAncestorOf(focus) &&
        focus->metaObject()->indexOfMethod(QByteArray(method).append("()").constData()) >= 0)
        QMetaObject::invokeMethod(focus, method);
}

void MenuCommands::addTextServices(QMenu& edit)
{
    // This desktop has no spelling, substitution or speech panels for an application to
    // open: those items are there, as people look for them, but never enabled.
    const auto unavailable = [](QMenu* menu, const QString& title, const QKeySequence& keys = {}) {
        QAction* action = menu->addAction(title);
        action->setShortcut(keys);
        action->setEnabled(false);
    };
    QMenu* spelling = edit.addMenu(tr("Spelling and Grammar"));
    unavailable(spelling, tr("Show Spelling and Grammar"), QKeySequence(Qt::CTRL | Qt::Key_Colon));
    unavailable(spelling, tr("Check Document Now"), QKeySequence(Qt::CTRL | Qt::Key_Semicolon));
    QMenu* substitutions = edit.addMenu(tr("Substitutions"));
    unavailable(substitutions, tr("Show Substitutions"));
    QMenu* transformations = edit.addMenu(tr("Transformations"));
    connect(add(transformations, Command::upperCase, tr("Make Upper Case"), {}), &QAction::triggered, this,
            [this] { sendToFocus("uppercaseWord"); });
    connect(add(transformations, Command::lowerCase, tr("Make Lower Case"), {}), &QAction::triggered, this,
            [this] { sendToFocus("lowercaseWord"); });
    connect(add(transformations, Command::capitalize, tr("Capitalize"), {}), &QAction::triggered, this,
            [this] { sendToFocus("capitalizeWord"); });
    QMenu* speech = edit.addMenu(tr("Speech"));
    unavailable(speech, tr("Start Speaking"));
    unavailable(speech, tr("Stop Speaking"));
    textServices_ = {spelling, substitutions, transformations, speech};
}

void MenuCommands::addFieldEdits(QMenu& edit)
{
    edit.addSeparator();
    const QString titles[] = {tr("Cut"), tr("Copy"), tr("Paste"), tr("Delete"), tr("Select All")};
    for (std::size_t i = 0; i < std::size(fieldItems); ++i) {
        const FieldItem item = fieldItems[i];
        QAction* action = add(&edit, item.command, titles[i], QKeySequence(item.keys));
        // Every binding of the desktop (Shift+Delete cuts as well as Ctrl+X).
        action->setShortcuts(item.keys);
        connect(action, &QAction::triggered, this, [this, item] {
            if (QWidget* field = focusedField())
                FieldEdits::perform(field, item.edit);
            refreshFieldEdits();
        });
    }
    const auto reread = [this] { refreshFieldEdits(); };
    connect(&edit, &QMenu::aboutToShow, this, reread);
    connect(qApp, &QApplication::focusChanged, this, &MenuCommands::followFocusedField);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, reread);
    followFocusedField();
}

QWidget* MenuCommands::focusedField() const
{
    QWidget* focus = QApplication::focusWidget();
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
            }
        }
    }
    refreshFieldEdits();
}

void MenuCommands::refreshFieldEdits(bool withPaste)
{
    QWidget* field = focusedField();
    for (const FieldItem& item : fieldItems) {
        if (item.edit == FieldEdits::Edit::paste && !withPaste)
            continue;
        actions_.at(item.command)->setEnabled(field && FieldEdits::allows(field, item.edit));
    }
}

QWidget* MenuCommands::focusedText() const
{
    QWidget* focus = QApplication::focusWidget();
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
    // A text field keeps its own history; the window's undo (moves, renames, the Trash)
    // answers everywhere else. Each is called directly: a key event sent to the focus
    // would come back to this command through its own shortcut wherever the focus does
    // not take the key.
    if (QWidget* text = focusedText()) {
        if (auto* note = qobject_cast<NoteTextView*>(text))
            undo ? note->undoStep() : note->redoStep();
        else if (auto* line = qobject_cast<QLineEdit*>(text))
            undo ? line->undo() : line->redo();
        else if (auto* edit = qobject_cast<QTextEdit*>(text))
            undo ? edit->undo() : edit->redo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(text))
            undo ? plain->undo() : plain->redo();
        return;
    }
    if (undo && model_.undo().canUndo())
        model_.undo().undo();
}

void MenuCommands::refreshUndo()
{
    QAction* undo = actions_.at(Command::undo);
    QAction* redo = actions_.at(Command::redo);
    if (focusedText()) {
        undo->setText(tr("Undo"));
        undo->setEnabled(true);
        redo->setEnabled(true);
        return;
    }
    const bool can = model_.undo().canUndo();
    undo->setText(can ? tr("Undo %1").arg(model_.undo().undoName()) : tr("Undo"));
    undo->setEnabled(can);
    redo->setEnabled(false);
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

void MenuCommands::refresh()
{
    using C = Command;
    const CommandStates states = model_.commandStates();
    const auto enable = [this](C command, bool on) { actions_.at(command)->setEnabled(on); };
    enable(C::newNote, states.create);
    enable(C::todaysNote, states.todaysNote);
    enable(C::newFolder, states.create);
    enable(C::print, states.noteOpen);
    enable(C::exportPdf, states.noteOpen);
    enable(C::searchAll, states.searchAll);
    findMenu_->setEnabled(states.noteOpen);
    for (QMenu* menu : textServices_)
        menu->setEnabled(states.noteOpen);
    for (C transformation : {C::upperCase, C::lowerCase, C::capitalize})
        enable(transformation, states.noteOpen);
    for (C find : {C::find, C::findAndReplace, C::findNext, C::findPrevious})
        enable(find, states.noteOpen);
    enable(C::bold, states.editText);
    enable(C::italic, states.editText);
    enable(C::asList, states.projectOpen);
    enable(C::asBoard, states.projectOpen);
    sortMenu_->setEnabled(states.projectOpen);
    enable(C::toggleMode, states.noteOpen);

    const NotesLayout layout = model_.library().layout();
    actions_.at(C::asList)->setChecked(layout == NotesLayout::list);
    actions_.at(C::asBoard)->setChecked(layout == NotesLayout::board);
    actions_.at(C::toggleMode)
        ->setText(model_.openNote().mode() == NoteMode::read ? tr("Edit Note") : tr("Read Note"));
}

}  // namespace pennwick

#include "moc_MenuCommands.cpp"
