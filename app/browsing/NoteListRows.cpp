#include "app/browsing/NoteListRows.h"

#include "app/browsing/NoteLooks.h"
#include "app/browsing/ShownNotes.h"
#include "app/browsing/TodayTexts.h"

#include <algorithm>

namespace pennwick {

NoteListRows::NoteListRows(ShownNotes& shown, QObject* parent) : QAbstractListModel(parent), shown_(shown)
{
    connect(&shown_, &ShownNotes::listingChanged, this, &NoteListRows::refresh);
    // A place is drawn from the search and the project's name, which the rows do not hold.
    connect(&shown_, &ShownNotes::placesChanged, this, [this] {
        if (!rows_.empty())
            emit dataChanged(index(0), index(int(rows_.size()) - 1));
    });
    rows_ = ShownItem::of(shown_.listing());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        positions_.emplace(rows_[i].id, int(i));
}

void NoteListRows::refresh()
{
    std::vector<Row> rows = ShownItem::of(shown_.listing());
    const bool samePlaces = rows.size() == rows_.size()
        && std::equal(rows.begin(), rows.end(), rows_.begin(),
                      [](const Row& a, const Row& b) { return a.id == b.id && a.isToday == b.isToday; });
    if (samePlaces) {
        int first = -1;
        int last = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == rows_[i])
                continue;
            rows_[i] = std::move(rows[i]);
            if (first < 0)
                first = int(i);
            last = int(i);
        }
        if (first >= 0)
            emit dataChanged(index(first), index(last));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    positions_.clear();
    positions_.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i)
        positions_.emplace(rows_[i].id, int(i));
    endResetModel();
}

int NoteListRows::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant NoteListRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (!row.entry)
            return TodayTexts::start();
        if (role == Qt::DisplayRole)
            return row.entry->path.title();
        QString spoken = row.entry->path.title();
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
    if (rows_[std::size_t(index.row())].entry)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

std::optional<int> NoteListRows::rowOf(const ListRow& id) const
{
    const auto found = positions_.find(id);
    if (found == positions_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace pennwick
