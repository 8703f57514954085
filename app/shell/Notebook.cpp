#include "app/shell/Notebook.h"

#include "app/models/application/AppModel.h"
#include "app/models/browsing/ListMessages.h"
#include "app/models/project-models/Project.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/commands/CommandRegistry.h"
#include "app/models/commands/CommandTable.h"
#include "app/views/browsing-views/NoteSortMenu.h"
#include "app/shell/KeyboardPaths.h"
#include "app/shell/ShellTexts.h"
#include "app/shell/SymbolIcon.h"
#include "app/shell/ToolbarKeys.h"
#include "kit/ui/AccessibleRoles.h"
#include "kit/ui/FirstPaint.h"
#include "kit/ui/FocusFrame.h"
#include "kit/ui/InlineNotice.h"
#include "kit/ui/PlainText.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

namespace pennwick {

namespace {

QWidget* make(const NotebookPanes::Make& maker, AppModel& model, QWidget* parent, const QString& placeholder)
{
    if (maker)
        if (QWidget* pane = maker(model, parent))
            return pane;
    return placeholderPane(placeholder, parent);
}

QWidget* spacer(QWidget* parent, int width)
{
    auto* space = new QWidget(parent);
    if (width > 0)
        space->setFixedWidth(width);
    else
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return space;
}
}  // namespace

QWidget* placeholderPane(const QString& text, QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    auto* label = plainLabel(text, pane);
    label->setAlignment(Qt::AlignCenter);
    label->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(label);
    return pane;
}

namespace {

// A button's help with the keys the commands' table gives its commands, as "help (Ctrl+1, Ctrl+2)".
QString withKeys(const QString& help, std::initializer_list<CommandId> commands)
{
    QStringList keys;
    for (const CommandId command : commands)
        if (const QString shown = CommandTable::shownKeys(command); !shown.isEmpty())
            keys << shown;
    return keys.isEmpty() ? help : QStringLiteral("%1 (%2)").arg(help, keys.join(QStringLiteral(", ")));
}

}  // namespace

Notebook::Notebook(AppModel& model, const NotebookPanes& panes, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolbar_ = new QToolBar(this);
    toolbar_->setMovable(false);
    toolbar_->setFloatable(false);
    toolbar_->setIconSize(QSize(18, 18));
    toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto* layouts = new QActionGroup(this);
    // A pressed toggle stays pressed: each pair acts as a two-part control.
    const QString layoutHelp =
        withKeys(tr("See the notes as a list or a board"), {CommandId::asList, CommandId::asBoard});
    list_ = addButton(tr("List"), QStringLiteral("list.bullet"), layoutHelp, CommandId::asList, layouts);
    board_ = addButton(tr("Board"), QStringLiteral("square.grid.2x2"), layoutHelp, CommandId::asBoard, layouts);
    auto* sortMenu = new NoteSortMenu(model_.preferences(), toolbar_);
    toolbar_->addWidget(sortMenu);
    toolbar_->addWidget(spacer(toolbar_, 12));
    today_ = addButton(tr("Today’s Note"), QStringLiteral("calendar"),
                       withKeys(tr("Open today’s note"), {CommandId::todaysNote}), CommandId::todaysNote);
    newNote_ = addButton(tr("New Note"), QStringLiteral("square.and.pencil"),
                         withKeys(tr("Start a new note"), {CommandId::newNote}), CommandId::newNote);
    toolbar_->addWidget(spacer(toolbar_, 12));
    emptyTrash_ = addButton(tr("Empty Trash…"), QStringLiteral("trash"), tr("Delete everything in the Trash for good"),
                            CommandId::emptyTrash);
    toolbar_->addWidget(spacer(toolbar_, 0));

    auto* modes = new QActionGroup(this);
    const QString modeHelp = withKeys(tr("Write in the note, or read it formatted"), {CommandId::toggleMode});
    edit_ = addButton(tr("Edit"), QStringLiteral("character.cursor.ibeam"), modeHelp, CommandId::editMode, modes);
    read_ = addButton(tr("Read"), QStringLiteral("book"), modeHelp, CommandId::readMode, modes);
    modeSeparator_ = toolbar_->addSeparator();

    search_ = new QLineEdit(toolbar_);
    search_->setPlaceholderText(ShellTexts::searchPrompt());
    search_->setAccessibleName(ShellTexts::searchTitle());
    search_->setClearButtonEnabled(true);
    setClearButtonName(search_, ShellTexts::clearSearch());
    search_->setFixedWidth(240);
    search_->installEventFilter(this);
    toolbar_->addWidget(search_);
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.setSearchText(text); });
    connect(&model_.search(), &Search::textChanged, this, &Notebook::followSearch);
    followSearch();
    connect(&model_.search(), &Search::focusedChanged, this, [this] {
        // The model can give the field the focus, never take it away.
        if (model_.search().isFocused() && !search_->hasFocus())
            search_->setFocus(Qt::ShortcutFocusReason);
    });
    layout->addWidget(toolbar_);
    toolbar_->setAccessibleName(tr("Toolbar"));
    // Each pair is a choice of one, as radio buttons are.
    for (QAction* toggle : {list_, board_, edit_, read_})
        setAccessibleRole(toolbar_->widgetForAction(toggle), AccessibleRole::choiceOfOne);
    std::vector<QWidget*> buttons;
    for (QAction* action : {list_, board_})
        buttons.push_back(toolbar_->widgetForAction(action));
    buttons.push_back(sortMenu);
    for (QAction* action : {today_, newNote_, emptyTrash_, edit_, read_})
        buttons.push_back(toolbar_->widgetForAction(action));
    // The style's own focus on a flat button is a faint frame.
    for (QWidget* button : buttons)
        new FocusFrame(button);
    toolbarKeys_ = new ToolbarKeys(std::move(buttons), toolbar_);
    for (QAction* action : {list_, board_, today_, newNote_, emptyTrash_, edit_, read_})
        connect(action, &QAction::enabledChanged, toolbarKeys_, &ToolbarKeys::refresh);

    // The panes are made outside the splitter and handed to it once whole: a splitter
    // takes each new child for a pane at once and measures all its panes again for it.
    sidebar_ = make(panes.sidebar, model_, this, tr("Folders"));
    noteList_ = make(panes.noteList, model_, this, tr("Notes"));
    detail_ = make(panes.detail, model_, this, tr("No Note Selected"));
    // The board is rarely what a window first shows: it is made once asked for.
    boardPane_ = new QWidget(this);
    makeBoard_ = panes.board;
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->setAccessibleName(tr("Notebook"));
    sidebar_->setMinimumWidth(180);
    noteList_->setMinimumWidth(240);
    detail_->setMinimumWidth(300);
    boardPane_->setMinimumWidth(400);
    for (QWidget* pane : {sidebar_, noteList_, detail_, boardPane_})
        splitter_->addWidget(pane);
    // The first pane's handle is never shown, but Qt keeps it in the tree all the same.
    for (int i = 0; i < splitter_->count(); ++i)
        setAccessibleRole(splitter_->handle(i), AccessibleRole::separator);
    // A list shows its focus only on its current row, and has none before the first
    // click; the whole pane shows it.
    for (QWidget* pane : {sidebar_, noteList_})
        if (pane->focusPolicy() != Qt::NoFocus)
            new FocusFrame(pane, 0);
    // A wider window widens the open note or the board; the sidebar and the list keep
    // the widths the user gave them.
    splitter_->setStretchFactor(2, 1);
    splitter_->setStretchFactor(3, 1);
    splitter_->setSizes({220, 300, 504, 804});
    layout->addWidget(splitter_, 1);

    connect(&model_.library(), &Library::layoutChanged, this, &Notebook::showLayout);
    connect(&model_.library(), &Library::leftOutFoundChanged, this, &Notebook::showLeftOut);
    connect(&model_.project(), &Project::pollingChanged, this, &Notebook::showPolling);
    showLeftOut();
    showPolling();
    showLayout();
    keyboardPaths_ = new KeyboardPaths(model_, *this);
    if (boardMade_)
        keyboardPaths_->followBoard(boardPane_);
}

void Notebook::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Made while the user looks at the first picture, so that switching to the board
    // later finds it ready; in a turn of its own, after what else waited for that picture.
    if (!boardMade_)
        FirstPaint::after(window(), [notebook = QPointer<Notebook>(this)] {
            if (Notebook* made = notebook)
                QMetaObject::invokeMethod(made, [made] { made->boardPane(); }, Qt::QueuedConnection);
        });
}

QWidget* Notebook::makeBoard()
{
    if (boardMade_)
        return boardPane_;
    boardMade_ = true;
    // Made outside the splitter, which takes only a widget not yet its own in the
    // stand-in's place, with its geometry and visibility.
    QWidget* board = make(std::exchange(makeBoard_, nullptr), model_, this, tr("Board"));
    board->setMinimumWidth(400);
    delete splitter_->replaceWidget(splitter_->indexOf(boardPane_), board);
    boardPane_ = board;
    // The stretch is kept in the widget's size policy, which the stand-in took along.
    splitter_->setStretchFactor(3, 1);
    if (keyboardPaths_)
        keyboardPaths_->followBoard(board);
    return board;
}

Notebook::~Notebook() { delete keyboardPaths_; }

QAction* Notebook::addButton(const QString& title, const QString& symbol, const QString& help, CommandId command,
                             QActionGroup* toggles)
{
    // Made whole before it goes on the toolbar: every change of an action already there
    // has the toolbar measure its button and lay out its row again.
    auto* action = new QAction(symbolIcon(symbol, palette()), title, toolbar_);
    action->setToolTip(help);
    action->setStatusTip(help);
    if (toggles) {
        action->setCheckable(true);
        toggles->addAction(action);
    }
    model_.commands().mirror(command, action);
    toolbar_->addAction(action);
    return action;
}

QWidget* Notebook::boardPane() { return makeBoard(); }

void Notebook::followSearch()
{
    if (search_->text() != model_.search().text())
        search_->setText(model_.search().text());
}

bool Notebook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        model_.search().setFocused(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

InlineNotice* Notebook::leftOutNotice() const { return leftOut_; }

InlineNotice* Notebook::pollingNotice() const { return polling_; }

// A file left out for its twin in another Unicode form is told here, where the user sees
// it whichever folder is chosen, once per reading of the project; dismissed, it stays away
// until another file is left out.
void Notebook::showLeftOut()
{
    const QString text = ListMessages::leftOutFilesNotice(model_.library().leftOutFound());
    if (text.isEmpty()) {
        if (leftOut_)
            delete leftOut_->parentWidget();
        return;
    }
    if (leftOut_) {
        leftOut_->label()->setText(text);
        leftOut_->setAccessibleName(text);
    } else {
        leftOut_ = addNotice(NoticeKind::warning, text);
    }
}

// Told once per project: the folders keep being looked at, and nothing the user does
// changes that.
void Notebook::showPolling()
{
    if (!model_.project().polling() || std::exchange(pollingTold_, true))
        return;
    polling_ = addNotice(NoticeKind::info, ShellTexts::pollingNotice());
}

InlineNotice* Notebook::addNotice(NoticeKind kind, const QString& text)
{
    // The notice is a card of its own, set off from the window's edges and the toolbar.
    auto* place = new QWidget(this);
    auto* around = new QVBoxLayout(place);
    around->setContentsMargins(8, 8, 8, 8);
    auto* dismiss = new QToolButton;
    dismiss->setText(tr("Dismiss"));
    dismiss->setAutoRaise(true);
    auto* notice = new InlineNotice(kind, text, dismiss, place);
    around->addWidget(notice);
    connect(dismiss, &QToolButton::clicked, place, &QObject::deleteLater);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, place);
    notice->setAccessibleName(text);
    return notice;
}

void Notebook::showLayout()
{
    const bool board = model_.library().layout() == NotesLayout::board;
    if (board)
        makeBoard();
    noteList_->setVisible(!board);
    detail_->setVisible(!board);
    boardPane_->setVisible(board);
    // The Edit and Read pair belongs to the open note, which the board does not show.
    edit_->setVisible(!board);
    read_->setVisible(!board);
    modeSeparator_->setVisible(!board);
    toolbarKeys_->refresh();
}

}  // namespace pennwick

#include "moc_Notebook.cpp"
