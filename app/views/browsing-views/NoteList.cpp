#include "app/views/browsing-views/NoteList.h"

#include "app/views/browsing-views/NoteListMessageView.h"
#include "app/views/browsing-views/NoteRowDelegate.h"
#include "app/models/browsing/ListMessages.h"
#include "app/models/browsing/NoteListChoice.h"
#include "app/models/browsing/NoteListRows.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/organizer/ProjectItemDrag.h"
#include "app/models/preferences/Preferences.h"
#include "app/models/project-models/Search.h"
#include "kit/ui/SteadyScrollBar.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>

#include <algorithm>

#include <unordered_set>
#include <utility>

namespace pennwick {

NoteList::NoteList(ShownNotes& shown, NoteListChoice& choice, QWidget* parent)
    : QListView(parent), shown_(shown), choice_(choice), rows_(new NoteListRows(shown, this)),
      delegate_(new NoteRowDelegate(*rows_, this)), layoutTurn_(new QTimer(this))
{
    layoutTurn_->setSingleShot(true);
    connect(layoutTurn_, &QTimer::timeout, this, &NoteList::doItemsLayout);
    // A list filling in would repaint its whole scroll bar at every turn.
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setModel(rows_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::MoveAction);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMinimumWidth(240);
    setMaximumWidth(420);
    setAccessibleName(tr("Notes"));

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &NoteList::tellLibrary);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList chosen = selectionModel()->selectedRows();
        if (chosen.size() == 1)
            chosenRow_ = chosen.front().row();
        // Qt tells of each row selected, not that the list's selection changed, which is
        // what a screen reader listens for to read the list's new choice.
        if (isVisible()) {
            QAccessibleEvent event(this, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
    });
    connect(&choice_, &NoteListChoice::selectedRowsChanged, this, &NoteList::followLibrary);
    connect(rows_, &QAbstractItemModel::modelReset, this, [this] {
        followLibrary();
        showMessage();
        followRemoval();
    });
    // A row that leaves takes its selection with it: that is the library's news to tell
    // the list, not the list's choice to tell the library.
    connect(rows_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { following_ = true; });
    connect(rows_, &QAbstractItemModel::rowsRemoved, this, [this] {
        following_ = false;
        followLibrary();
        followRemoval();
    });
    // A new order keeps the selection on its notes; a single chosen note stays in sight,
    // as it does when the library chooses it.
    connect(rows_, &QAbstractItemModel::layoutChanged, this, [this] {
        const QModelIndexList chosen = selectionModel()->selectedRows();
        if (chosen.size() == 1)
            reveal(chosen.front().row());
    });
    // A note that arrives (renamed, created) may be the one the library has selected;
    // notes coming in among the others are followed once they have all come.
    connect(rows_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!rows_->isEditing())
            followLibrary();
    });
    connect(&shown_, &ShownNotes::rowsAboutToBeInserted, this, &NoteList::holdSight);
    connect(&shown_, &ShownNotes::rowsInserted, this, [this] {
        followLibrary();
        keepSight();
    });
    connect(&shown_, &ShownNotes::listingChanged, this, &NoteList::showMessage);
    connect(&shown_, &ShownNotes::listingChanged, this, &NoteList::showLeftOut);
    connect(&shown_, &ShownNotes::placesChanged, this, &NoteList::remeasure);
    connect(&shown_.search(), &Search::textChanged, this, &NoteList::showMessage);
    connect(&shown_.preferences(), &Preferences::looksChanged, this, &NoteList::remeasure);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && !rows_->rowAt(index.row()).entry)
            choice_.openToday(shown_.now());
    });
    remeasure();
    followLibrary();
    showMessage();
    showLeftOut();
}

NoteList::~NoteList() = default;

QSize NoteList::sizeHint() const
{
    return QSize(300, QListView::sizeHint().height());
}

void NoteList::remeasure()
{
    const NoteTextLooks looks = shown_.preferences().looks();
    delegate_->setLook(looks.listSize, looks.excerptLines);
    // Every row is as tall as the sample row; uniform rows keep a long list cheap.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void NoteList::followLibrary()
{
    const std::unordered_set<ListRow> wanted = choice_.selectedRows();
    std::unordered_set<int> positions;
    for (const ListRow& row : wanted)
        if (const std::optional<int> position = rows_->rowOf(row))
            positions.insert(*position);

    const QModelIndexList current = selectionModel()->selectedIndexes();
    bool same = qsizetype(positions.size()) == current.size();
    for (const QModelIndex& index : current)
        same = same && positions.contains(index.row());
    if (same)
        return;

    std::vector<int> sorted(positions.begin(), positions.end());
    std::sort(sorted.begin(), sorted.end());
    QItemSelection selection;
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t end = i;
        while (end + 1 < sorted.size() && sorted[end + 1] == sorted[end] + 1)
            ++end;
        selection.select(rows_->index(sorted[i]), rows_->index(sorted[end]));
        i = end + 1;
    }
    following_ = true;
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Notes that came selected together (moved here, say) take the keyboard along too: the
    // current row is one of them, never a row left behind.
    if (sorted.size() == 1 || (!sorted.empty() && !positions.contains(currentIndex().row()))) {
        selectionModel()->setCurrentIndex(rows_->index(sorted.front()), QItemSelectionModel::NoUpdate);
        reveal(sorted.front());
    }
    following_ = false;
}

void NoteList::tellLibrary()
{
    // The selection model drops a leaving row's selection before the list hears of the
    // removal; that is the rows' news, not the user's choice.
    if (following_ || rows_->isEditing())
        return;
    std::unordered_set<ListRow> chosen;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        chosen.insert(rows_->rowAt(index.row()).id());
    choice_.choose(chosen);
}

void NoteList::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (choice_.pressReturn(shown_.now()))
            event->accept();
        else
            event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Delete) {
        const QModelIndexList selected = selectionModel()->selectedRows();
        if (!selected.isEmpty())
            chosenRow_ = std::min_element(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
                              return a.row() < b.row();
                          })->row();
        choice_.deleteSelected();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// The row that took a deleted or moved note's place is the current one, so that the
// arrows and Space go on from there; nothing is selected, nothing opens.
void NoteList::followRemoval()
{
    if (!chosenRow_ || selectionModel()->hasSelection())
        return;
    const int row = std::min(*chosenRow_, rows_->rowCount() - 1);
    chosenRow_.reset();
    if (row < 0)
        return;
    selectionModel()->setCurrentIndex(rows_->index(row), QItemSelectionModel::NoUpdate);
    reveal(row);
}

// Rows coming in above what the user looks at push it down: a scrolled list keeps its
// top row where it stood, and a list at its top keeps its one chosen row in sight.
void NoteList::holdSight()
{
    sight_.reset();
    const bool scrolled = verticalScrollBar()->value() > 0;
    const QModelIndexList chosen = scrolled ? QModelIndexList() : selectionModel()->selectedRows();
    if (!scrolled && chosen.size() != 1)
        return;
    executeDelayedItemsLayout();
    if (scrolled) {
        const QModelIndex top = indexAt(QPoint(0, 0));
        if (top.isValid())
            sight_ = Sight{rows_->rowAt(top.row()).id(), visualRect(top).top(), true};
    } else if (viewport()->rect().intersects(visualRect(chosen.front()))) {
        sight_ = Sight{rows_->rowAt(chosen.front().row()).id(), 0, false};
    }
}

void NoteList::keepSight()
{
    const std::optional<Sight> sight = std::exchange(sight_, std::nullopt);
    if (!sight)
        return;
    const std::optional<int> row = rows_->rowOf(sight->row);
    if (!row)
        return;
    executeDelayedItemsLayout();
    if (!sight->scrolled) {
        reveal(*row);
        return;
    }
    // Rows are all as tall, so the rows placed last tell where the row now stands; only a
    // place past their end waits for the rows that came to be laid out.
    if (*row >= laidOut_ - 1)
        doItemsLayout();
    int value = verticalScrollBar()->value() + visualRect(rows_->index(*row)).top() - sight->top;
    if (value > verticalScrollBar()->maximum() && laidOut_ < rows_->rowCount()) {
        doItemsLayout();
        value = verticalScrollBar()->value() + visualRect(rows_->index(*row)).top() - sight->top;
    }
    verticalScrollBar()->setValue(value);
}

void NoteList::reveal(int row)
{
    if (row >= laidOut_ - 1 && laidOut_ < rows_->rowCount())
        doItemsLayout();
    scrollTo(rows_->index(row));
}

bool NoteList::fillsViewport() const
{
    return laidOut_ > 0 && visualRect(rows_->index(laidOut_ - 1)).bottom() >= viewport()->height();
}

void NoteList::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // Rows arriving below a viewport the placed rows already fill wait for the next layout;
    // the first rows, and a note the user made or moved, are laid out at once.
    if (!rows_->isArriving() || !fillsViewport() || start < 0) {
        QListView::rowsInserted(parent, start, end);
        return;
    }
    QAbstractItemView::rowsInserted(parent, start, end);
    if (!layoutTurn_->isActive())
        layoutTurn_->start(int(std::clamp<qint64>(3 * layoutNs_ / 1000000, 16, 100)));
}

void NoteList::doItemsLayout()
{
    layoutTurn_->stop();
    QElapsedTimer clock;
    clock.start();
    QListView::doItemsLayout();
    layoutNs_ = clock.nsecsElapsed();
    laidOut_ = rows_->rowCount();
}

bool NoteList::chooseFirstNote()
{
    for (int row = 0; row < rows_->rowCount(); ++row) {
        if (!rows_->rowAt(row).entry)
            continue;
        setFocus(Qt::TabFocusReason);
        setCurrentIndex(rows_->index(row));
        reveal(row);
        return true;
    }
    return false;
}

std::unique_ptr<QMimeData> NoteList::dragData() const
{
    const std::vector<ProjectItem> items = choice_.dragItems();
    if (items.empty())
        return nullptr;
    return ProjectItemDrag::mimeData(items);
}

void NoteList::startDrag(Qt::DropActions)
{
    auto data = dragData();
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data.release());
    drag->exec(Qt::MoveAction);
}

void NoteList::contextMenuEvent(QContextMenuEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return;
    // On a selected row the menu acts on the whole selection, elsewhere on that row.
    std::unordered_set<ListRow> rows;
    if (selectionModel()->isSelected(index))
        rows = choice_.selectedRows();
    else
        rows.insert(rows_->rowAt(index.row()).id());
    const std::vector<NotePath> notes = NoteListChoice::menuNotes(rows);
    if (notes.empty())
        return;
    emit noteMenuRequested(notes, event->globalPos());
}

void NoteList::paintEvent(QPaintEvent* event)
{
    delegate_->beginPaint();
    QListView::paintEvent(event);
    delegate_->endPaint();
}

void NoteList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    placeLeftOut();
    if (message_)
        message_->setGeometry(viewport()->rect());
}

void NoteList::showLeftOut()
{
    const QString notice = ListMessages::leftOutNotice(shown_.listing().leftOut);
    if (notice.isEmpty()) {
        if (leftOut_) {
            delete leftOut_;
            leftOut_ = nullptr;
            setViewportMargins(0, 0, 0, 0);
        }
        return;
    }
    if (!leftOut_) {
        leftOut_ = new QLabel(this);
        leftOut_->setTextFormat(Qt::PlainText);
        leftOut_->setWordWrap(true);
        leftOut_->setContentsMargins(12, 8, 12, 10);
        leftOut_->setForegroundRole(QPalette::PlaceholderText);
        QFont font = leftOut_->font();
        font.setPointSizeF(font.pointSizeF() * 0.9);
        leftOut_->setFont(font);
    }
    leftOut_->setText(notice);
    leftOut_->setAccessibleName(notice);
    placeLeftOut();
}

void NoteList::placeLeftOut()
{
    if (!leftOut_)
        return;
    // Below the rows, never over them: the rows' viewport ends where the line begins.
    const int height = leftOut_->heightForWidth(width());
    setViewportMargins(0, 0, 0, height);
    leftOut_->setGeometry(0, this->height() - height, width(), height);
    leftOut_->show();
}

void NoteList::showMessage()
{
    const std::optional<NoteListMessage> message = shown_.listing().message;
    if (message_ && (!message || message_->message() != *message || message == NoteListMessage::noResults)) {
        delete message_;
        message_ = nullptr;
    }
    if (!message || message_)
        return;
    message_ = new NoteListMessageView(*message, shown_.search().text(), viewport());
    message_->setGeometry(viewport()->rect());
    message_->show();
}

}  // namespace pennwick

#include "moc_NoteList.cpp"
