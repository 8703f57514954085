#include "app/views/note-reader/ReaderColumn.h"

#include "app/views/note-reader/ColumnAccessible.h"
#include "app/views/note-reader/ColumnCaret.h"
#include "app/views/note-reader/ColumnControl.h"
#include "app/views/note-reader/ColumnCopy.h"
#include "app/views/note-reader/ReadingDisposal.h"
#include "app/views/note-view/ScrollBarRoom.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pennwick {

namespace {

// A wide table's bar: a thin one in the room under its last row, clear of the next piece.
constexpr double barGap = 3;
constexpr double barHeight = 4;
constexpr double scrollStep = 20;

}  // namespace

ReaderColumn::ReaderColumn(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Text wraps to the column; what cannot, a wide table, scrolls on its own.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(int(scrollStep));
    // A task box, a link or text under the pointer shows what a click on it does.
    setMouseTracking(true);
    // Once the reader scrolls, the place kept from before a new column is not wanted.
    // Nor is the end of a note still coming, asked for with the keys.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        keptTop_.reset();
        keysAhead_.letGoOfEnd();
    });
    ColumnAccessible::install();
    setAccessibleName(tr("Note Text"));
    setFocusPolicy(Qt::StrongFocus);
    control_ = new ColumnControl(*this);
    connect(control_, &ColumnControl::linkActivated, this, &ReaderColumn::linkClicked);
}

ReaderColumn::~ReaderColumn()
{
    letGo();
}

void ReaderColumn::letGo()
{
    // Each part is short, and all of them together as long as the note.
    ReadingDisposal::dispose(std::exchange(parts_, {}));
    if (coming_)
        ReadingDisposal::dispose(std::move(*std::exchange(coming_, std::nullopt)));
    tops_.clear();
    partBands_.clear();
    barHeld_.reset();
}

std::uint64_t ReaderColumn::start(std::size_t count)
{
    ++started_;
    if (coming_)
        ReadingDisposal::dispose(std::move(*std::exchange(coming_, std::nullopt)));
    if (placedParts() > 0) {
        // What is on screen stays until the new parts can show the same text.
        coming_.emplace(count);
        return started_;
    }
    const int told = ColumnAccessible::length(*this);
    letGo();
    anchor_ = cursor_ = {};
    control_->reset();
    keptTop_.reset();
    tables_.reset();
    parts_.resize(count);
    tops_.assign(1, 0);
    showBarFor(count);
    verticalScrollBar()->setValue(0);
    place();
    viewport()->update();
    ColumnAccessible::restarted(this, told);
    emit columnStarted();
    return started_;
}

void ReaderColumn::addPart(std::uint64_t started, std::size_t index, ComposedReading part)
{
    std::vector<ComposedReading>& into = coming_ ? *coming_ : parts_;
    if (started != started_ || !part.document || index >= into.size() || into[index].document) {
        ReadingDisposal::dispose(std::move(part));
        return;
    }
    into[index] = std::move(part);
    if (coming_) {
        // The new parts show once they reach the part at the top of the viewport.
        const auto missing = std::find_if(coming_->begin(), coming_->end(),
                                          [](const ComposedReading& p) { return !p.document; });
        const std::optional<Place> top = placeAt(QPointF(0, 0));
        const std::size_t wanted = std::min(coming_->size(), top ? top->part + 1 : 1);
        if (std::size_t(missing - coming_->begin()) >= wanted)
            takeComing();
        return;
    }
    const std::size_t placed = placedParts();
    place();
    // Only a part that found its place shows anything new.
    if (placedParts() > placed) {
        ColumnAccessible::partsPlaced(this, placed);
        const double shownTop = verticalScrollBar()->value();
        if (tops_[placed] < shownTop + viewport()->height())
            viewport()->update();
        emit placesChanged();
        emit partsPlaced();
        keysAhead_.placed();
    }
}

void ReaderColumn::takeComing()
{
    if (const std::optional<Place> top = placeAt(QPointF(0, 0)))
        keptTop_ = std::pair{*top, double(verticalScrollBar()->value()) - lineTop(*top)};
    const int told = ColumnAccessible::length(*this);
    std::vector<ComposedReading> coming = std::move(*std::exchange(coming_, std::nullopt));
    ReadingDisposal::dispose(std::exchange(parts_, std::move(coming)));
    // The same note read again: its tables keep their offsets, as far as they still reach.
    tops_.assign(1, 0);
    partBands_.clear();
    barHeld_.reset();
    showBarFor(parts_.size());
    select({}, {});
    control_->reset();
    place();
    viewport()->update();
    ColumnAccessible::restarted(this, told);
    ColumnAccessible::partsPlaced(this, 0);
    emit columnStarted();
    emit placesChanged();
    emit partsPlaced();
}

double ReaderColumn::lineTop(Place place) const
{
    return ColumnCaret::rect(*this, place).top();
}

std::int64_t ReaderColumn::placedTasks() const
{
    std::int64_t tasks = 0;
    for (std::size_t i = 0; i < placedParts(); ++i)
        tasks += parts_[i].tasks;
    return tasks;
}

std::optional<qsizetype> ReaderColumn::placedReach() const
{
    if (isWhole())
        return std::nullopt;
    return placedParts() == 0 ? 0 : parts_[placedParts() - 1].reach.value_or(0);
}

double ReaderColumn::documentWidth(std::size_t parts) const
{
    const QScrollBar* bar = verticalScrollBar();
    const int room = style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar) ? 0 : bar->sizeHint().width();
    // The viewport's largest size leaves out a bar that is always shown.
    const int whole = maximumViewportSize().width() + (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ? room : 0);
    return double(parts > 1 ? whole - room : whole);
}

double ReaderColumn::documentWidth() const
{
    return documentWidth(std::max<std::size_t>(1, coming_ ? coming_->size() : parts_.size()));
}

void ReaderColumn::showBarFor(std::size_t parts)
{
    // The column lays itself out again at once, and places its parts with it.
    setVerticalScrollBarPolicy(parts > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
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
    // The margins on both sides are inside the width the part is laid out at.
    const QTextDocument& document = *parts_.at(index).document;
    return ReaderMarks(document, tops_.at(index), *this,
                       {style_, std::max(0.0, document.textWidth() - 2 * ReaderMetrics::margin), tasksEnabled_,
                        pictureLooks_, &tables_});
}

void ReaderColumn::fitOnePart()
{
    // A note of one part laid out at the whole width that turns out taller than the column
    // brings the scroll bar: it is laid out again here, at once, at the width left beside it,
    // as a text view lays its text out again when its bar comes. A part is short.
    if (parts_.size() != 1 || !parts_[0].document)
        return;
    QTextDocument& document = *parts_[0].document;
    const double narrower = documentWidth(2);
    if (document.textWidth() > narrower && document.documentLayout()->documentSize().height() > viewport()->height())
        document.setTextWidth(narrower);
}

void ReaderColumn::place()
{
    if (tops_.empty())
        tops_.push_back(0);
    if (tops_.size() == 1)
        fitOnePart();
    // A part's height is its laid-out document's, which its own layout knows already.
    const std::size_t placed = placedParts();
    while (placedParts() < parts_.size() && parts_[placedParts()].document) {
        const QTextDocument& document = *parts_[placedParts()].document;
        tops_.push_back(tops_.back() + document.documentLayout()->documentSize().height());
    }
    if (placed == 0 || placedParts() > placed)
        layTables(placed);
    const QSize shown = viewport()->size();
    verticalScrollBar()->setPageStep(shown.height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(tops_.back())) - shown.height()));
    // The text that was at the top before a new column came goes back there once its part
    // is placed, and the parts below it reach down far enough.
    if (keptTop_ && keptTop_->first.part < placedParts()) {
        const int wanted = int(std::lround(lineTop(keptTop_->first) + keptTop_->second));
        verticalScrollBar()->setValue(wanted);
        if (wanted <= verticalScrollBar()->maximum() || isWhole())
            keptTop_.reset();
    }
}

void ReaderColumn::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const double down = verticalScrollBar()->value();
    const QRectF shown = QRectF(event->rect()).translated(0, down);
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
        painter.translate(0, -down);
        marks.paintBehind(painter, shownMarks);
        painter.restore();
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        // The part's share of the selection, drawn as its own document draws a selection.
        if (const auto [from, to] = selectedIn(i); from < to) {
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = QTextCursor(parts_[i].document.get());
            selection.cursor.setPosition(from);
            selection.cursor.setPosition(to, QTextCursor::KeepAnchor);
            selection.format.setBackground(palette().brush(QPalette::Highlight));
            selection.format.setForeground(palette().brush(QPalette::HighlightedText));
            control_->markFocusedLink(selection.format);
            context.selections.append(selection);
        }
        context.cursorPosition = control_->caretIn(i);
        // The part's wide tables are drawn each at its own offset, cut at the column's edge;
        // the rest of the part around them stays where it is.
        std::vector<TableScrolls::Band> bands;
        QRegion around(event->rect());
        for (const TableScrolls::Band& band : tables_.wide()) {
            if (band.top < top || band.top >= tops_[i + 1] || band.bottom <= shown.top() || band.top >= shown.bottom())
                continue;
            bands.push_back(band);
            around -= QRectF(0, band.top - down, viewport()->width(), band.bottom - band.top).toAlignedRect();
        }
        painter.save();
        painter.setClipRegion(around);
        painter.translate(0, top - down);
        context.clip = shown.translated(0, -top);
        parts_[i].document->documentLayout()->draw(&painter, context);
        painter.restore();
        for (const TableScrolls::Band& band : bands) {
            const double across = tables_.offset(band.table);
            const QRectF inView(band.left, band.top - down, tables_.shownWidth(band), band.bottom - band.top);
            painter.save();
            painter.setClipRect(inView.intersected(QRectF(event->rect())));
            painter.translate(-across, top - down);
            context.clip = inView.translated(across, down - top);
            parts_[i].document->documentLayout()->draw(&painter, context);
            painter.restore();
        }
        painter.save();
        painter.translate(0, -down);
        marks.paintInFront(painter, shownMarks);
        painter.restore();
    }
    paintBars(painter, QRectF(event->rect()));
}

void ReaderColumn::paintBars(QPainter& painter, QRectF shown) const
{
    QColor track = style_.colours.secondary;
    track.setAlphaF(0.12F);
    QColor thumb = style_.colours.secondary;
    thumb.setAlphaF(0.45F);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const TableScrolls::Band& band : tables_.wide()) {
        const QRectF bar = barRect(band);
        if (!bar.intersects(shown))
            continue;
        painter.setBrush(track);
        painter.drawRoundedRect(bar, barHeight / 2, barHeight / 2);
        const TableScrolls::Thumb at = tables_.thumb(band);
        painter.setBrush(thumb);
        painter.drawRoundedRect(QRectF(at.left, bar.top(), at.width, bar.height()), barHeight / 2, barHeight / 2);
    }
    painter.restore();
}

QRectF ReaderColumn::barRect(const TableScrolls::Band& band) const
{
    return QRectF(band.left, band.bottom + barGap - verticalScrollBar()->value(), tables_.shownWidth(band), barHeight);
}

std::vector<TableScrolls::Band> ReaderColumn::bandsOf(std::size_t index) const
{
    std::vector<TableScrolls::Band> bands;
    // The margins on both sides are inside the width the part is laid out at.
    const double right = parts_[index].document->textWidth() - ReaderMetrics::margin;
    std::optional<ReaderMarks> marks;
    for (const ReaderMark& mark : parts_[index].marks) {
        if (mark.kind != ReaderMark::Kind::table)
            continue;
        // A table's width is known from its mark; only a wide one needs its rows found in
        // the layout, and a long note has thousands of narrow ones.
        TableScrolls::Band band{mark.id.block, 0, 0, ReaderMetrics::margin + mark.indent, mark.tableWidth};
        if (!TableScrolls::isWide(band, right))
            continue;
        if (!marks)
            marks.emplace(partMarks(index));
        const QRectF rows = marks->blockRect(mark.firstBlock).united(marks->blockRect(mark.lastBlock));
        band.top = rows.top() - tops_[index];
        band.bottom = rows.bottom() - tops_[index];
        bands.push_back(band);
    }
    return bands;
}

void ReaderColumn::layTables(std::size_t from)
{
    while (partBands_.size() < placedParts())
        partBands_.push_back(bandsOf(partBands_.size()));
    const auto bandsBelow = [this](std::size_t first) {
        std::vector<TableScrolls::Band> bands;
        for (std::size_t i = first; i < placedParts(); ++i) {
            for (TableScrolls::Band band : partBands_[i]) {
                band.top += tops_[i];
                band.bottom += tops_[i];
                bands.push_back(band);
            }
        }
        return bands;
    };
    // Parts placed below the others leave the tables above them where they stand.
    if (from > 0) {
        tables_.append(bandsBelow(from));
        return;
    }
    const double right = placedParts() > 0 ? parts_[0].document->textWidth() - ReaderMetrics::margin : 0;
    tables_.lay(bandsBelow(0), right);
}

QPointF ReaderColumn::toViewport(QPointF inColumn) const
{
    return {inColumn.x() - tables_.offsetAt(inColumn.y()), inColumn.y() - verticalScrollBar()->value()};
}

QRectF ReaderColumn::toViewport(QRectF inColumn) const
{
    return inColumn.translated(-tables_.offsetAt(inColumn.center().y()), -verticalScrollBar()->value());
}

QPointF ReaderColumn::fromViewport(QPointF point) const
{
    const double y = point.y() + verticalScrollBar()->value();
    return {point.x() + tables_.offsetAt(y), y};
}

bool ReaderColumn::scrollTable(std::int64_t table, double delta)
{
    if (!tables_.scrollBy(table, delta))
        return false;
    viewport()->update();
    return true;
}

double ReaderColumn::besideTable(QPointF point) const
{
    const std::optional<TableScrolls::Band> band = tables_.at(point.y() + verticalScrollBar()->value());
    if (!band)
        return 0;
    if (point.x() < band->left)
        return point.x() - band->left;
    return std::max(0.0, point.x() - tables_.right());
}

bool ReaderColumn::scrollTableAt(QPointF point, double delta)
{
    const std::optional<TableScrolls::Band> band = tables_.at(point.y() + verticalScrollBar()->value());
    return band && scrollTable(band->table, delta);
}

bool ReaderColumn::pressBar(QPointF point)
{
    for (const TableScrolls::Band& band : tables_.wide()) {
        // A little more than the bar takes a press, as thin as it is.
        if (!barRect(band).adjusted(0, -barGap, 0, barGap).contains(point))
            continue;
        const TableScrolls::Thumb thumb = tables_.thumb(band);
        double grip = point.x() - thumb.left;
        if (grip < 0 || grip > thumb.width) {
            // A press beside the thumb brings its middle there, to be dragged on from.
            grip = thumb.width / 2;
            scrollTable(band.table, tables_.offsetForThumb(band, point.x() - grip) - tables_.offset(band.table));
        }
        barHeld_ = std::pair{band, grip};
        return true;
    }
    return false;
}

void ReaderColumn::wheelEvent(QWheelEvent* event)
{
    // Over a wide table, a sideways turn of the wheel or trackpad, or the wheel with Shift,
    // moves that table, as a table that scrolls on its own does in a browser.
    const std::optional<TableScrolls::Band> band = tables_.at(fromViewport(event->position()).y());
    const bool sideways = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier);
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    double across = 0;
    if (!pixels.isNull())
        across = pixels.x() != 0 ? pixels.x() : (sideways ? pixels.y() : 0);
    else
        across = (angle.x() != 0 ? angle.x() : (sideways ? angle.y() : 0)) / 120.0 * QApplication::wheelScrollLines()
            * scrollStep;
    if (band && across != 0) {
        scrollTable(band->table, -across);
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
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
    // Beside a wide table's part in view, the nearest place is at its edge, not in what is
    // cut off there.
    const QPointF at = fromViewport(QPointF(point.x() - besideTable(point), point.y()));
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
    if (anchor == anchor_ && cursor == cursor_)
        return;
    const bool had = hasSelection();
    anchor_ = anchor;
    cursor_ = cursor;
    viewport()->update();
    ColumnAccessible::selectionChanged(this);
    if (had || hasSelection())
        emit selectionChanged();
}

ReaderColumn::Span ReaderColumn::selection() const
{
    const auto [start, end] = std::minmax(anchor_, cursor_);
    return {start, end};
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
    if (tables_.reveal(area.center().y(), area.left(), area.right()))
        viewport()->update();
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
    const double height = tops_[index + 1] - tops_[index];
    edit(document);
    fitOnePart();
    for (auto& [position, cursor] : held)
        *position = cursor.position();
    if (index < partBands_.size())
        partBands_[index] = bandsOf(index);
    const double grown = layout.documentSize().height() - height;
    for (std::size_t i = index + 1; i < tops_.size(); ++i)
        tops_[i] += grown;
    place();
    // The tables below the part moved with it.
    layTables(0);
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
        QGuiApplication::clipboard()->setMimeData(ColumnCopy::mimeData(*this).release());
}

std::optional<std::pair<std::size_t, QPointF>> ReaderColumn::partAt(QPointF point) const
{
    const QPointF at = fromViewport(point);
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

void ReaderColumn::mousePressEvent(QMouseEvent* event)
{
    keysAhead_.letGoOfEnd();
    if (event->button() == Qt::LeftButton) {
        if (pressBar(event->position())) {
            event->accept();
            return;
        }
        if (const std::optional<std::int64_t> task = taskAt(event->position())) {
            if (tasksEnabled_)
                emit taskClicked(*task);
            event->accept();
            return;
        }
    }
    if (control_->mousePress(event))
        event->accept();
    else
        QAbstractScrollArea::mousePressEvent(event);
}

void ReaderColumn::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (control_->mouseDoubleClick(event))
        event->accept();
    else
        QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void ReaderColumn::mouseMoveEvent(QMouseEvent* event)
{
    if (barHeld_) {
        const auto& [band, grip] = *barHeld_;
        scrollTable(band.table, tables_.offsetForThumb(band, event->position().x() - grip) - tables_.offset(band.table));
        event->accept();
        return;
    }
    const auto onBar = [&] {
        return std::any_of(tables_.wide().begin(), tables_.wide().end(), [&](const TableScrolls::Band& band) {
            return barRect(band).adjusted(0, -barGap, 0, barGap).contains(event->position());
        });
    };
    if (!(event->buttons() & Qt::LeftButton))
        viewport()->setCursor(onBar()                                      ? Qt::ArrowCursor
                              : tasksEnabled_ && taskAt(event->position()) ? Qt::PointingHandCursor
                                                                           : control_->pointerAt(event->position()));
    if (control_->mouseMove(event))
        event->accept();
    else
        QAbstractScrollArea::mouseMoveEvent(event);
}

void ReaderColumn::mouseReleaseEvent(QMouseEvent* event)
{
    if (barHeld_ && event->button() == Qt::LeftButton) {
        barHeld_.reset();
        event->accept();
        return;
    }
    control_->mouseRelease(event);
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void ReaderColumn::keyPressEvent(QKeyEvent* event)
{
    if (keysAhead_.keep(*event)) {
        event->accept();
        return;
    }
    keysAhead_.pressed(*event);
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
    } else if (control_->keyPress(event)) {
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void ReaderColumn::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    control_->focusChanged(event);
}

void ReaderColumn::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    control_->focusChanged(event);
}

void ReaderColumn::contextMenuEvent(QContextMenuEvent* event)
{
    control_->contextMenu(event);
}

bool ReaderColumn::focusNextPrevChild(bool next)
{
    // Tab goes from link to link, as in a text browser, and on past the last one.
    return control_->focusLink(next) || QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace pennwick

#include "moc_ReaderColumn.cpp"
