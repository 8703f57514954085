#include "app/models/browsing/NoteListRows.h"

#include "app/models/browsing/NoteLooks.h"
#include "app/models/browsing/ShownNotes.h"
#include "app/models/browsing/TodayTexts.h"
#include "core/text/Text.h"

#include <algorithm>
#include <utility>

namespace pennwick {

namespace {

// A row's hairline shows only above an untinted row, so a new tint repaints the row above.
bool recoloured(const ShownItem& before, const ShownItem& after)
{
    const auto color = [](const ShownItem& row) { return row.entry ? row.entry->color : NoteColor::none; };
    return color(before) != color(after);
}

}  // namespace

NoteListRows::NoteListRows(ShownNotes& shown, QObject* parent) : QAbstractListModel(parent), shown_(shown)
{
    connect(&shown_, &ShownNotes::rowsAboutToBeReplaced, this, &NoteListRows::beginResetModel);
    connect(&shown_, &ShownNotes::rowsReplaced, this, &NoteListRows::endResetModel);
    connect(&shown_, &ShownNotes::rowsAboutToBeAppended, this, [this](std::size_t count) {
        const int first = int(shown_.rows().size());
        beginInsertRows({}, first, first + int(count) - 1);
    });
    connect(&shown_, &ShownNotes::rowsAppended, this, &NoteListRows::endInsertRows);
    connect(&shown_, &ShownNotes::rowsInserted, this, &NoteListRows::insertRuns);
    connect(&shown_, &ShownNotes::rowsAboutToBeReordered, this, &NoteListRows::beginReorder);
    connect(&shown_, &ShownNotes::rowsReordered, this, &NoteListRows::endReorder);
    connect(&shown_, &ShownNotes::rowAboutToBeEdited, this, &NoteListRows::beginEdit);
    connect(&shown_, &ShownNotes::rowEdited, this, &NoteListRows::endEdit);
    connect(&shown_, &ShownNotes::listingChanged, this, [this](const std::optional<std::vector<ListingEdit>>& edits) {
        // Today's row keeps its place through edits; its note may have changed.
        if (edits && shown_.listing().today)
            emit dataChanged(index(0), index(0));
    });
    // A place is drawn from the search and the project's name, which the rows do not hold.
    connect(&shown_, &ShownNotes::placesChanged, this, [this] {
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
}

// Moves rather than removals, so that a selected note that moved stays selected.
void NoteListRows::beginEdit(const ListingEdit& edit)
{
    const int offset = int(shown_.rows().offset());
    if (edit.from && edit.to) {
        const int from = offset + int(*edit.from);
        const int to = offset + int(*edit.to);
        recoloured_ = recoloured(rowAt(from), ShownItem::ofNote(*edit.entry));
        if (from == to) {
            pending_ = Pending::changed;
            return;
        }
        pending_ = Pending::moved;
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    } else if (edit.from) {
        pending_ = Pending::removed;
        const int from = offset + int(*edit.from);
        beginRemoveRows({}, from, from);
    } else if (edit.to) {
        pending_ = Pending::inserted;
        const int to = offset + int(*edit.to);
        beginInsertRows({}, to, to);
    }
}

void NoteListRows::endEdit(const ListingEdit& edit)
{
    const Pending pending = std::exchange(pending_, Pending::none);
    const int to = edit.to ? int(shown_.rows().offset() + *edit.to) : 0;
    switch (pending) {
    case Pending::none:
    case Pending::reordered:
    case Pending::runs:
        return;
    case Pending::moved:
        endMoveRows();
        emit dataChanged(index(to), index(to));
        return;
    case Pending::changed:
        emit dataChanged(index(std::max(0, recoloured_ ? to - 1 : to)), index(to));
        return;
    case Pending::removed:
        endRemoveRows();
        return;
    case Pending::inserted:
        endInsertRows();
        return;
    }
}

void NoteListRows::beginReorder()
{
    pending_ = Pending::reordered;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    persistent_ = persistentIndexList();
    persistentRows_.clear();
    persistentRows_.reserve(std::size_t(persistent_.size()));
    for (const QModelIndex& index : std::as_const(persistent_))
        persistentRows_.push_back(index.isValid() ? std::optional(rowAt(index.row()).id()) : std::nullopt);
}

void NoteListRows::endReorder()
{
    QModelIndexList moved;
    moved.reserve(persistent_.size());
    for (const std::optional<ListRow>& id : persistentRows_) {
        const std::optional<int> row = id ? rowOf(*id) : std::nullopt;
        moved.push_back(row ? index(*row, 0) : QModelIndex());
    }
    changePersistentIndexList(persistent_, moved);
    persistent_.clear();
    persistentRows_.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    pending_ = Pending::none;
}

// The rows are in hand already: the view is told of each run in turn, and meanwhile this
// model shows the rows without the runs not told yet, as they stood before that run came.
void NoteListRows::insertRuns(const std::vector<RowRun>& runs)
{
    if (runs.empty())
        return;
    pending_ = Pending::runs;
    runs_ = runs;
    untold_.assign(runs.size() + 1, 0);
    for (std::size_t i = runs.size(); i > 0; --i)
        untold_[i - 1] = untold_[i] + runs[i - 1].count;
    for (told_ = 0; told_ < runs_.size();) {
        const RowRun& run = runs_[told_];
        beginInsertRows({}, int(run.at), int(run.at + run.count) - 1);
        ++told_;
        endInsertRows();
    }
    runs_.clear();
    untold_.clear();
    told_ = 0;
    pending_ = Pending::none;
}

std::size_t NoteListRows::shownRow(std::size_t row) const
{
    if (told_ == runs_.size())
        return row;
    // Rows up to the end of the last run told are where they are; past it, a row is one
    // that stayed, and each untold run before it pushes it on.
    const std::size_t toldEnd = told_ > 0 ? runs_[told_ - 1].at + runs_[told_ - 1].count : 0;
    if (row < toldEnd)
        return row;
    // Among the rows that stayed, counted as if no run had come.
    const std::size_t stayed = row - (untold_[0] - untold_[told_]);
    // The untold runs before it: each lies before the stayed rows its place is past.
    const auto before = std::upper_bound(runs_.begin() + std::ptrdiff_t(told_), runs_.end(), stayed,
                                         [&](std::size_t at, const RowRun& run) {
                                             const auto i = std::size_t(&run - runs_.data());
                                             return at < run.at - (untold_[0] - untold_[i]);
                                         });
    const auto reached = std::size_t(before - runs_.begin());
    return stayed + (untold_[0] - untold_[reached]);
}

std::optional<int> NoteListRows::rowOf(const ListRow& id) const
{
    const std::optional<int> position = shown_.rows().positionOf(id);
    if (!position || told_ == runs_.size())
        return position;
    const auto row = std::size_t(*position);
    const std::size_t toldEnd = told_ > 0 ? runs_[told_ - 1].at + runs_[told_ - 1].count : 0;
    if (row < toldEnd)
        return position;
    // The last run starting at or before the row: the row is in it, or after it.
    const auto after = std::upper_bound(runs_.begin() + std::ptrdiff_t(told_), runs_.end(), row,
                                        [](std::size_t at, const RowRun& run) { return at < run.at; });
    const auto reached = std::size_t(after - runs_.begin());
    if (reached > told_ && row < runs_[reached - 1].at + runs_[reached - 1].count)
        return std::nullopt;  // not told yet
    const std::size_t stayed = row - (untold_[0] - untold_[reached]);
    return int(stayed + (untold_[0] - untold_[told_]));
}

int NoteListRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_.rows().size() - (untold_.empty() ? 0 : untold_[told_]));
}

QVariant NoteListRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rowAt(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (!row.entry)
            return TodayTexts::start();
        if (role == Qt::DisplayRole)
            return text::shownName(row.entry->path.title());
        QString spoken = text::shownName(row.entry->path.title());
        if (row.isToday)
            spoken += QStringLiteral(", ") + TodayTexts::markDescription();
        if (row.entry->color != NoteColor::none)
            spoken += QStringLiteral(", ") + NoteColorLooks::label(row.entry->color);
        return spoken;
    }
    return {};
}

Qt::ItemFlags NoteListRows::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rowAt(index.row()).entry)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

}  // namespace pennwick

#include "moc_NoteListRows.cpp"
