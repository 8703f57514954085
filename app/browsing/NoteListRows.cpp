/*
 * Keeps a Qt list model in step with ShownNotes. When the listing comes with edits, follow replays
 * them one by one as moves, removals and insertions; otherwise refresh compares the new rows with
 * the held ones and either repaints the span that differs or resets the model. Structural changes
 * to rows_ must happen between the matching begin and end calls, or attached views lose track of
 * their indexes.
 */
#include "app/browsing/NoteListRows.h"

#include "app/browsing/NoteLooks.h"
#include "app/browsing/ShownNotes.h"
#include "app/browsing/TodayTexts.h"

#include <algorithm>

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
    connect(&shown_, &ShownNotes::listingChanged, this, &NoteListRows::refresh);
    // A place is drawn from the search and the project's name, which the rows do not hold.
    connect(&shown_, &ShownNotes::placesChanged, this, [this] {
        // With no rows the last index would be row -1, so nothing is announced.
        if (rows_.size() > 0)
            emit dataChanged(index(0), index(int(rows_.size()) - 1));
    });
    rows_.reset(shown_.listing());
}

void NoteListRows::refresh()
{
    if (const auto& edits = shown_.edits()) {
        follow(*edits);
        return;
    }
    const std::vector<Row> rows = ShownItem::of(shown_.listing());
    const std::vector<Row>& held = rows_.items();
    // Only identity, order and today's mark count here; a differing title, text or colour is left
    // to the repaint below.
    const bool samePlaces = rows.size() == held.size()
        && std::equal(rows.begin(), rows.end(), held.begin(),
                      [](const Row& a, const Row& b) { return a.id == b.id && a.isToday == b.isToday; });
    if (!samePlaces) {
        beginResetModel();
        rows_.reset(shown_.listing());
        endResetModel();
        return;
    }
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i] == held[i])
            continue;
        // Only the first differing row can need the row above added, as later ones have theirs
        // inside the span. If rows 3 and 7 differ and row 3 has a new colour, rows 2 to 7 are
        // repainted.
        if (first < 0)
            first = int(i) - (recoloured(held[i], rows[i]) ? 1 : 0);
        last = int(i);
    }
    if (last < 0)
        return;
    rows_.reset(shown_.listing());
    // first is -1 when row 0 itself changed colour, hence the lower bound.
    emit dataChanged(index(std::max(0, first)), index(last));
}

// Moves rather than removals, so that a selected note that moved stays selected.
void NoteListRows::follow(const std::vector<ListingEdit>& edits)
{
    for (const ListingEdit& edit : edits) {
        // Edits count places among the listed notes, while model rows also count today's row, so
        // with one present place 0 is row 1.
        const int offset = int(rows_.offset());
        if (edit.from && edit.to) {
            const int from = offset + int(*edit.from);
            const int to = offset + int(*edit.to);
            if (from != to) {
                // Qt wants the row to insert before, counted while the moved row is still in
                // place: moving row 2 to 5 passes 6, moving 5 to 2 passes 2. A move onto itself is
                // not allowed, so equal places are handled apart.
                beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
                rows_.apply(edit);
                endMoveRows();
                emit dataChanged(index(to), index(to));
            } else {
                // Compared before the edit is applied, while the old colour is still held.
                const bool above = recoloured(rows_[std::size_t(to)], ShownItem::ofNote(*edit.entry));
                rows_.apply(edit);
                emit dataChanged(index(std::max(0, above ? to - 1 : to)), index(to));
            }
        } else if (edit.from) {
            const int from = offset + int(*edit.from);
            beginRemoveRows({}, from, from);
            rows_.apply(edit);
            endRemoveRows();
        } else if (edit.to) {
            const int to = offset + int(*edit.to);
            beginInsertRows({}, to, to);
            rows_.apply(edit);
            endInsertRows();
        }
    }
    if (rows_.takeToday(shown_.listing()))
        emit dataChanged(index(0), index(0));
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
        // A row without an entry is the one for starting today's note, and reads the same shown or
        // spoken.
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

}  // namespace pennwick
