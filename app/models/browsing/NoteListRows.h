#pragma once

#include "app/models/browsing/ShownNotes.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace pennwick {

// The rows of the note list: today's row first when the listing has one, then one row
// per listed note, read straight from the listing's rows. A note that changed moves to
// its new place (keeping its selection), leaves or comes in; notes coming in among the
// others come as rows inserted, run by run; a listing put in a new order moves its rows,
// keeping the selection and the current row on their notes; a listing made anew resets
// the rows.
class NoteListRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = ShownItem;

    explicit NoteListRows(ShownNotes& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Row rowAt(int row) const { return shown_.rows()[shownRow(std::size_t(row))]; }
    std::optional<int> rowOf(const ListRow& id) const;
    ShownNotes& shown() const { return shown_; }

    // Whether an edit of the rows is under way: selections that change now follow the
    // rows, not the user.
    bool isEditing() const { return pending_ != Pending::none; }
    // Whether the rows being told are notes that came in among the others (a project's
    // folders read as it opens), not a note the user moved or made.
    bool isArriving() const { return pending_ == Pending::runs; }

private:
    void beginEdit(const ListingEdit& edit);
    void endEdit(const ListingEdit& edit);
    void beginReorder();
    void endReorder();
    // Tells the view of each run of rows that came, one after another.
    void insertRuns(const std::vector<RowRun>& runs);
    // The row of the rows in hand that row `row` of this model shows: the same one, but
    // while runs are told, when the model still counts without those not told yet.
    std::size_t shownRow(std::size_t row) const;

    ShownNotes& shown_;
    // Set between the two halves of an edit: what the view is told at its end.
    enum class Pending { none, moved, removed, inserted, changed, reordered, runs };
    Pending pending_ = Pending::none;
    // Through a reorder: the notes of the persistent indexes, to find their rows after it.
    QModelIndexList persistent_;
    std::vector<std::optional<ListRow>> persistentRows_;
    bool recoloured_ = false;
    // While runs of rows are told: the runs, how many the view knows of, and the rows the
    // others hold, counted from each run on.
    std::vector<RowRun> runs_;
    std::size_t told_ = 0;
    std::vector<std::size_t> untold_;
};

}  // namespace pennwick
