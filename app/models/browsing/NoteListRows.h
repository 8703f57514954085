#pragma once

#include "app/models/browsing/ShownNotes.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

namespace pennwick {

// The rows of the note list: today's row first when the listing has one, then one row
// per listed note, read straight from the listing's rows. A note that changed moves to
// its new place (keeping its selection), leaves or comes in; a listing put in a new
// order moves its rows, keeping the selection and the current row on their notes; a
// listing made anew resets the rows.
class NoteListRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = ShownItem;

    explicit NoteListRows(ShownNotes& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Row rowAt(int row) const { return shown_.rows()[std::size_t(row)]; }
    std::optional<int> rowOf(const ListRow& id) const { return shown_.rows().positionOf(id); }
    ShownNotes& shown() const { return shown_; }

    // Whether an edit of the rows is under way: selections that change now follow the
    // rows, not the user.
    bool isEditing() const { return pending_ != Pending::none; }

private:
    void beginEdit(const ListingEdit& edit);
    void endEdit(const ListingEdit& edit);
    void beginReorder();
    void endReorder();

    ShownNotes& shown_;
    // Set between the two halves of an edit: what the view is told at its end.
    enum class Pending { none, moved, removed, inserted, changed, reordered };
    Pending pending_ = Pending::none;
    // Through a reorder: the notes of the persistent indexes, to find their rows after it.
    QModelIndexList persistent_;
    std::vector<std::optional<ListRow>> persistentRows_;
    bool recoloured_ = false;
};

}  // namespace pennwick
