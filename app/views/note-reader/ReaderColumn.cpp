#include "app/views/note-reader/ReaderColumn.h"

#include "app/views/note-reader/ReadingDisposal.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pennwick {

ReaderColumn::ReaderColumn(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // A task box under the pointer shows that it can be clicked.
    setMouseTracking(true);
}

ReaderColumn::~ReaderColumn()
{
    letGo();
}

void ReaderColumn::letGo()
{
    // Each part is short, and all of them together as long as the note.
    ReadingDisposal::dispose(std::exchange(parts_, {}));
    tops_.clear();
}

std::uint64_t ReaderColumn::start(std::size_t count)
{
    letGo();
    anchor_ = cursor_ = {};
    found_.clear();
    selecting_ = false;
    ++started_;
    parts_.resize(count);
    tops_.push_back(0);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    place();
    viewport()->update();
    emit columnStarted();
    return started_;
}

void ReaderColumn::addPart(std::uint64_t started, std::size_t index, ComposedReading part)
{
    if (started != started_ || !part.document || index >= parts_.size() || parts_[index].document) {
        ReadingDisposal::dispose(std::move(part));
        return;
    }
    parts_[index] = std::move(part);
    const std::size_t placed = placedParts();
    place();
    // Only a part that found its place shows anything new.
    if (placedParts() > placed) {
        const double shownTop = verticalScrollBar()->value();
        if (tops_[placed] < shownTop + viewport()->height())
            viewport()->update();
        emit placesChanged();
    }
}

double ReaderColumn::documentWidth() const
{
    return double(viewport()->width());
}

void ReaderColumn::setReaderStyle(const ReaderStyle& style)
{
    style_ = style;
    viewport()->update();
}

void ReaderColumn::setTasksEnabled(bool enabled)
{
    tasksEnabled_ = enabled;
    viewport()->update();
}

void ReaderColumn::setPictureLooks(std::function<PictureBlock::Look(const ReadingPiece::ID&)> looks)
{
    pictureLooks_ = std::move(looks);
    viewport()->update();
}

ReaderMarks ReaderColumn::partMarks(std::size_t index) const
{
    // The parts are laid out at the column's width, the margins on both sides inside.
    return ReaderMarks(*parts_.at(index).document, tops_.at(index), *this,
                       {style_, std::max(0.0, documentWidth() - 2 * ReaderMetrics::margin), tasksEnabled_,
                        pictureLooks_});
}

void ReaderColumn::place()
{
    if (tops_.empty())
        tops_.push_back(0);
    // A part's height is its laid-out document's, which its own layout knows already.
    while (placedParts() < parts_.size() && parts_[placedParts()].document) {
        const QTextDocument& document = *parts_[placedParts()].document;
        tops_.push_back(tops_.back() + document.documentLayout()->documentSize().height());
    }
    double widest = 0;
    for (std::size_t i = 0; i < placedParts(); ++i)
        widest = std::max(widest, parts_[i].document->documentLayout()->documentSize().width());
    const QSize shown = viewport()->size();
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(tops_.back())) - shown.height()));
    horizontalScrollBar()->setPageStep(shown.width());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(widest)) - shown.width()));
}

void ReaderColumn::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QPointF scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF shown = QRectF(event->rect()).translated(scrolled);
    // The first part that reaches into the rectangle, then those after it down to its end;
    // a box drawn around a part's first or last block reaches out by its padding.
    const double reach = ReaderMetrics::boxPadding;
    const auto first = std::upper_bound(tops_.begin(), tops_.end(), shown.top() - reach);
    for (std::size_t i = first == tops_.begin() ? 0 : std::size_t(first - tops_.begin()) - 1; i < placedParts(); ++i) {
        const double top = tops_[i];
        if (top - reach >= shown.bottom())
            break;
        const ReaderMarks marks = partMarks(i);
        const std::vector<const ReaderMark*> shownMarks = marks.between(parts_[i].marks, shown.top(), shown.bottom());
        painter.save();
        painter.translate(-scrolled);
        marks.paintBehind(painter, shownMarks);
        painter.restore();
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = shown.translated(0, -top);
        // The part's matches in the paragraphs drawn, under the selection where the two
        // meet: a part's layout looks at every selection for every paragraph it draws.
        const QTextDocument& document = *parts_[i].document;
        const QAbstractTextDocumentLayout& layout = *document.documentLayout();
        const QTextBlock firstShown =
            document.findBlock(std::max(0, layout.hitTest(context.clip.topLeft(), Qt::FuzzyHit)));
        const QTextBlock lastShown =
            document.findBlock(std::max(0, layout.hitTest(context.clip.bottomLeft(), Qt::FuzzyHit)));
        const Place shownFrom{i, firstShown.position()};
        const Place shownTo{i, lastShown.position() + lastShown.length()};
        const auto firstFound = std::lower_bound(found_.begin(), found_.end(), shownFrom,
                                                 [](const Span& m, const Place& at) { return m.to < at; });
        for (auto m = firstFound; m != found_.end() && m->from <= shownTo; ++m) {
            QAbstractTextDocumentLayout::Selection match;
            match.cursor = QTextCursor(parts_[i].document.get());
            match.cursor.setPosition(m->from.position);
            match.cursor.setPosition(m->to.position, QTextCursor::KeepAnchor);
            match.format.setBackground(QColor(255, 214, 10, 110));
            context.selections.append(match);
        }
        // The part's share of the selection, drawn as its own document draws a selection.
        if (const auto [from, to] = selectedIn(i); from < to) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(parts_[i].document.get());
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            context.selections.append(selection);
        }
        painter.save();
        painter.translate(-scrolled.x(), top - scrolled.y());
        parts_[i].document->documentLayout()->draw(&painter, context);
        painter.restore();
        painter.save();
        painter.translate(-scrolled);
        marks.paintInFront(painter, shownMarks);
        painter.restore();
    }
}

void ReaderColumn::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    place();
    // The viewport has its new size before this event comes, so the width is compared with
    // the one last told.
    if (documentWidth() != toldWidth_) {
        toldWidth_ = documentWidth();
        emit documentWidthChanged(toldWidth_);
    }
}

void ReaderColumn::scrollContentsBy(int, int)
{
    viewport()->update();
}

std::optional<ReaderColumn::Place> ReaderColumn::placeAt(QPointF point) const
{
    if (placedParts() == 0)
        return std::nullopt;
    const QPointF at = point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The part the point is in; above the column its first, below the placed ones their last.
    const auto after = std::upper_bound(tops_.begin(), tops_.begin() + std::ptrdiff_t(placedParts()), at.y());
    const std::size_t part = after == tops_.begin() ? 0 : std::size_t(after - tops_.begin()) - 1;
    const QTextDocument& document = *parts_[part].document;
    const double y = at.y() - tops_[part];
    if (y < 0)
        return Place{part, 0};
    if (y >= document.documentLayout()->documentSize().height())
        return Place{part, document.characterCount() - 1};
    const int position = document.documentLayout()->hitTest(QPointF(at.x(), y), Qt::FuzzyHit);
    return Place{part, std::max(0, position)};
}

void ReaderColumn::select(Place anchor, Place cursor)
{
    anchor_ = anchor;
    cursor_ = cursor;
    viewport()->update();
}

ReaderColumn::Span ReaderColumn::selection() const
{
    const auto [start, end] = std::minmax(anchor_, cursor_);
    return {start, end};
}

void ReaderColumn::setFound(std::vector<Span> found)
{
    found_ = std::move(found);
    viewport()->update();
}

void ReaderColumn::reveal(QRectF area)
{
    QScrollBar* bar = verticalScrollBar();
    const double shownTop = bar->value();
    const double shownBottom = shownTop + viewport()->height();
    if (area.top() < shownTop)
        bar->setValue(int(std::floor(area.top())));
    else if (area.bottom() > shownBottom)
        bar->setValue(int(std::ceil(std::min(area.top(), area.bottom() - viewport()->height()))));
    QScrollBar* across = horizontalScrollBar();
    if (area.left() < across->value())
        across->setValue(int(std::floor(area.left())));
    else if (area.right() > across->value() + viewport()->width())
        across->setValue(int(std::ceil(area.right() - viewport()->width())));
}

void ReaderColumn::changePart(std::size_t index, const std::function<void(QTextDocument&)>& edit)
{
    if (index >= placedParts())
        return;
    QTextDocument& document = *parts_[index].document;
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    QScrollBar* bar = verticalScrollBar();
    const double shownTop = bar->value();
    // The text at the viewport's top, held by a cursor that follows the edit, and how far
    // below its block's top the viewport starts.
    const auto topPart = std::upper_bound(tops_.begin(), tops_.begin() + std::ptrdiff_t(placedParts()), shownTop);
    const std::size_t shownPart = topPart == tops_.begin() ? 0 : std::size_t(topPart - tops_.begin()) - 1;
    QTextCursor shown;
    double intoShown = 0;
    if (shownPart == index) {
        const double y = shownTop - tops_[index];
        shown = QTextCursor(&document);
        shown.setPosition(std::max(0, layout.hitTest(QPointF(0, y), Qt::FuzzyHit)));
        intoShown = y - layout.blockBoundingRect(shown.block()).top();
    }
    // The positions kept in this part follow the edit as its cursors do.
    std::vector<std::pair<int*, QTextCursor>> held;
    const auto hold = [&](Place& place) {
        if (place.part != index)
            return;
        QTextCursor cursor(&document);
        cursor.setPosition(std::clamp(place.position, 0, document.characterCount() - 1));
        held.emplace_back(&place.position, std::move(cursor));
    };
    hold(anchor_);
    hold(cursor_);
    for (Span& match : found_) {
        hold(match.from);
        hold(match.to);
    }
    const double height = tops_[index + 1] - tops_[index];
    edit(document);
    for (auto& [position, cursor] : held)
        *position = cursor.position();
    const double grown = layout.documentSize().height() - height;
    for (std::size_t i = index + 1; i < tops_.size(); ++i)
        tops_[i] += grown;
    place();
    if (shownPart == index)
        bar->setValue(int(std::lround(tops_[index] + layout.blockBoundingRect(shown.block()).top() + intoShown)));
    else if (shownPart > index)
        bar->setValue(int(std::lround(shownTop + grown)));
    viewport()->update();
    emit placesChanged();
}

void ReaderColumn::selectAll()
{
    if (placedParts() == 0)
        return;
    const std::size_t last = placedParts() - 1;
    select({0, 0}, {last, parts_[last].document->characterCount() - 1});
}

std::pair<int, int> ReaderColumn::selectedIn(std::size_t index) const
{
    const auto [start, end] = std::minmax(anchor_, cursor_);
    if (index < start.part || index > end.part || index >= placedParts())
        return {0, 0};
    const int last = parts_[index].document->characterCount() - 1;
    const int from = index == start.part ? std::clamp(start.position, 0, last) : 0;
    const int to = index == end.part ? std::clamp(end.position, 0, last) : last;
    return {from, to};
}

QString ReaderColumn::selectedText() const
{
    if (!hasSelection())
        return {};
    const auto [start, end] = std::minmax(anchor_, cursor_);
    QStringList shares;
    for (std::size_t i = start.part; i <= end.part && i < placedParts(); ++i) {
        const auto [from, to] = selectedIn(i);
        QTextCursor share(parts_[i].document.get());
        share.setPosition(from);
        share.setPosition(std::max(from, to), QTextCursor::KeepAnchor);
        shares.append(share.selection().toPlainText());
    }
    return shares.join(u'\n');
}

void ReaderColumn::copy() const
{
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

std::optional<std::pair<std::size_t, QPointF>> ReaderColumn::partAt(QPointF point) const
{
    const QPointF at = point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const auto after = std::upper_bound(tops_.begin(), tops_.begin() + std::ptrdiff_t(placedParts()), at.y());
    if (after == tops_.begin())
        return std::nullopt;
    const std::size_t part = std::size_t(after - tops_.begin()) - 1;
    if (part >= placedParts())
        return std::nullopt;
    return std::pair{part, at - QPointF(0, tops_[part])};
}

std::optional<std::int64_t> ReaderColumn::taskAt(QPointF point) const
{
    const auto under = partAt(point);
    if (!under)
        return std::nullopt;
    const auto [part, inPart] = *under;
    const QPointF at = inPart + QPointF(0, tops_[part]);
    // Each part's boxes count from its own first; the parts above it are all placed.
    std::int64_t before = 0;
    for (std::size_t i = 0; i < part; ++i)
        before += parts_[i].tasks;
    const ReaderMarks marks = partMarks(part);
    for (const ReaderMark* mark : marks.between(parts_[part].marks, at.y(), at.y()))
        if (mark->list && mark->list->task && marks.taskBoxRect(*mark).adjusted(-2, -2, 2, 2).contains(at))
            return before + mark->list->task->number;
    return std::nullopt;
}

QString ReaderColumn::anchorAt(QPointF point) const
{
    const auto under = partAt(point);
    return under ? parts_[under->first].document->documentLayout()->anchorAt(under->second) : QString();
}

void ReaderColumn::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    if (const std::optional<std::int64_t> task = taskAt(event->position())) {
        if (tasksEnabled_)
            emit taskClicked(*task);
        event->accept();
        return;
    }
    const std::optional<Place> place = placeAt(event->position());
    if (!place)
        return;
    // A link opens when let go of where it was pressed, unless text was selected meanwhile.
    pressedAnchor_ = anchorAt(event->position());
    // With the shift key the selection grows from where it began to the place pressed.
    if (event->modifiers() & Qt::ShiftModifier)
        select(anchor_, *place);
    else
        select(*place, *place);
    selecting_ = true;
    event->accept();
}

void ReaderColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_ || !(event->buttons() & Qt::LeftButton)) {
        if ((tasksEnabled_ && taskAt(event->position())) || !anchorAt(event->position()).isEmpty())
            viewport()->setCursor(Qt::PointingHandCursor);
        else
            viewport()->unsetCursor();
        return QAbstractScrollArea::mouseMoveEvent(event);
    }
    if (const std::optional<Place> place = placeAt(event->position()))
        select(anchor_, *place);
    event->accept();
}

void ReaderColumn::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        const QString anchor = std::exchange(pressedAnchor_, {});
        if (!anchor.isEmpty() && !hasSelection() && anchorAt(event->position()) == anchor)
            emit linkClicked(QUrl(anchor));
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ReaderColumn::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace pennwick

#include "moc_ReaderColumn.cpp"
