/*
 * Turns the current sort into the labelled, ticked items of a menu. The item builders walk the
 * keys and directions that `NoteSort` offers and take each label from the two label functions.
 * Labels are translated at the call, so items built later follow the translator installed then.
 */
#include "app/models/browsing/SortChoices.h"

#include <QCoreApplication>

namespace pennwick {

QString SortChoices::keyLabel(NoteSort::Key key)
{
    switch (key) {
    case NoteSort::Key::dateEdited: return QCoreApplication::translate("NoteSort", "Date Edited");
    case NoteSort::Key::dateCreated: return QCoreApplication::translate("NoteSort", "Date Created");
    case NoteSort::Key::name: return QCoreApplication::translate("NoteSort", "Name");
    case NoteSort::Key::color: return QCoreApplication::translate("NoteSort", "Color");
    }
    // Reached only by a value outside the cases, which gets an empty label.
    return {};
}

// The same direction reads differently by key: ascending is "Oldest First" for a date but "A to Z"
// for a name.
QString SortChoices::directionLabel(NoteSort::Key key, NoteSort::Direction direction)
{
    const bool up = direction == NoteSort::Direction::ascending;
    switch (key) {
    case NoteSort::Key::dateEdited:
    case NoteSort::Key::dateCreated:
        return up ? QCoreApplication::translate("NoteSort", "Oldest First")
                  : QCoreApplication::translate("NoteSort", "Newest First");
    case NoteSort::Key::name:
        return up ? QCoreApplication::translate("NoteSort", "A to Z") : QCoreApplication::translate("NoteSort", "Z to A");
    case NoteSort::Key::color:
        return up ? QCoreApplication::translate("NoteSort", "File Manager Order")
                  : QCoreApplication::translate("NoteSort", "Reverse Order");
    }
    return {};
}

std::vector<SortChoices::KeyItem> SortChoices::keyItems(const NoteSort& current)
{
    std::vector<KeyItem> items;
    for (NoteSort::Key key : NoteSort::Keys::allCases)
        items.push_back({key, keyLabel(key), key == current.key});
    return items;
}

std::vector<SortChoices::DirectionItem> SortChoices::directionItems(const NoteSort& current)
{
    std::vector<DirectionItem> items;
    // Only the current key's directions are listed, so the items must be built again when the key
    // changes. Sorted by name ascending, "A to Z" is the ticked one.
    for (NoteSort::Direction direction : NoteSort::Keys::directions(current.key))
        items.push_back({direction, directionLabel(current.key, direction), direction == current.direction});
    return items;
}

QString SortChoices::menuTitle()
{
    return QCoreApplication::translate("NoteSort", "Sort By");
}

QString SortChoices::directionTitle()
{
    return QCoreApplication::translate("NoteSort", "Direction");
}

QString SortChoices::menuHelp()
{
    return QCoreApplication::translate("NoteSort", "Choose how the notes are ordered");
}

}  // namespace pennwick
