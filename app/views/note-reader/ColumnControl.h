#pragma once

#include "app/views/note-reader/ColumnLinks.h"
#include "app/views/note-reader/ReaderColumn.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <cstddef>
#include <optional>
#include <utility>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QTextCharFormat;

namespace pennwick {

// What a reader does in a reading column with the keys and the pointer, as in a text browser:
// the caret (the selection's moving end) that arrows, words, lines, pages and the ends move,
// with the shift key stretching the selection, and that blinks while the column has the focus;
// Tab through the links and Enter on one; clicks, double and triple clicks, dragging past
// the edges; the pointer's shape; the context menu. The column's handlers hand their events
// here.
class ColumnControl final : public QObject {
    Q_OBJECT
public:
    explicit ColumnControl(ReaderColumn& column);

    // A new column: nothing is dragged, no link has the focus, no line's place is kept.
    void reset();

    // The caret's position in part `index`, as a part's paint context takes it: none (-1)
    // when the caret is in another part, blinks off or the column has not the focus.
    int caretIn(std::size_t index) const;
    // Marks a selection's format as the focus of a link, when the selection is one.
    void markFocusedLink(QTextCharFormat& format) const;
    std::optional<ColumnLinks::Link> focusedLink() const;

    // Each takes the event as a text browser would, and says whether it did.
    bool keyPress(QKeyEvent* event);
    bool mousePress(QMouseEvent* event);
    bool mouseDoubleClick(QMouseEvent* event);
    bool mouseMove(QMouseEvent* event);
    void mouseRelease(QMouseEvent* event);
    void focusChanged(QFocusEvent* event);
    void contextMenu(QContextMenuEvent* event);
    // Gives the focus to the next (or previous) link from the caret; false past the last one.
    bool focusLink(bool next);
    // The pointer's shape over `point` in the viewport, where no task box is.
    Qt::CursorShape pointerAt(QPointF point) const;

signals:
    void linkActivated(const QUrl& url);

private:
    enum class Unit { character, word, paragraph };

    // Puts the caret at `place`, the selection stretched from its anchor or not, and shows it.
    void moveTo(ReaderColumn::Place place, bool stretch);
    void moveLine(bool down, bool stretch);
    void movePage(bool down, bool stretch);
    void selectTo(QPointF point);
    void scrollWhileDragging();
    void openMenu(QPointF point, const QString& link);
    void blinkAgain();
    void showCaret();

    ReaderColumn& column_;
    // The x that moving by lines keeps, while the caret stays where the last such move put it.
    std::optional<std::pair<ReaderColumn::Place, double>> lineX_;
    double lineX() const;
    std::optional<ColumnLinks::Link> focusedLink_;
    bool caretShown_ = false;
    QTimer blink_;
    // Dragging: from the press or double or triple click, by characters, words or paragraphs.
    bool dragging_ = false;
    Unit unit_ = Unit::character;
    ReaderColumn::Span pressed_;
    QString pressedLink_;
    QPointF dragAt_;
    // A press inside the selection, which a move drags out as text elsewhere and a release
    // turns into a caret where it was.
    std::optional<std::pair<QPointF, ReaderColumn::Place>> pressedInSelection_;
    QTimer dragScroll_;
    // A press soon after a double click, near it, is a triple click.
    QTimer tripleClick_;
    QPointF doubleClickAt_;
};

}  // namespace pennwick
