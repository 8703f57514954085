#pragma once

#include "app/browsing/ShownNotes.h"

#include <QAbstractListModel>

#include <optional>
#include <unordered_map>
#include <vector>

namespace pennwick {

// The rows of the note list: today's row first when the listing has one, then one row
// per listed note. A change that keeps the rows in place (a saved note, a new colour)
// only repaints the rows that differ; any other change resets the rows.
class NoteListRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = ShownItem;

    explicit NoteListRows(ShownNotes& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& rowAt(int row) const { return rows_[std::size_t(row)]; }
    std::optional<int> rowOf(const ListRow& id) const;
    ShownNotes& shown() const { return shown_; }

private:
    void refresh();

    ShownNotes& shown_;
    std::vector<Row> rows_;
    std::unordered_map<ListRow, int> positions_;
};

}  // namespace pennwick
