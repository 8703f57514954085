#pragma once

#include "core/project-model/Paths.h"
#include "core/project-model/TodaysNote.h"

#include <QListView>
#include <QMimeData>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class QLabel;

namespace pennwick {

class NoteListChoice;
class NoteListMessageView;
class NoteListRows;
class NoteRowDelegate;
class ShownNotes;

// The middle column of the list layout: the listed notes, one row each, today's row
// above them, or a message in their place. Its selection follows the library's and
// tells the library of the user's choices; it never writes to the folder itself.
class NoteList final : public QListView {
    Q_OBJECT

public:
    NoteList(ShownNotes& shown, NoteListChoice& choice, QWidget* parent = nullptr);
    ~NoteList() override;

    NoteListRows& rows() const { return *rows_; }
    NoteRowDelegate& delegate() const { return *delegate_; }
    // The message shown over the list; none while there are rows.
    NoteListMessageView* message() const { return message_; }
    // The line under the rows naming the files of the folder that are not shown; none
    // while every file is.
    QLabel* leftOutNotice() const { return leftOut_; }

    QSize sizeHint() const override;

    // The focus on the first note's row, which is chosen; false when no note is listed.
    bool chooseFirstNote();

    // What a drag of the selected notes carries now; none when no note is selected.
    std::unique_ptr<QMimeData> dragData() const;

signals:
    // A context menu on these notes, at a point on the screen; the shell shows the
    // note menu for them.
    void noteMenuRequested(const std::vector<pennwick::NotePath>& notes, QPoint globalPosition);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void doItemsLayout() override;

private:
    void followLibrary();
    void tellLibrary();
    void remeasure();
    void showMessage();
    void showLeftOut();
    void placeLeftOut();
    void followRemoval();
    void holdSight();
    void keepSight();
    // Scrolls to the row, laid out first if it came after the rows the view has placed.
    void reveal(int row);
    bool fillsViewport() const;

    ShownNotes& shown_;
    NoteListChoice& choice_;
    NoteListRows* rows_;
    NoteRowDelegate* delegate_;
    NoteListMessageView* message_ = nullptr;
    QLabel* leftOut_ = nullptr;
    // Set while the list takes the library's selection, so that it is not sent back.
    bool following_ = false;
    // The row of the note chosen last (of the first one the Delete key sent away), so that
    // when it leaves the list the row taking its place becomes the current one.
    std::optional<int> chosenRow_;
    // While rows come in among the others: the row at the top of the scrolled list and
    // how far from the top it stood, or the one chosen row in sight at the list's top.
    struct Sight {
        ListRow row;
        int top = 0;
        bool scrolled = false;
    };
    std::optional<Sight> sight_;
    // Rows that came in among the others are laid out at most once a frame, and less often
    // the longer a layout of them all takes: each layout goes over every row, and a project
    // opening brings rows many times a frame. Meanwhile the view shows the rows it placed
    // last, which are all of the same height, so every row it shows is where it belongs.
    QTimer* layoutTurn_;
    qint64 layoutNs_ = 0;
    int laidOut_ = 0;
};

}  // namespace pennwick
