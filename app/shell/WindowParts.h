#pragma once

#include "app/models/application/AppModel.h"
#include "app/models/browsing/MidnightClock.h"
#include "app/models/browsing/NoteActions.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/views/detail-pane/NoteDetail.h"
#include "app/views/organizer-views/OrganizeMenus.h"
#include "app/models/organizer/Organizer.h"
#include "app/models/organizer/WindowUndo.h"
#include "app/shell/NoteTasks.h"
#include "app/shell/NotebookPanes.h"

#include <QObject>
#include <QPoint>

#include <memory>
#include <unordered_set>
#include <vector>

class QMenu;

namespace pennwick {

class NoteImages;
class OrganizeQuestions;

// What the window adds to its model: the organizer and the window's undo, the note
// listing the list and the board share, the open note following the selection, and the
// panes made over them. It lives as long as the model; every window made over it shows
// the same parts.
class WindowParts final : public QObject, public NoteActions, public OrganizerUndo {
    Q_OBJECT
public:
    WindowParts(AppModel& model, std::shared_ptr<NoteImages> images, QObject* parent = nullptr);
    ~WindowParts() override;

    Organizer& organizer() { return organizer_; }
    WindowUndo& undo() { return undo_; }
    ShownNotes& shown() { return *shown_; }
    NoteListChoice& choice() { return *choice_; }
    NoteBoardModel& board() { return *board_; }
    NoteTasks& noteTasks() { return *noteTasks_; }
    OrganizeContext context() { return {organizer_, model_.library(), model_.project(), model_.check()}; }

    // The sidebar, the note list, the detail pane and the board over these parts.
    NotebookPanes panes();
    // The organizer's questions appear over `window`, and printing asks there.
    void attach(QWidget* window);
    OrganizeQuestions* questions() const { return questions_; }

    // The organizing and Trash items for these notes, as the note menus and the File menu show them.
    void fillNoteMenu(QMenu& menu, const std::vector<NotePath>& notes);
    // What the detail pane reads and asks, as the models are now.
    DetailModel detailModel();
    QString projectName() const;

    // Whether emptying the Trash may start: something in it, and writing possible.
    bool canEmptyTrash() const;
    // NoteActions.
    void openTodaysNote(const QDateTime& now) override;
    bool canOrganize() const override;
    void askToRename(const NotePath& note) override;
    void deleteNotes(const std::vector<NotePath>& notes) override;
    // OrganizerUndo.
    void removeUndoActions() override;

private:
    QWidget* makeSidebar(QWidget* parent);
    QWidget* makeNoteList(QWidget* parent);
    QWidget* makeBoard(QWidget* parent);
    QWidget* makeDetail(QWidget* parent);
    QWidget* makeReader(NoteDocument* document, QWidget* parent);
    void showNoteMenu(const std::vector<NotePath>& notes, QPoint globalPosition);
    void followProject();
    void bindCommands();

    AppModel& model_;
    std::shared_ptr<NoteImages> images_;
    Organizer organizer_;
    WindowUndo undo_;
    MidnightClock clock_;
    std::unique_ptr<ShownNotes> shown_;
    std::unique_ptr<NoteListChoice> choice_;
    std::unique_ptr<NoteBoardModel> board_;
    std::unique_ptr<NoteTasks> noteTasks_;
    OrganizeQuestions* questions_ = nullptr;
    QWidget* window_ = nullptr;
    // The expanded folders of the sidebar, kept across the sidebars made over these parts.
    std::unordered_set<FolderPath> openFolders_;
};

}  // namespace pennwick
