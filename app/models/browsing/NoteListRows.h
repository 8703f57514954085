#pragma once

#include "app/models/browsing/ShownNotes.h"

#include <QAbstractListModel>

#include <optional>

namespace pennwick {

// The rows of the note list: today's row first when the listing has one, then one row
// per listed note, read straight from the listing's rows. A note that changed moves to
// its new place (keeping its selection), leaves or comes in; a listing made anew resets
// the rows.
class NoteListRows final : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = ShownItem;

    explicit NoteListRows(ShownNotes& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const Row& rowAt(int row) const { return shown_.rows()[std::size_t(row)]; }
    std::optional<int> rowOf(const ListRow& id) const { return shown_.rows().positionOf(id); }
    ShownNotes& shown() const { return shown_; }

    // Whether an edit of the rows is under way: selections that change now follow the
    // rows, not the user.
    bool isEditing() const { return pending_ != Pending::none; }

private:
    void beginEdit(const ListingEdit& edit);
    void endEdit(const ListingEdit& edit);

    ShownNotes& shown_;
    // Set between the two halves of an edit: what the view is told at its end.
    enum class Pending { none, moved, removed, inserted, changed };
    Pending pending_ = Pending::none;
    bool recoloured_ = false;
};

}  // namespace pennwick
