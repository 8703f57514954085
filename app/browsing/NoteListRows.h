#pragma once

#include "app/browsing/ShownRows.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace pennwick {

// The rows of the note list: today's row first when the listing has one, then one row
// per listed note. A note that changed moves to its new place (keeping its selection),
// leaves or comes in; a change that keeps the rows in place only repaints the rows that
// differ; a listing made anew resets the rows.
class NoteListRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = ShownItem;

    explicit NoteListRows(ShownNotes& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& rowAt(int row) const { return rows_[std::size_t(row)]; }
    std::optional<int> rowOf(const ListRow& id) const { return rows_.positionOf(id); }
    ShownNotes& shown() const { return shown_; }

private:
    void refresh();
    void follow(const std::vector<ListingEdit>& edits);

    ShownNotes& shown_;
    ShownRows rows_;
};

}  // namespace pennwick
