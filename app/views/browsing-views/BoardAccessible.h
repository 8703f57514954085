#pragma once

#include "core/project-model/TodaysNote.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <unordered_map>
#include <vector>

namespace pennwick {

class NoteBoard;

// The board as assistive technologies see it: a group named like the list, with one
// element per card. A card is a button that can be selected, named by its note's title,
// with the rest of what it shows as its description; its action opens it.
class BoardAccessible final : public QAccessibleWidget {
public:
    explicit BoardAccessible(NoteBoard* board);
    ~BoardAccessible() override;

    // Makes the board's interface for Qt's accessibility; installed once per process.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // The cards are different ones now: the elements of cards that left are let go.
    void cardsChanged();
    // The focused card or the selection changed: tells the elements' listeners.
    void lookChanged();

private:
    NoteBoard* board() const;
    QAccessibleInterface* cardInterface(const ListRow& id) const;

    mutable std::unordered_map<ListRow, QAccessible::Id> cards_;
    std::optional<ListRow> focusedBefore_;
    std::unordered_map<ListRow, bool> selectedBefore_;
    std::vector<ListRow> selection_;
};

}  // namespace pennwick
