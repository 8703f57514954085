/*
 * Joins the application's model to the widgets of the window. The constructor hooks undo and
 * commands into the model and builds the listing that the note list and the board share; attach
 * then adds what needs a window, the questions and the printer. Panes are made on demand by the
 * factories from panes(), and each connects itself to the model's signals with the widget as
 * receiver, so the connections end with the pane. State that must outlast a pane, such as the open
 * folders, stays here.
 */
#include "app/shell/WindowParts.h"

#include "app/views/browsing-views/NoteBoard.h"
#include "app/views/browsing-views/NoteList.h"
#include "app/views/detail-pane/PrintCommands.h"
#include "app/views/note-reader/NoteReader.h"
#include "app/views/note-view/NoteImages.h"
#include "app/views/organizer-views/FolderSidebar.h"
#include "app/views/organizer-views/OrganizeQuestions.h"
#include "app/models/organizer/MenuRules.h"
#include "app/models/project-folder/ProjectFolder.h"

#include <QMenu>
#include <QPointer>

namespace pennwick {

namespace {

// A time that cannot be converted becomes a default Instant, so callers get a value in either
// case.
Instant nowInstant() { return Instant::fromDateTime(QDateTime::currentDateTimeUtc()).value_or(Instant()); }

// Printing and PDF export ask their questions over the window.
class DialogPrinter final : public NotePrinter {
public:
    explicit DialogPrinter(QWidget* window) : window_(window) {}
    void print(NoteDocument&, const PrintedNote& note, Way way) override
    {
        if (way == Way::printer)
            PrintCommands::print(note, window_);
        else
            PrintCommands::exportPdf(note, window_);
    }

private:
    // The model shares ownership of the printer, which may therefore outlive the window; the
    // pointer then turns null instead of dangling.
    QPointer<QWidget> window_;
};

// The editor's pictures, decoded on a worker thread straight from the folder on disk; the
// sample project has no picture files.
PictureDecoder decoderFor(const std::shared_ptr<FolderPort>& port)
{
    // The decoder outlives calls and may run on another thread, so it holds the folder weakly and
    // does not keep a closed project alive. A port that is not a ProjectFolder gives an empty
    // pointer here, and each picture is then reported missing.
    std::weak_ptr<ProjectFolder> folder = std::dynamic_pointer_cast<ProjectFolder>(port);
    return [folder](const ImageFile& file, int pixels) -> DecodedPicture {
        // Locked for the whole call, so the folder cannot go away in the middle of decoding.
        const auto open = folder.lock();
        if (!open)
            return {{}, DecodedPicture::Failure::missing};
        const ImageThumbnail thumbnail = open->decodeThumbnail(file, pixels);
        switch (thumbnail.kind()) {
        case ImageThumbnail::Kind::image: return {thumbnail.picture(), std::nullopt};
        case ImageThumbnail::Kind::cloudOnly: return {{}, DecodedPicture::Failure::cloudOnly};
        case ImageThumbnail::Kind::unreadable: break;
        }
        return {{}, DecodedPicture::Failure::unreadable};
    };
}

std::unordered_set<NotePath> asSet(const std::vector<NotePath>& notes) { return {notes.begin(), notes.end()}; }

}  // namespace

// The shared listing is made before the choice and the board model, which take references to it.
// Both also get this object as their NoteActions, through which they ask for renaming, deleting
// and today's note.
WindowParts::WindowParts(AppModel& model, std::shared_ptr<NoteImages> images, QObject* parent)
    : QObject(parent), model_(model), images_(std::move(images)),
      organizer_(model.project(), model.library(), model.openNote(), model.writes(), model.preferences(),
                 model.search(), model.check())
{
    organizer_.setUndo(&undo_);
    model_.setOrganizerUndo(this);
    // Lets other parts of the model put an action on the same undo as the organizer's. The owner
    // is kept with it, so that its actions can be removed as a group.
    model_.setWindowUndo([this](QObject* owner, QString name, std::function<void()> undo) {
        undo_.add(owner, std::move(name), std::move(undo));
    });
    shown_ = std::make_unique<ShownNotes>(model_.library(), model_.search(), model_.preferences(), clock_, projectName());
    choice_ = std::make_unique<NoteListChoice>(*shown_, *this);
    board_ = std::make_unique<NoteBoardModel>(*shown_, *this);
    noteTasks_ = std::make_unique<NoteTasks>(model_);
    connect(&model_.project(), &Project::stateChanged, this, &WindowParts::followProject);
    bindCommands();
}

// Both hooks lead into this object, so they are taken back before its members are destroyed.
WindowParts::~WindowParts()
{
    model_.setOrganizerUndo(nullptr);
    model_.setWindowUndo(nullptr);
}

QString WindowParts::projectName() const { return model_.project().state().name().value_or(QString()); }

// The questions exist only after attach, which gives them the current name itself; before that
// only the listing needs it.
void WindowParts::followProject()
{
    shown_->setProjectName(projectName());
    if (questions_)
        questions_->setProjectName(projectName());
}

// May be called again for another window: the earlier questions are deleted and new ones made over
// the new window, and the printer is replaced.
void WindowParts::attach(QWidget* window)
{
    window_ = window;
    delete questions_;
    questions_ = new OrganizeQuestions(organizer_, model_.library(), window, nowInstant);
    // Ties the life of the questions to these parts, which delete them here on the next attach,
    // rather than to the window.
    questions_->setParent(this);
    questions_->setProjectName(projectName());
    model_.setPrinter(std::make_shared<DialogPrinter>(window));
}

// The factories capture this object and ignore the model passed to them, so they may be called
// only while these parts exist. Each call makes a new widget.
NotebookPanes WindowParts::panes()
{
    NotebookPanes panes;
    panes.sidebar = [this](AppModel&, QWidget* parent) { return makeSidebar(parent); };
    panes.noteList = [this](AppModel&, QWidget* parent) { return makeNoteList(parent); };
    panes.detail = [this](AppModel&, QWidget* parent) { return makeDetail(parent); };
    panes.board = [this](AppModel&, QWidget* parent) { return makeBoard(parent); };
    return panes;
}

QWidget* WindowParts::makeSidebar(QWidget* parent)
{
    auto* sidebar = new FolderSidebar(context(), model_.search(), parent);
    // The sidebar works on the set held here, so one made later finds the same folders expanded.
    sidebar->setOpenFolders(&openFolders_);
    sidebar->setProjectName(projectName());
    sidebar->setTextSize(model_.preferences().values().folders);
    connect(sidebar, &FolderSidebar::folderChosen, &model_, &AppModel::selectFolder);
    connect(&model_.project(), &Project::stateChanged, sidebar, [this, sidebar] { sidebar->setProjectName(projectName()); });
    connect(&model_.preferences(), &Preferences::folderTextSizeChanged, sidebar,
            [this, sidebar] { sidebar->setTextSize(model_.preferences().values().folders); });
    return sidebar;
}

QWidget* WindowParts::makeNoteList(QWidget* parent)
{
    auto* list = new NoteList(*shown_, *choice_, parent);
    connect(list, &NoteList::noteMenuRequested, this, &WindowParts::showNoteMenu);
    return list;
}

QWidget* WindowParts::makeBoard(QWidget* parent)
{
    auto* board = new NoteBoard(*board_, parent);
    connect(board, &NoteBoard::noteMenuRequested, this, &WindowParts::showNoteMenu);
    return board;
}

// Changes reach the pane in three ways. What the detail model reads through its functions needs
// only a refresh, a change of library state only renews the tint, and what was copied into the
// model, such as fonts and text size, needs a new model.
QWidget* WindowParts::makeDetail(QWidget* parent)
{
    auto* detail = new NoteDetail(detailModel(), parent);
    const auto refresh = [detail] { detail->refresh(); };
    Library& library = model_.library();
    connect(&library, &Library::selectionChanged, detail, refresh);
    connect(&library, &Library::overviewChanged, detail, refresh);
    connect(&library, &Library::trashChanged, detail, refresh);
    connect(&library, &Library::awaitingChanged, detail, refresh);
    connect(&library, &Library::wikiTargetsChanged, detail, refresh);
    // A new colour of the open note reaches the library as a change of its entry.
    connect(&library, &Library::stateChanged, detail, &NoteDetail::refreshTint);
    connect(&model_, &AppModel::pendingFindChanged, detail, refresh);
    const auto remake = [this, detail] { detail->setModel(detailModel()); };
    Preferences& preferences = model_.preferences();
    connect(&preferences, &Preferences::noteTextSizeChanged, detail, remake);
    connect(&preferences, &Preferences::editingFontChanged, detail, remake);
    connect(&preferences, &Preferences::readingFontChanged, detail, remake);
    // The picture decoder is bound to the project's port of the moment, so a change of project
    // needs a new detail model as well.
    connect(&model_.project(), &Project::stateChanged, detail, remake);
    return detail;
}

// The functions in the result ask the library and the model each time they are called, whereas the
// project's pictures, the text size and the editing font are values of this moment. Those go stale
// until detailModel is called again.
DetailModel WindowParts::detailModel()
{
    DetailModel detail;
    Library& library = model_.library();
    detail.openNote = &model_.openNote();
    detail.selectedNotes = [&library] { return library.selection().notes.size(); };
    detail.folderIsTrash = [&library] { return !library.selection().folder.isOutsideTrash(); };
    detail.colorOf = [&library](const NotePath& note) -> std::optional<NoteColor> {
        const auto entry = library.entry(note);
        if (!entry)
            return std::nullopt;
        return entry->color;
    };
    detail.wikiTargets = [&library] { return library.wikiTargets(); };
    detail.editorRequest = [this] { return model_.editorRequest(); };
    detail.editorRequestDone = [this](const EditorRequest& request) { model_.editorRequestDone(request); };
    // The result tells only whether a task was started. The texts for the stored images come later
    // through `stored`, which may be empty.
    detail.addImages = [this](std::vector<NewImage> images, const NotePath& note, NoteTextView::ImagesStored stored) {
        auto task = organizer_.addImages(std::move(images), note, [stored](const QStringList& texts) {
            if (stored)
                stored(std::vector<QString>(texts.begin(), texts.end()));
        });
        return task != nullptr;
    };
    detail.followLink = [this](const QUrl& url, const NotePath& note) { return model_.followLink(url, note.folder); };
    detail.rename = [this](const NotePath& note, const QString& name) {
        return organizer_.rename(ProjectItem::note(note), name);
    };
    detail.project = EditorProject{images_, decoderFor(model_.project().port())};
    detail.size = model_.preferences().values().note;
    detail.editingFont = model_.preferences().values().editingFont;
    detail.makeReader = [this](NoteDocument* document, QWidget* parent) { return makeReader(document, parent); };
    return detail;
}

// The reader's folder is fixed when it is made, from the note open at that time. Wiki targets are
// the one thing renewed afterwards, by the connection at the end; text size and face are set once.
QWidget* WindowParts::makeReader(NoteDocument* document, QWidget* parent)
{
    auto* reader = new NoteReader(document, &model_.project(), images_, parent);
    const OpenNote::State& state = model_.openNote().state();
    // The path is read only in the open state; otherwise there is none, and links are followed
    // from the root folder.
    const std::optional<NotePath> path =
        state.kind() == OpenNote::State::Kind::open ? std::optional<NotePath>(state.path()) : std::nullopt;
    if (path)
        reader->setFolder(path->folder);
    reader->setTargets(std::make_shared<const WikiTargets>(model_.library().wikiTargets()));
    reader->setTextSize(model_.preferences().values().note);
    reader->setFace(model_.preferences().values().readingFont);
    reader->setEditing(NoteEditings::forAccess(document->access()));
    const FolderPath folder = path ? path->folder : FolderPath::root();
    reader->setFollow([this, folder](const QUrl& url) { return model_.followLink(url, folder); });
    // The document may be gone by the time a task is clicked; the click then does nothing.
    QPointer<NoteDocument> guarded(document);
    reader->setToggleTask([this, guarded](std::int64_t number, std::int64_t tasks) {
        if (guarded)
            model_.toggleTask(number, tasks, *guarded);
    });
    connect(&model_.library(), &Library::wikiTargetsChanged, reader, [this, reader] {
        reader->setTargets(std::make_shared<const WikiTargets>(model_.library().wikiTargets()));
    });
    return reader;
}

// The notes become a set, so duplicates and the order of the selection have no effect on the menu.
void WindowParts::fillNoteMenu(QMenu& menu, const std::vector<NotePath>& notes)
{
    OrganizeMenus::fillNoteMenu(menu, context(), asSet(notes), projectName());
}

void WindowParts::showNoteMenu(const std::vector<NotePath>& notes, QPoint globalPosition)
{
    if (notes.empty())
        return;
    QMenu menu(window_);
    fillNoteMenu(menu, notes);
    // Runs until the menu is closed, which is why the menu can live on the stack.
    menu.exec(globalPosition);
}

void WindowParts::openTodaysNote(const QDateTime& now)
{
    // A date that cannot be converted opens nothing.
    if (const auto instant = Instant::fromDateTime(now))
        organizer_.openTodaysNote(*instant);
}

// Each rule pairs the action with the test of whether it is available. Both read the models when
// called, so nothing has to be bound again after a project change.
void WindowParts::bindCommands()
{
    using Rule = CommandRegistry::Rule;
    CommandRegistry& commands = model_.commands();
    commands.bind(CommandId::todaysNote, this,
                  Rule{[this] { openTodaysNote(QDateTime::currentDateTime()); },
                       [this] {
                           return model_.check().canCreateNote() &&
                                  model_.library().state().phase() == LibraryState::Phase::ready();
                       }});
    commands.bind(CommandId::newFolder, this,
                  Rule{[this] { organizer_.askNewFolder(); }, [this] { return model_.check().canCreateNote(); }});
    commands.bind(CommandId::emptyTrash, this,
                  Rule{[this] { organizer_.askEmptyTrash(); }, [this] {
                           // Besides what canEmptyTrash asks, the Trash itself must be the
                           // selected folder.
                           return model_.library().selection().folder == FolderSelection::trash() && canEmptyTrash();
                       }});
}

bool WindowParts::canEmptyTrash() const
{
    return MenuRules::canEmptyTrash(MenuConditions::read(model_.check(), model_.project()), model_.library().trash());
}

bool WindowParts::canOrganize() const { return model_.check().canOrganize(); }

void WindowParts::askToRename(const NotePath& note)
{
    // Only puts the question to the organizer; nothing is renamed here, and without permission to
    // organize nothing is asked.
    if (canOrganize())
        organizer_.setQuestion(OrganizeQuestion::rename(ProjectItem::note(note)));
}

void WindowParts::deleteNotes(const std::vector<NotePath>& notes) { organizer_.deleteNotes(asSet(notes)); }

// Removes just the actions owned by the organizer; those added under other owners through the
// window undo hook stay.
void WindowParts::removeUndoActions() { undo_.removeAll(&organizer_); }

}  // namespace pennwick

#include "moc_WindowParts.cpp"
