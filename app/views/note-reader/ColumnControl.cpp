#include "app/views/note-reader/ColumnControl.h"

#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ColumnCopy.h"
#include "app/views/note-reader/ColumnMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pennwick {

using Place = ReaderColumn::Place;
using Step = ColumnCaret::Step;

ColumnControl::ColumnControl(ReaderColumn& column) : QObject(&column), column_(column)
{
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        showCaret();
    });
    dragScroll_.setSingleShot(true);
    connect(&dragScroll_, &QTimer::timeout, this, [this] { scrollWhileDragging(); });
    tripleClick_.setSingleShot(true);
}

void ColumnControl::reset()
{
    lineX_.reset();
    focusedLink_.reset();
    pressedInSelection_.reset();
    dragging_ = false;
    unit_ = Unit::character;
    pressedLink_.clear();
    dragScroll_.stop();
    tripleClick_.stop();
}

int ColumnControl::caretIn(std::size_t index) const
{
    const Place caret = column_.caret();
    return caretShown_ && column_.hasFocus() && caret.part == index && index < column_.placedParts() ? caret.position
                                                                                                       : -1;
}

std::optional<ColumnLinks::Link> ColumnControl::focusedLink() const
{
    // Anything else that selects takes the focus from the link.
    if (focusedLink_ && column_.anchor() == focusedLink_->span.from && column_.caret() == focusedLink_->span.to)
        return focusedLink_;
    if (focusedLink_ && column_.anchor() == focusedLink_->span.to && column_.caret() == focusedLink_->span.from)
        return focusedLink_;
    return std::nullopt;
}

void ColumnControl::markFocusedLink(QTextCharFormat& format) const
{
    if (!focusedLink())
        return;
    // Selected, and outlined as the style outlines a text browser's focused link.
    QStyleOption option;
    option.initFrom(&column_);
    QStyleHintReturnVariant hint;
    column_.style()->styleHint(QStyle::SH_TextControl_FocusIndicatorTextCharFormat, &option, &column_, &hint);
    format.merge(qvariant_cast<QTextFormat>(hint.variant).toCharFormat());
}

void ColumnControl::blinkAgain()
{
    caretShown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // A flash time too short to halve means a caret that does not blink.
    if (column_.hasFocus() && flash >= 2)
        blink_.start(flash / 2);
    else
        blink_.stop();
    showCaret();
}

void ColumnControl::showCaret()
{
    if (column_.placedParts() == 0)
        return;
    column_.viewport()->update(
        column_.toViewport(ColumnCaret::rect(column_, column_.caret())).adjusted(-2, -2, 2, 2).toAlignedRect());
}

void ColumnControl::moveTo(Place place, bool stretch)
{
    column_.select(stretch ? column_.anchor() : place, place);
    // As a text edit shows its caret: with a little room on either side.
    column_.reveal(ColumnCaret::rect(column_, place).adjusted(-5, 0, 5, 0));
    blinkAgain();
}

double ColumnControl::lineX() const
{
    const Place caret = column_.caret();
    return lineX_ && lineX_->first == caret ? lineX_->second : ColumnCaret::rect(column_, caret).left();
}

void ColumnControl::moveLine(bool down, bool stretch)
{
    const Place caret = column_.caret();
    const double x = lineX();
    const std::optional<Place> line = ColumnCaret::lineAway(column_, caret, x, down);
    if (!line && !stretch)
        return;
    // Stretching from the first or the last line goes to the text's start or end.
    moveTo(line ? *line : ColumnCaret::stepped(column_, caret, down ? Step::end : Step::start), stretch);
    lineX_ = {column_.caret(), x};
}

void ColumnControl::movePage(bool down, bool stretch)
{
    // Line by line until a viewport's height away, as a text edit pages, keeping the x;
    // the view then scrolls by a page too, when the caret went that far.
    const double x = lineX();
    const double height = column_.viewport()->height();
    Place at = column_.caret();
    Place previous = at;
    double lastY = ColumnCaret::rect(column_, at).top();
    double distance = 0;
    bool moved = false;
    do {
        const double y = ColumnCaret::rect(column_, at).top();
        distance += std::abs(y - lastY);
        lastY = y;
        const std::optional<Place> next = ColumnCaret::lineAway(column_, at, x, down);
        moved = next.has_value();
        if (moved) {
            previous = at;
            at = *next;
        }
    } while (moved && distance < height);
    // Short of a page from the first or the last line, the view goes to the column's end.
    column_.verticalScrollBar()->triggerAction(
        moved ? (down ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub)
              : (down ? QAbstractSlider::SliderToMaximum : QAbstractSlider::SliderToMinimum));
    if (moved)
        at = previous;
    moveTo(at, stretch);
    lineX_ = {column_.caret(), x};
}

bool ColumnControl::keyPress(QKeyEvent* event)
{
    if (column_.placedParts() == 0)
        return false;
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        const std::optional<ColumnLinks::Link> link = focusedLink();
        if (!link)
            return false;
        emit linkActivated(QUrl(link->address));
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const QPointF caret = column_.toViewport(ColumnCaret::rect(column_, column_.caret())).center();
        const std::optional<ColumnLinks::Link> link = focusedLink();
        openMenu(caret, link ? link->address : ColumnLinks::at(column_, caret));
        return true;
    }
    // A reading view pages with the space bar, leaving the caret where it is.
    if (key == Qt::Key_Space && (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        column_.verticalScrollBar()->triggerAction(modifiers ? QAbstractSlider::SliderPageStepSub
                                                             : QAbstractSlider::SliderPageStepAdd);
        return true;
    }
    struct Move {
        QKeySequence::StandardKey key;
        Step step;
        bool stretch;
    };
    static constexpr Move moves[] = {
        {QKeySequence::MoveToNextChar, Step::right, false},
        {QKeySequence::MoveToPreviousChar, Step::left, false},
        {QKeySequence::SelectNextChar, Step::right, true},
        {QKeySequence::SelectPreviousChar, Step::left, true},
        {QKeySequence::MoveToNextWord, Step::wordRight, false},
        {QKeySequence::MoveToPreviousWord, Step::wordLeft, false},
        {QKeySequence::SelectNextWord, Step::wordRight, true},
        {QKeySequence::SelectPreviousWord, Step::wordLeft, true},
        {QKeySequence::MoveToStartOfLine, Step::lineStart, false},
        {QKeySequence::MoveToEndOfLine, Step::lineEnd, false},
        {QKeySequence::SelectStartOfLine, Step::lineStart, true},
        {QKeySequence::SelectEndOfLine, Step::lineEnd, true},
        {QKeySequence::MoveToStartOfDocument, Step::start, false},
        {QKeySequence::MoveToEndOfDocument, Step::end, false},
        {QKeySequence::SelectStartOfDocument, Step::start, true},
        {QKeySequence::SelectEndOfDocument, Step::end, true},
    };
    for (const Move& move : moves) {
        if (event->matches(move.key)) {
            moveTo(ColumnCaret::stepped(column_, column_.caret(), move.step), move.stretch);
            lineX_.reset();
            return true;
        }
    }
    if (event->matches(QKeySequence::MoveToNextLine) || event->matches(QKeySequence::SelectNextLine))
        moveLine(true, event->matches(QKeySequence::SelectNextLine));
    else if (event->matches(QKeySequence::MoveToPreviousLine) || event->matches(QKeySequence::SelectPreviousLine))
        moveLine(false, event->matches(QKeySequence::SelectPreviousLine));
    else if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage))
        movePage(true, event->matches(QKeySequence::SelectNextPage));
    else if (event->matches(QKeySequence::MoveToPreviousPage) || event->matches(QKeySequence::SelectPreviousPage))
        movePage(false, event->matches(QKeySequence::SelectPreviousPage));
    else
        return false;
    return true;
}

bool ColumnControl::focusLink(bool next)
{
    if (!column_.hasFocus() || column_.placedParts() == 0)
        return false;
    const ReaderColumn::Span selected = column_.selection();
    const std::optional<ColumnLinks::Link> link =
        next ? ColumnLinks::after(column_, selected.to) : ColumnLinks::before(column_, selected.from);
    if (!link) {
        // Past the last link the focus leaves the column, the selection let go of.
        focusedLink_.reset();
        column_.select(column_.caret(), column_.caret());
        return false;
    }
    focusedLink_ = link;
    lineX_.reset();
    // The caret at the end the focus went on to.
    if (next)
        column_.select(link->span.from, link->span.to);
    else
        column_.select(link->span.to, link->span.from);
    column_.reveal(ColumnCaret::spanRect(column_, link->span));
    blinkAgain();
    return true;
}

void ColumnControl::focusChanged(QFocusEvent* event)
{
    if (event->gotFocus()) {
        blinkAgain();
        return;
    }
    blink_.stop();
    caretShown_ = false;
    // A link's focus is the column's: it goes when the focus goes elsewhere in the window.
    if (focusedLink() && event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        focusedLink_.reset();
        column_.select(column_.caret(), column_.caret());
    }
    column_.viewport()->update();
}

bool ColumnControl::mousePress(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPointF at = event->position();
    const std::optional<Place> place = column_.placeAt(at);
    if (!place)
        return false;
    focusedLink_.reset();
    lineX_.reset();
    if (tripleClick_.isActive() && (at - doubleClickAt_).manhattanLength() < QApplication::startDragDistance()) {
        tripleClick_.stop();
        unit_ = Unit::paragraph;
        pressed_ = ColumnCaret::paragraph(column_, *place);
        column_.select(pressed_.from, pressed_.to);
        pressedLink_.clear();
    } else if (const ReaderColumn::Span selected = column_.selection();
               column_.hasSelection() && !(event->modifiers() & Qt::ShiftModifier) && selected.from <= *place
               && *place < selected.to) {
        // The selection stays for a drag to take it elsewhere, as text views let it.
        pressedInSelection_ = std::pair{at, *place};
        pressedLink_.clear();
        return true;
    } else {
        unit_ = Unit::character;
        // A link opens when let go of where it was pressed, unless text was selected meanwhile.
        pressedLink_ = ColumnLinks::at(column_, at);
        // With the shift key the selection grows from where it began to the place pressed.
        column_.select(event->modifiers() & Qt::ShiftModifier ? column_.anchor() : *place, *place);
    }
    dragging_ = true;
    blinkAgain();
    return true;
}

bool ColumnControl::mouseDoubleClick(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const std::optional<Place> place = column_.placeAt(event->position());
    if (!place)
        return false;
    focusedLink_.reset();
    lineX_.reset();
    unit_ = Unit::word;
    pressed_ = ColumnCaret::word(column_, *place);
    column_.select(pressed_.from, pressed_.to);
    pressedLink_.clear();
    dragging_ = true;
    doubleClickAt_ = event->position();
    tripleClick_.start(QApplication::doubleClickInterval());
    blinkAgain();
    return true;
}

void ColumnControl::selectTo(QPointF point)
{
    const std::optional<Place> place = column_.placeAt(point);
    if (!place)
        return;
    if (unit_ == Unit::character) {
        column_.select(column_.anchor(), *place);
        return;
    }
    // After a double or triple click the selection grows by whole words or paragraphs,
    // keeping the one clicked.
    const ReaderColumn::Span unit =
        unit_ == Unit::word ? ColumnCaret::word(column_, *place) : ColumnCaret::paragraph(column_, *place);
    if (unit.from < pressed_.from)
        column_.select(pressed_.to, unit.from);
    else
        column_.select(pressed_.from, std::max(unit.to, pressed_.to));
}

bool ColumnControl::mouseMove(QMouseEvent* event)
{
    if (pressedInSelection_ && (event->buttons() & Qt::LeftButton)) {
        if ((event->position() - pressedInSelection_->first).manhattanLength() < QApplication::startDragDistance())
            return true;
        pressedInSelection_.reset();
        auto* drag = new QDrag(&column_);
        drag->setMimeData(ColumnCopy::mimeData(column_).release());
        drag->exec(Qt::CopyAction);
        return true;
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return false;
    dragAt_ = event->position();
    selectTo(dragAt_);
    // Held past the viewport's edge, the text scrolls by itself and the selection follows.
    // Beside a wide table's part in view, that table scrolls.
    if (QRectF(column_.viewport()->rect()).contains(dragAt_) && column_.besideTable(dragAt_) == 0)
        dragScroll_.stop();
    else if (!dragScroll_.isActive())
        dragScroll_.start(100);
    return true;
}

void ColumnControl::scrollWhileDragging()
{
    if (!dragging_)
        return;
    const QRect shown = column_.viewport()->rect();
    const QPoint at = dragAt_.toPoint();
    const int belowOrAbove = std::max(at.y() - shown.top(), shown.bottom() - at.y()) - shown.height();
    const double beside = column_.besideTable(dragAt_);
    const int outside = std::max(at.x() - shown.left(), shown.right() - at.x()) - shown.width();
    const int aside = beside != 0 ? std::max(outside, int(std::ceil(std::abs(beside)))) : outside;
    const int beyond = std::max(belowOrAbove, aside);
    if (beyond < 0)
        return;
    // The further out the pointer, the faster: steps come 100 ms apart near the edge and
    // ever sooner, as in Qt's text edits.
    const int far = std::max(beyond, 7);
    dragScroll_.start(4900 / (far * far));
    if (belowOrAbove > 0)
        column_.verticalScrollBar()->triggerAction(at.y() < shown.center().y() ? QAbstractSlider::SliderSingleStepSub
                                                                                : QAbstractSlider::SliderSingleStepAdd);
    if (beside != 0)
        column_.scrollTableAt(dragAt_, beside < 0 ? -20 : 20);
    selectTo(dragAt_);
}

void ColumnControl::mouseRelease(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    dragScroll_.stop();
    // Pressed inside the selection and let go without dragging it: the caret goes there.
    if (const auto pressed = std::exchange(pressedInSelection_, std::nullopt))
        column_.select(pressed->second, pressed->second);
    // What the mouse selected is there for the middle button to paste, as in every text view
    // of a system that keeps such a selection.
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard->supportsSelection() && column_.hasSelection())
        clipboard->setText(column_.selectedText(), QClipboard::Selection);
    const QString link = std::exchange(pressedLink_, {});
    if (!link.isEmpty() && !column_.hasSelection() && ColumnLinks::at(column_, event->position()) == link)
        emit linkActivated(QUrl(link));
}

Qt::CursorShape ColumnControl::pointerAt(QPointF point) const
{
    // One look at the layout for each move of the pointer.
    const std::optional<Place> place = ColumnCaret::textAt(column_, point);
    if (!place)
        return Qt::ArrowCursor;
    return ColumnLinks::at(column_, *place).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor;
}

void ColumnControl::contextMenu(QContextMenuEvent* event)
{
    if (event->reason() != QContextMenuEvent::Mouse) {
        const QPointF caret =
            column_.placedParts() ? column_.toViewport(ColumnCaret::rect(column_, column_.caret())).center() : QPointF();
        const std::optional<ColumnLinks::Link> link = focusedLink();
        openMenu(caret, link ? link->address : ColumnLinks::at(column_, caret));
    } else {
        openMenu(event->pos(), ColumnLinks::at(column_, event->pos()));
    }
    event->accept();
}

void ColumnControl::openMenu(QPointF point, const QString& link)
{
    QMenu* menu = ColumnMenu::make(column_, link);
    menu->popup(column_.viewport()->mapToGlobal(point.toPoint()));
}

}  // namespace pennwick

#include "moc_ColumnControl.cpp"
