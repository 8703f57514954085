#pragma once

#include "core/project-model/NoteSort.h"

#include <QString>

#include <vector>

namespace pennwick {

// The items of the sort menu, read from the current sort every time they are shown.
namespace SortChoices {
QString keyLabel(NoteSort::Key key);
QString directionLabel(NoteSort::Key key, NoteSort::Direction direction);

struct KeyItem {
    NoteSort::Key key;
    QString label;
    bool checked = false;
};
struct DirectionItem {
    NoteSort::Direction direction;
    QString label;
    bool checked = false;
};

std::vector<KeyItem> keyItems(const NoteSort& current);
// The current key's directions, newest first for dates, from the top for the others.
std::vector<DirectionItem> directionItems(const NoteSort& current);

QString menuTitle();  // "Sort By"
QString directionTitle();
QString menuHelp();
}  // namespace SortChoices

}  // namespace pennwick
