/*
 * Shows the model's cards as columns in a scroll area and turns mouse and keyboard input into
 * calls on the model. Heights come lazily: relayout stacks cards by estimated or remembered
 * heights, then load measures those near the visible area, restacks their columns and gives the
 * model their frames. Painting and hit testing read the same slots, in board coordinates that
 * don't move with scrolling. While a layout is pending the slots may not match the model's cards,
 * so code that reads them first goes through catchUp. A mouse press leaves its state for the moves
 * and the release that follow.
 */
#include "app/views/browsing-views/NoteBoard.h"

#include "app/views/browsing-views/BoardAccessible.h"
#include "app/views/browsing-views/DrawnOnce.h"
#include "app/views/browsing-views/InvitationLook.h"
#include "app/views/browsing-views/NoteCard.h"
#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/models/browsing/NoteBoardModel.h"
#include "app/models/browsing/NoteLooks.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/organizer/ProjectItemDrag.h"
#include "app/models/project-models/Search.h"
#include "kit/ui/ColorScheme.h"
#include "kit/ui/SteadyScrollBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace pennwick {

namespace {

constexpr double margin = NoteBoardModel::margin;

using DrawnOnce::mixed;

QColor tileFill(const QPalette& palette)
{
    QColor fill = palette.color(QPalette::Text);
    fill.setAlphaF(colorSchemeOf(palette) == ColorScheme::dark ? 0.08 : 0.05);
    return fill;
}

}  // namespace

// Qt keeps the first interface it makes for a widget, and with a screen reader listening
// the scroll area's own construction and the name below already ask for one: the factory
// has to be there before the base class is built.
NoteBoard::NoteBoard(NoteBoardModel& model, QWidget* parent)
    : QAbstractScrollArea((BoardAccessible::install(), parent)), model_(model)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Notes"));
    verticalScrollBar()->setSingleStep(24);
    // A hidden board is laid out when it is shown: a window in its list layout pays
    // nothing for the board when the listing changes.
    connect(&model_, &NoteBoardModel::cardsChanged, this, [this] {
        if (isVisible())
            relayout();
        else
            layoutPending_ = true;
        showMessage();
        // The focused card may have left: the focus stays on the board, on another card.
        if (hasFocus())
            model_.takeFocus();
        tellAccessibility(true);
    });
    // A changed look needs a repaint but no new layout, since the cards and their places stay as
    // they are.
    connect(&model_, &NoteBoardModel::lookChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&model_, &NoteBoardModel::lookChanged, this, [this] { tellAccessibility(false); });
    connect(&model_.shown().search(), &Search::textChanged, this, &NoteBoard::showMessage);
    layoutPending_ = true;
    showMessage();
}

NoteBoard::~NoteBoard() = default;

// A fingerprint of what a card's height is taken to depend on: column width, text size, the entry,
// whether it is today's note, and its place. A remembered height or layout counts only while this
// key matches, so anything new that affects a card's height must be mixed in here too.
std::size_t NoteBoard::measureKey(int position) const
{
    const BoardCard& card = model_.cards()[std::size_t(position)];
    std::size_t key = mixed(std::hash<double>{}(model_.grid().columnWidth), std::size_t(model_.size()));
    // The start card has no entry, so it has to leave before the entry is read.
    if (card.isStart())
        return mixed(key, 0x5151);
    key = mixed(key, card.entry->hash());
    key = mixed(key, card.isToday ? 1 : 2);
    if (const std::optional<QString> place = model_.cardPlace(card.entry->path))
        key = mixed(key, qHash(*place));
    return key;
}

// Gives the remembered height only if it was measured under the card's present key. A note that
// was edited or a column that changed width therefore counts as unmeasured, although its old
// height is still in the map.
std::optional<double> NoteBoard::measuredHeight(int position) const
{
    const BoardCard& card = model_.cards()[std::size_t(position)];
    if (card.isStart())
        return std::nullopt;
    const auto found = measured_.find(card.entry->path);
    if (found == measured_.end() || found->second.first != measureKey(position))
        return std::nullopt;
    return found->second.second;
}

// Besides returning the height, this keeps the laid-out lines under the card's key, so that
// paintCard can draw them without shaping the text again. The start card keeps none.
double NoteBoard::measure(int position)
{
    const BoardCard& card = model_.cards()[std::size_t(position)];
    const double width = model_.grid().columnWidth;
    if (card.isStart())
        return InvitationLook::height(model_.size(), std::nullopt) + 2 * NoteCard::padding;
    const NoteCard drawn{*card.entry, model_.size(), model_.cardPlace(card.entry->path), card.isToday};
    auto lines = std::make_shared<const NoteCard::Lines>(drawn.layOut(width));
    const double height = drawn.height(*lines);
    constexpr std::size_t kept = 256;
    const std::size_t key = measureKey(position);
    // A key joins the queue only when it is new to the map, so the queue holds each key once and
    // the two stay the same size. The layout inserted first goes first once there are more than
    // 256; paintCard copes with a missing one.
    if (laidOut_.insert_or_assign(key, std::move(lines)).second)
        laidOutOrder_.push_back(key);
    while (laidOutOrder_.size() > kept) {
        laidOut_.erase(laidOutOrder_.front());
        laidOutOrder_.pop_front();
    }
    return height;
}

// Lets const readers such as cardRect and cardAt run the layout that was put off, so they don't
// read slots made for earlier cards.
void NoteBoard::catchUp() const
{
    if (layoutPending_)
        const_cast<NoteBoard*>(this)->relayout();
}

void NoteBoard::relayout()
{
    // Cleared before anything else: load and cardRect call catchUp, which would otherwise start
    // relayout again from inside itself.
    layoutPending_ = false;
    const auto& columns = model_.columns().cards;
    const ShownRows& cards = model_.cards();
    // Heights of notes that left the board stay in the map, so it is emptied when it far outgrows
    // the cards: with 1000 cards, once it holds more than 4256. The cost is measuring again as
    // cards come into reach.
    if (measured_.size() > 4 * cards.size() + 256)
        measured_.clear();
    // Each card starts from its estimate. The measured heights are found from the notes
    // measured rather than from every card's note: hashing the paths of thousands of
    // cards would cost a new sort more than a frame.
    std::vector<double> heights(cards.size());
    for (std::size_t position = 0; position < cards.size(); ++position)
        heights[position] = cards[position].isStart() ? measure(int(position)) : model_.estimatedHeight(int(position));
    // Walks the smaller side. With 300 measured notes and 5000 cards this makes 300 lookups by
    // note; once there are at least as many heights as cards, it goes through the cards instead.
    if (measured_.size() < cards.size()) {
        for (const auto& [note, known] : measured_)
            if (const std::optional<int> position = model_.positionOf(ListRow::note(note));
                position && measureKey(*position) == known.first)
                heights[std::size_t(*position)] = known.second;
    } else {
        for (std::size_t position = 0; position < cards.size(); ++position)
            if (const std::optional<double> known = measuredHeight(int(position)))
                heights[position] = *known;
    }
    slots_.assign(columns.size(), {});
    // The way back from a card's position in the model to its column and its index there; cardRect
    // depends on it.
    where_.assign(cards.size(), {0, 0});
    for (std::size_t c = 0; c < columns.size(); ++c) {
        slots_[c].resize(columns[c].size());
        for (std::size_t i = 0; i < columns[c].size(); ++i) {
            const auto position = std::size_t(columns[c][i]);
            where_[position] = {c, i};
            slots_[c][i].height = heights[position];
        }
        placeColumn(c);
    }
    updateScrollRange();
    load();
    viewport()->update();
}

// Stacks a column from the heights in its slots. Heights of 100 and 80 with a spacing of 10 give
// tops of 0 and 110. It has to run after any height in the column changes, because the binary
// searches elsewhere rely on the slots lying in order from top to bottom.
void NoteBoard::placeColumn(std::size_t column)
{
    double top = 0;
    for (Slot& slot : slots_[column]) {
        slot.top = top;
        top += slot.height + NoteBoardModel::cardSpacing;
    }
}

// The last slot of each column gives its bottom, without the spacing that would follow another
// card. The margin counts twice, above and below the cards.
double NoteBoard::contentHeight() const
{
    double tallest = 0;
    for (const auto& column : slots_)
        if (!column.empty())
            tallest = std::max(tallest, column.back().top + column.back().height);
    return tallest + 2 * margin;
}

void NoteBoard::updateScrollRange()
{
    const int visible = viewport()->height();
    verticalScrollBar()->setPageStep(visible);
    // Rounded up so that the last fraction of a pixel can be reached: a content height of 1000.4
    // in a viewport of 600 gives a range of 0 to 401. Content shorter than the viewport gives 0,
    // and so no scrolling.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentHeight())) - visible));
}

// Board coordinates start at the first card's top left corner, inside the margin, and include the
// scroll offset. A point kept in them stays on the same content while the board scrolls.
// viewportPoint is the inverse, rounded to whole pixels.
QPointF NoteBoard::boardPoint(QPoint viewportPoint) const
{
    return QPointF(viewportPoint.x() - margin, viewportPoint.y() + verticalScrollBar()->value() - margin);
}

QPoint NoteBoard::viewportPoint(QPointF boardPoint) const
{
    return QPoint(int(std::lround(boardPoint.x() + margin)),
                  int(std::lround(boardPoint.y() + margin - verticalScrollBar()->value())));
}

// A position outside the laid-out cards throws from at() rather than reading a wrong slot.
QRectF NoteBoard::cardRect(int position) const
{
    catchUp();
    const auto [column, index] = where_.at(std::size_t(position));
    const BoardGrid& grid = model_.grid();
    const Slot& slot = slots_[column][index];
    return QRectF(double(column) * (grid.columnWidth + grid.spacing), slot.top, grid.columnWidth, slot.height);
}

// Measures the cards within a screen's height of the visible area and records their
// frames; cards further away keep their estimates and have no frame.
void NoteBoard::load()
{
    catchUp();
    const double visibleTop = verticalScrollBar()->value() - margin;
    const double reach = viewport()->height();
    const double top = visibleTop - reach;
    // With a viewport 600 high and the visible area starting at 1000, cards touching 400 to 2200
    // are measured: one screen above, the visible one and one below.
    const double bottom = visibleTop + 2 * reach;
    const auto& columns = model_.columns().cards;
    // Finds the first slot whose bottom is not above y by binary search, so the cost hardly grows
    // with the length of the column.
    const auto firstReaching = [](const std::vector<Slot>& column, double y) {
        return std::partition_point(column.begin(), column.end(),
                                    [y](const Slot& slot) { return slot.top + slot.height < y; })
            - column.begin();
    };

    // Measuring can make cards taller or shorter and bring others into reach; a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        bool changed = false;
        for (std::size_t c = 0; c < slots_.size(); ++c) {
            bool columnChanged = false;
            for (auto i = std::size_t(firstReaching(slots_[c], top)); i < slots_[c].size() && slots_[c][i].top <= bottom;
                 ++i) {
                const int position = int(columns[c][i]);
                std::optional<double> height = measuredHeight(position);
                if (!height) {
                    height = measure(position);
                    // Heights are remembered by note path, one per note, so a newer measurement
                    // replaces the older. The start card has no path and is measured anew each
                    // time.
                    if (const BoardCard& card = model_.cards()[std::size_t(position)]; !card.isStart())
                        measured_.insert_or_assign(card.entry->path, std::pair(measureKey(position), *height));
                }
                if (*height != slots_[c][i].height) {
                    slots_[c][i].height = *height;
                    columnChanged = true;
                }
            }
            // The column is restacked after its loop, not within it, so the tops compared during a
            // round are those from before it. The next round looks again with the new ones.
            if (columnChanged) {
                placeColumn(c);
                changed = true;
            }
        }
        if (!changed)
            break;
    }

    // Built from scratch after the heights have been worked through, so that the model gets the
    // frames of this reach and none from an earlier one. The start card has no note to file a
    // frame under.
    std::unordered_map<NotePath, BoardGrid::Frame> frames;
    for (std::size_t c = 0; c < slots_.size(); ++c) {
        for (auto i = std::size_t(firstReaching(slots_[c], top)); i < slots_[c].size() && slots_[c][i].top <= bottom; ++i) {
            const int position = int(columns[c][i]);
            const BoardCard& card = model_.cards()[std::size_t(position)];
            if (card.isStart())
                continue;
            const QRectF rect = cardRect(position);
            frames.emplace(card.entry->path, BoardGrid::Frame{rect.x(), rect.y(), rect.width(), rect.height()});
        }
    }
    model_.setFrames(std::move(frames));
    updateScrollRange();
}

std::optional<int> NoteBoard::cardAtViewportPoint(QPoint viewportPoint) const
{
    return cardAt(boardPoint(viewportPoint));
}

void NoteBoard::tellAccessibility(bool cardsChanged)
{
    // Cheap while nobody listens: the cards' elements exist only once asked for.
    auto* board = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (!board)
        return;
    if (cardsChanged)
        board->cardsChanged();
    else
        board->lookChanged();
}

void NoteBoard::openCard(int position)
{
    const BoardCard& card = model_.cards().at(std::size_t(position));
    if (card.isStart()) {
        model_.openToday(model_.shown().now());
        return;
    }
    // A copy, not a reference into the cards, so the signal below still has its path if opening
    // the note changes them.
    const NotePath note = card.entry->path;
    model_.openCard(note, model_.pinnedFor(position));
    emit cardOpened(note);
}

void NoteBoard::focusCard(int position)
{
    // Set before the widget takes the focus, so that focusInEvent finds this card already chosen
    // in the model.
    model_.setFocusedCard(model_.cards().at(std::size_t(position)).id());
    setFocus(Qt::OtherFocusReason);
    scrollToCard(position, false);
}

std::optional<int> NoteBoard::cardAt(QPointF point) const
{
    catchUp();
    const BoardGrid& grid = model_.grid();
    if (point.x() < 0 || grid.columnWidth <= 0)
        return std::nullopt;
    // Dividing by width plus spacing gives the column, and the remainder tells card from gap. With
    // a width of 200 and a spacing of 12, x = 205 falls in column 0 but past its 200, so it hits
    // nothing; x = 215 is 3 into column 1.
    const auto column = std::size_t(point.x() / (grid.columnWidth + grid.spacing));
    if (column >= slots_.size() || point.x() - double(column) * (grid.columnWidth + grid.spacing) > grid.columnWidth)
        return std::nullopt;
    const auto& placed = slots_[column];
    const auto found = std::partition_point(placed.begin(), placed.end(),
                                            [&](const Slot& slot) { return slot.top + slot.height < point.y(); });
    // The search stops at the first card ending at or below the point. If that card also starts
    // below it, the point lies in the gap between two cards.
    if (found == placed.end() || found->top > point.y())
        return std::nullopt;
    const QRectF rect = cardRect(int(model_.columns().cards[column][std::size_t(found - placed.begin())]));
    // The tile's rounded corners are outside it.
    QPainterPath tile;
    tile.addRoundedRect(rect, NoteCard::cornerRadius, NoteCard::cornerRadius);
    if (!tile.contains(point))
        return std::nullopt;
    return int(model_.columns().cards[column][std::size_t(found - placed.begin())]);
}

void NoteBoard::scrollToCard(int position, bool centred)
{
    // Shifted by the top margin, so that the card can be compared with the scroll bar's value.
    const QRectF rect = cardRect(position).translated(0, margin);
    QScrollBar* bar = verticalScrollBar();
    const double visible = viewport()->height();
    // Without centring, the board moves only if the card is cut off, and then just far enough to
    // show it with a margin beyond. In a viewport of 600 at value 0, a card ending at 700 scrolls
    // the board to 100 plus the margin. The top is checked first, so a card cut at both ends shows
    // its beginning.
    double value = bar->value();
    if (centred)
        value = rect.center().y() - visible / 2;
    else if (rect.top() < value)
        value = rect.top() - margin;
    else if (rect.bottom() > value + visible)
        value = rect.bottom() + margin - visible;
    bar->setValue(int(std::lround(value)));
}

void NoteBoard::paintEvent(QPaintEvent*)
{
    catchUp();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = this->palette();
    const QColor accent = palette.color(QPalette::Highlight);
    const Instant now = Instant::fromDateTime(model_.shown().now()).value_or(Instant::fromSeconds(0));
    const double scroll = verticalScrollBar()->value();
    // From here on everything is painted in board coordinates, the same that cardRect and the
    // marquee use.
    painter.translate(margin, margin - scroll);
    const double top = scroll - margin;
    const double bottom = top + viewport()->height();
    const auto& columns = model_.columns().cards;
    const std::optional<ListRow>& focused = model_.focusedCard();

    for (std::size_t c = 0; c < slots_.size(); ++c) {
        const auto& placed = slots_[c];
        auto i = std::size_t(std::partition_point(placed.begin(), placed.end(),
                                                  [top](const Slot& slot) { return slot.top + slot.height < top; })
                             - placed.begin());
        for (; i < placed.size() && placed[i].top <= bottom; ++i) {
            const int position = int(columns[c][i]);
            const BoardCard& card = model_.cards()[std::size_t(position)];
            const QRectF rect = cardRect(position);
            if (card.isStart()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(tileFill(palette));
                painter.drawRoundedRect(rect, NoteCard::cornerRadius, NoteCard::cornerRadius);
                InvitationLook::paint(painter, rect.topLeft() + QPointF(NoteCard::padding, NoteCard::padding),
                                      rect.width() - 2 * NoteCard::padding, model_.size(), std::nullopt, accent,
                                      palette.color(QPalette::PlaceholderText));
            } else {
                paintCard(painter, position, rect, palette, now);
                // Painted over the card's picture, not into it, so selecting a card doesn't need a
                // new picture. The 2 pixel pen runs 1 pixel inside the edge and so stays within
                // the tile.
                if (model_.isSelected(card.entry->path)) {
                    painter.setPen(QPen(accent, 2));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), NoteCard::cornerRadius - 1,
                                            NoteCard::cornerRadius - 1);
                }
            }
            if (hasFocus() && focused == card.id()) {
                // Outside the card with a gap, in the text's colour: unlike the selection's
                // outline inside it, and plain on a selected card too.
                constexpr double gap = 3;
                constexpr double width = 2;
                // A pen is centred on its path: 3 + 2 / 2 = 4 pixels out puts the ring between 3
                // and 5 pixels from the card.
                constexpr double out = gap + width / 2;
                painter.setPen(QPen(palette.color(QPalette::Text), width));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(rect.adjusted(-out, -out, out, out), NoteCard::cornerRadius + out,
                                        NoteCard::cornerRadius + out);
            }
        }
    }

    if (const std::optional<BoardGrid::Frame>& marquee = model_.marquee()) {
        const QRectF rect(marquee->x, marquee->y, marquee->width, marquee->height);
        QColor fill = accent;
        fill.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRect(rect);
        painter.setPen(QPen(accent, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel inwards, so the 1 pixel outline lies within the filled area.
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void NoteBoard::paintCard(QPainter& painter, int position, const QRectF& rect, const QPalette& palette, Instant now)
{
    const BoardCard& card = model_.cards()[std::size_t(position)];
    const std::size_t measured = measureKey(position);
    // The date's text depends on the current time and the colours on the palette. Neither is part
    // of the measuring key, so both are added here; otherwise an old picture would go on showing
    // yesterday's wording or the former colours.
    std::size_t key = mixed(measured, qHash(NoteTexts::dateText(*card.entry, now)));
    key = mixed(key, std::size_t(palette.cacheKey()));
    DrawnOnce::paint(painter, rect, viewport()->devicePixelRatioF(), key, [&](QPainter& onto, const QRectF& local) {
        const NoteCard drawn{*card.entry, model_.size(), model_.cardPlace(card.entry->path), card.isToday};
        // Reached only when no picture is cached. The lines kept by measure may have been dropped
        // by then, in which case the card gets a null pointer instead.
        const auto found = laidOut_.find(measured);
        drawn.paint(onto, local, palette, now, found == laidOut_.end() ? nullptr : found->second.get(),
                    NoteCard::Below::clear);
    });
}

void NoteBoard::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    model_.setBoardWidth(viewport()->width());
    // The same columns, a new height: more or fewer cards are in reach (once laid out).
    if (!layoutPending_)
        load();
    // The message is a plain child of the viewport, in no layout, so its size has to follow by
    // hand.
    if (message_)
        message_->setGeometry(viewport()->rect());
}

void NoteBoard::scrollContentsBy(int, int)
{
    // Measures before the repaint, so that cards just scrolled into reach are drawn at their real
    // heights and places.
    load();
    viewport()->update();
}

void NoteBoard::showEvent(QShowEvent* event)
{
    catchUp();
    QAbstractScrollArea::showEvent(event);
    // Once the board has its size and columns.
    QTimer::singleShot(0, this, [this] {
        if (const std::optional<int> position = model_.revealSelection()) {
            scrollToCard(*position, true);
            // The scroll relied on estimates for cards not yet measured; this measures the ones
            // now around the revealed card.
            load();
            viewport()->update();
        }
    });
}

// Records where the press began and whether it hit a card. Nothing is chosen yet: the move decides
// on a drag or a marquee, the release on a click.
void NoteBoard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    pressPoint_ = boardPoint(event->position().toPoint());
    pressedCard_ = cardAt(pressPoint_);
    marqueeStarted_ = false;
    press_ = pressedCard_ ? Press::card : Press::board;
    event->accept();
}

void NoteBoard::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = boardPoint(event->position().toPoint());
    const double distance = std::hypot(point.x() - pressPoint_.x(), point.y() - pressPoint_.y());
    if (press_ == Press::card && pressedCard_ && distance >= QApplication::startDragDistance()) {
        const BoardCard& card = model_.cards()[std::size_t(*pressedCard_)];
        // Ended before the drag starts, so that a release arriving afterwards is not taken for a
        // click on the card. For the start card, too, moving this far gives up the click.
        press_ = Press::none;
        if (card.isStart())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(ProjectItemDrag::mimeData(model_.dragItems(card.entry->path)).release());
        drag->exec(Qt::MoveAction);
        return;
    }
    // Once started, the marquee goes on even if the pointer comes back within the threshold of
    // where it began.
    if (press_ == Press::board && (marqueeStarted_ || distance >= NoteBoardModel::marqueeThreshold)) {
        marqueeStarted_ = true;
        model_.selectInMarquee(pressPoint_.x(), pressPoint_.y(), point.x(), point.y());
    }
}

void NoteBoard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Takes the press and resets it in one step, so a release without a press of its own, as after
    // a drag, does nothing.
    const Press press = std::exchange(press_, Press::none);
    if (press == Press::board) {
        // A press on the empty board that never became a marquee is a plain click, which clears
        // the selection.
        if (marqueeStarted_)
            model_.endMarquee();
        else
            model_.clearSelection();
    } else if (press == Press::card && pressedCard_) {
        const BoardCard& card = model_.cards()[std::size_t(*pressedCard_)];
        if (card.isStart()) {
            model_.openToday(model_.shown().now());
        } else {
            const std::optional<NotePath> pinned = model_.pinnedFor(*pressedCard_);
            if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier))
                model_.toggleCard(card.entry->path, pinned);
            else
                model_.chooseCard(card.entry->path, pinned);
        }
    }
    marqueeStarted_ = false;
    pressedCard_.reset();
}

// Qt sends this in place of the second press, and a second release still follows. Clearing the
// press keeps that release from choosing the card again. The start card is left out because its
// first click has already opened today's note.
void NoteBoard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<int> position = cardAt(boardPoint(event->position().toPoint()));
    if (!position || model_.cards()[std::size_t(*position)].isStart())
        return;
    // The first click has chosen the card already.
    press_ = Press::none;
    openCard(*position);
}

void NoteBoard::keyPressEvent(QKeyEvent* event)
{
    // The arrow keys fill this in and share the code after the switch; the other cases return by
    // themselves, so it has a value when read there.
    std::optional<BoardMove> move;
    switch (event->key()) {
    case Qt::Key_Up:
        move = BoardMove::up;
        break;
    case Qt::Key_Down:
        move = BoardMove::down;
        break;
    case Qt::Key_Left:
        move = BoardMove::left;
        break;
    case Qt::Key_Right:
        move = BoardMove::right;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    {
        const std::optional<ListRow>& focused = model_.focusedCard();
        const std::optional<int> position = focused ? model_.positionOf(*focused) : std::nullopt;
        if (!position) {
            // An ignored key goes on to the parent widget, which may have a use for it.
            event->ignore();
            return;
        }
        openCard(*position);
        event->accept();
        return;
    }
    case Qt::Key_Space:
        // As a click on the focused card, Ctrl as a Ctrl-click.
        if (model_.pressSpace(bool(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))))
            event->accept();
        else
            event->ignore();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const std::optional<int> target = model_.moveFocus(*move);
    if (!target) {
        event->ignore();
        return;
    }
    scrollToCard(*target, false);
    event->accept();
}

void NoteBoard::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<int> position = cardAt(boardPoint(event->pos()));
    // The start card stands for no note, so there is nothing to offer a menu for.
    if (!position || model_.cards()[std::size_t(*position)].isStart())
        return;
    emit noteMenuRequested(model_.menuNotes(model_.cards()[std::size_t(*position)].entry->path), event->globalPos());
}

void NoteBoard::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Tab, a click or the window bring the focus: a card has it, so the keys act at once.
    const std::optional<int> position = model_.takeFocus();
    // No scrolling for the mouse: mousePressEvent takes the focus before it looks up the card
    // under the pointer, and a scroll in between would put a different card there.
    if (position && event->reason() != Qt::MouseFocusReason)
        scrollToCard(*position, false);
    viewport()->update();
    tellAccessibility(false);
}

void NoteBoard::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // The focus ring is painted only while the board has the focus, so losing it needs a repaint.
    viewport()->update();
}

// Keeps at most one message view and leaves it alone while the message stays the same. The view
// gets the search text when it is made, so the message for no results is made anew each time, to
// show the text as it is now.
void NoteBoard::showMessage()
{
    const std::optional<NoteListMessage> message = model_.shown().listing().message;
    if (message_ && (!message || message_->message() != *message || message == NoteListMessage::noResults)) {
        delete message_;
        message_ = nullptr;
    }
    if (!message || message_)
        return;
    message_ = new NoteListMessageView(*message, model_.shown().search().text(), viewport());
    message_->setGeometry(viewport()->rect());
    message_->show();
}

}  // namespace pennwick

#include "moc_NoteBoard.cpp"
