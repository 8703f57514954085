#pragma once

#include <QToolButton>

class QMenu;

namespace pennwick {

class Preferences;

// The sort choices as menu items: the keys, a line, the current key's directions, each
// group with a check at the current choice. Rebuilt from the preference every time the
// menu opens, so a sort chosen elsewhere or on another computer shows here unasked.
void fillSortChoices(QMenu& menu, Preferences& preferences);

// The toolbar's "Sort By" button around the same items.
class NoteSortMenu final : public QToolButton {
    Q_OBJECT

public:
    explicit NoteSortMenu(Preferences& preferences, QWidget* parent = nullptr);

    QMenu* choices() const { return menu_; }

private:
    Preferences& preferences_;
    QMenu* menu_;
};

}  // namespace pennwick
