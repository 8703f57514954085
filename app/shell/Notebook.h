#pragma once

#include "app/models/commands/CommandId.h"
#include "app/shell/NotebookPanes.h"
#include "kit/ui/Notices.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QActionGroup;
class QLineEdit;
class QSplitter;
class QToolBar;
class QToolButton;

namespace pennwick {

class AppModel;
class InlineNotice;
class KeyboardPaths;
class ToolbarKeys;

// The open project: the toolbar above the folder sidebar beside the note list and the
// open note, or beside the board.
class Notebook final : public QWidget {
    Q_OBJECT
public:
    Notebook(AppModel& model, const NotebookPanes& panes, QWidget* parent = nullptr);
    // The keyboard's paths go first: they watch the toolbar and the focus, which change
    // while the children go.
    ~Notebook() override;

    QToolBar* toolbar() const { return toolbar_; }
    QLineEdit* searchField() const { return search_; }
    QAction* listToggle() const { return list_; }
    QAction* boardToggle() const { return board_; }
    QAction* editToggle() const { return edit_; }
    QAction* readToggle() const { return read_; }
    QAction* todaysNote() const { return today_; }
    QAction* newNote() const { return newNote_; }
    QAction* emptyTrash() const { return emptyTrash_; }
    // The sidebar, the note list, the open note and the board, side by side.
    QSplitter* panes() const { return splitter_; }
    QWidget* sidebarPane() const { return sidebar_; }
    QWidget* noteListPane() const { return noteList_; }
    QWidget* detailPane() const { return detail_; }
    // Made when first asked for, shown, or after the window's first paint.
    QWidget* boardPane();
    // The notice of the files the project's reading left out, while it is shown.
    InlineNotice* leftOutNotice() const;
    // The notice that some folders' changes show up late, while it is shown.
    InlineNotice* pollingNotice() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardPaths* keyboardPaths_ = nullptr;

    // A button of the toolbar that runs `command`; one of `toggles` when given.
    QAction* addButton(const QString& title, const QString& symbol, const QString& help, CommandId command,
                       QActionGroup* toggles = nullptr);
    void showLayout();
    QWidget* makeBoard();
    void followSearch();
    void showLeftOut();
    void showPolling();
    // A notice card below the toolbar, with its button that dismisses it.
    InlineNotice* addNotice(NoticeKind kind, const QString& text);

    AppModel& model_;
    QToolBar* toolbar_;
    QSplitter* splitter_;
    QWidget* sidebar_;
    QWidget* noteList_;
    QWidget* detail_;
    // Until the board is made, a bare stand-in holds its place in the splitter.
    QWidget* boardPane_;
    NotebookPanes::Make makeBoard_;
    bool boardMade_ = false;
    QLineEdit* search_;
    QAction* list_;
    QAction* board_;
    QAction* edit_;
    QAction* read_;
    QAction* modeSeparator_;
    QAction* today_;
    QAction* newNote_;
    QAction* emptyTrash_;
    ToolbarKeys* toolbarKeys_ = nullptr;
    QPointer<InlineNotice> leftOut_;
    QPointer<InlineNotice> polling_;
    bool pollingTold_ = false;
};

}  // namespace pennwick
