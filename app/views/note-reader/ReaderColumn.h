#pragma once

#include "app/views/note-reader/ColumnKeysAhead.h"
#include "app/views/note-reader/PictureLook.h"
#include "app/views/note-reader/ReaderComposer.h"
#include "app/views/note-reader/ReaderMarks.h"
#include "core/markdown/TableScrolls.h"

#include <QAbstractScrollArea>
#include <QRectF>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace pennwick {

class ColumnControl;

// A reading column of several documents, one under the other, each the composition of a
// run of the note's pieces, composed and laid out away from the window's thread at the
// column's width and handed to it: the column draws them with their own layouts and never
// lays them out itself, and each part's marks around it. The parts may come in any order;
// the column shows them from the first on, as far as they come without a gap, since a
// part's place depends on the heights of those above it. Its text reads as one: a
// selection, the keyboard's caret and a task box's number run across the parts.
class ReaderColumn final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReaderColumn(QWidget* parent = nullptr);
    ~ReaderColumn() override;

    // A new column of `count` parts, none of them there yet. The parts shown stay until the
    // new ones can show the same place of the text, then go. Returns what the parts of this
    // column are to be added with.
    std::uint64_t start(std::size_t count);
    // Part `index` of the column `started` returned, its document owned by this thread and
    // laid out in full. A part that is not wanted (of a column started before the last, at
    // an index past the count or where a part is already) is let go of.
    void addPart(std::uint64_t started, std::size_t index, ComposedReading part);

    // The parts shown: those of the column started last once they replaced the ones before.
    std::size_t partCount() const { return parts_.size(); }
    // The parts placed down the column: the first ones, up to the first missing.
    std::size_t placedParts() const { return tops_.empty() ? 0 : tops_.size() - 1; }
    bool isWhole() const { return !coming_ && placedParts() == parts_.size(); }
    // The task boxes of the placed parts, and the units of the note they read: none when
    // they are the whole note.
    std::int64_t placedTasks() const;
    std::optional<qsizetype> placedReach() const;
    // Where placed part `index` starts down the column, or where the placed parts end for
    // `placedParts()`.
    double partTop(std::size_t index) const { return tops_.at(index); }
    const ComposedReading& part(std::size_t index) const { return parts_.at(index); }

    // The width the parts of a column of `parts` are to be laid out at: a note in several
    // parts is long, and its scroll bar shows from the start, so that the bar coming never
    // lays it out again; a note in one part has the whole width until it is known to be
    // taller than the column. Without a count, the parts coming or shown.
    double documentWidth(std::size_t parts) const;
    double documentWidth() const;

    // How the parts' marks are drawn: in the style the parts were composed in, their task
    // boxes enabled or not.
    void setReaderStyle(const ReaderStyle& style);
    const ReaderStyle& readerStyle() const { return style_; }
    void setTasksEnabled(bool enabled);
    // How the parts' pictures look, by their pieces' ids; all pending when not told.
    void setPictureLooks(std::function<PictureBlock::Look(const ReadingPiece::ID&)> looks);
    // Where part `index`'s marks go and how they are drawn, down the column.
    ReaderMarks partMarks(std::size_t index) const;
    bool tasksEnabled() const { return tasksEnabled_; }

    // A place in the column's text: a position in one part's document.
    struct Place {
        std::size_t part = 0;
        int position = 0;
        friend auto operator<=>(const Place&, const Place&) = default;
    };
    // The place of the placed parts' text nearest to `point` in the viewport; none before
    // the first part is placed.
    std::optional<Place> placeAt(QPointF point) const;
    // Selects the text from `anchor` to `cursor`, in either order, across parts; a new
    // column selects nothing.
    void select(Place anchor, Place cursor);
    void selectAll();
    bool hasSelection() const { return anchor_ != cursor_; }
    // Where the selection began, and its moving end: the keyboard's caret.
    Place anchor() const { return anchor_; }
    Place caret() const { return cursor_; }
    // The selected text of the placed parts: each part's share, with a paragraph break
    // between two parts, as the same text of one document reads.
    QString selectedText() const;
    // Puts the selected text on the clipboard, plain and rich.
    void copy() const;

    // A stretch of the column's text within one part, from one place to another.
    struct Span {
        Place from;
        Place to;
        friend auto operator<=>(const Span&, const Span&) = default;
    };
    // The selection, its start first.
    Span selection() const;
    // Scrolls the least that shows `area`, given down the whole column, in the viewport:
    // the column down, and a wide table it lies in to its side.
    void reveal(QRectF area);

    // The column never scrolls sideways: a table wider than it does, on its own, and so
    // every point down the whole column shows moved by the offset of the table it is in.
    const TableScrolls& tables() const { return tables_; }
    QPointF toViewport(QPointF inColumn) const;
    // A rectangle moves with the table its middle lies in.
    QRectF toViewport(QRectF inColumn) const;
    QPointF fromViewport(QPointF point) const;
    // Scrolls `table` by `delta` to its side; true when it moved.
    bool scrollTable(std::int64_t table, double delta);
    // How far `point` in the viewport lies beside the part in view of the wide table whose
    // rows it is level with: below 0 to its left, above 0 to its right, else 0.
    double besideTable(QPointF point) const;
    // Scrolls the wide table level with `point` in the viewport by `delta`.
    bool scrollTableAt(QPointF point, double delta);
    // Where the bar of a wide table's band shows, in the viewport.
    QRectF barRect(const TableScrolls::Band& band) const;

    // Changes placed part `index`'s document here by `edit`, which lays it out again: the
    // parts below move by the change of its height, the selection and the matches in it
    // keep to their text, and the text at the viewport's top stays where it is.
    void changePart(std::size_t index, const std::function<void(QTextDocument&)>& edit);

signals:
    // More parts are placed, or a new column's replaced the old.
    void partsPlaced();
    // What is selected changed.
    void selectionChanged();
    // The column's width changed: parts laid out at another width are to come anew.
    void documentWidthChanged(double width);
    // An enabled task box was clicked: its number among the whole note's.
    void taskClicked(std::int64_t number);
    // A link was clicked: pressed and let go of on it, without selecting.
    void linkClicked(const QUrl& url);
    // A new column started: none of its parts is there yet.
    void columnStarted();
    // Where the placed parts stand changed: a part found its place, or one changed height.
    void placesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Places the parts that follow the placed ones without a gap, and sets the scroll range.
    void place();
    void letGo();
    // The coming parts take the place of those shown, the same text kept at the top.
    void takeComing();
    // The scroll bar as a column of `parts` has it.
    void showBarFor(std::size_t parts);
    // A note of one part taller than the column is laid out at the width its bar leaves.
    void fitOnePart();
    // Down the column, where the line of `place` of a placed part starts.
    double lineTop(Place place) const;
    // The placed part at `point` in the viewport, and the point in that part's document.
    std::optional<std::pair<std::size_t, QPointF>> partAt(QPointF point) const;
    // The number among the whole note's of the task box at `point` in the viewport, of a
    // placed part whose own boxes count from its first.
    std::optional<std::int64_t> taskAt(QPointF point) const;
    // The bands of placed part `index`'s wide tables, down its own document.
    std::vector<TableScrolls::Band> bandsOf(std::size_t index) const;
    // Lays the tables of the placed parts from `from` on below those laid already, or all
    // of them anew from 0, from the bands each part has.
    void layTables(std::size_t from);
    // A press on a wide table's bar takes hold of its thumb; true when it was on one.
    bool pressBar(QPointF point);
    void paintBars(QPainter& painter, QRectF shown) const;
    // The selected positions of part `index`: [first, second), empty when none of it is.
    std::pair<int, int> selectedIn(std::size_t index) const;

    std::vector<ComposedReading> parts_;
    std::vector<double> tops_;
    // The parts of the column started last, while those before still show.
    std::optional<std::vector<ComposedReading>> coming_;
    // The place at the top of the viewport before a new column came, and how far above
    // the viewport's top its line started, kept until its part is placed unless the reader
    // scrolls first.
    std::optional<std::pair<Place, double>> keptTop_;
    double toldWidth_ = -1;
    ReaderStyle style_;
    bool tasksEnabled_ = false;
    Place anchor_;
    Place cursor_;
    ColumnControl* control_ = nullptr;
    std::uint64_t started_ = 0;
    std::function<PictureBlock::Look(const ReadingPiece::ID&)> pictureLooks_;
    TableScrolls tables_;
    // Each placed part's wide tables' bands, down its own document.
    std::vector<std::vector<TableScrolls::Band>> partBands_;
    // The bar being dragged, and where along its thumb it was taken hold of.
    std::optional<std::pair<TableScrolls::Band, double>> barHeld_;
    ColumnKeysAhead keysAhead_{*this};
};

}  // namespace pennwick
